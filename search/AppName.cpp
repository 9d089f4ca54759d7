/*
 * Finds a display name for a character and shortens names to fit. Names come from the CLDR table
 * when Japanese is asked for and has an entry, otherwise from ICU's Unicode names. Shortening
 * counts grapheme boundaries but cuts by UTF-16 offset, converting from and to UTF-8 at the ends.
 */
#include "search/AppName.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "search/CldrNames.h"

namespace tolvane {
namespace {

constexpr int kLongestUnicodeName = 128;

bool IsSpace(UChar32 c) { return u_isUWhiteSpace(c); }

}  // namespace

std::string CharacterAppName(char32_t character, bool japanese) {
  if (japanese)
    if (const CldrNames* names = FindCldrNames(character); names && *names->japaneseName) return names->japaneseName;
  char name[kLongestUnicodeName];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_charName(UChar32(character), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
  // The length ends the copy, as a name that just fills the buffer has no terminator; a longer one
  // fails and gives an empty string.
  return U_SUCCESS(status) ? std::string(name, std::size_t(length)) : std::string();
}

bool JapaneseNamesWanted() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset; the first non-empty one decides, even against a later
    // "ja".
    if (value && *value) return std::strncmp(value, "ja", 2) == 0;
  }
  return false;
}

std::string ShortAppName(const std::string& name, std::size_t graphemes) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return name;
  breaks->setText(text);
  // The boundaries after each of the first `graphemes` characters.
  std::vector<int32_t> ends;
  // One boundary beyond the limit is collected, which shows that the name is too long without
  // scanning the rest.
  for (int32_t at = breaks->next(); at != icu::BreakIterator::DONE && ends.size() <= graphemes; at = breaks->next())
    ends.push_back(at);
  if (ends.size() <= graphemes) return name;
  int32_t cut = ends[graphemes - 1];
  // A cut before a space keeps the words before it whole.
  for (std::size_t kept = graphemes; kept >= std::max<std::size_t>(1, graphemes / 2); --kept)
    if (IsSpace(text.char32At(ends[kept - 1]))) {
      // With a limit of 7, "Snow man xyz" is cut at offset 4, giving "Snow".
      cut = ends[kept - 1];
      break;
    }
  while (cut > 0 && IsSpace(text.char32At(text.moveIndex32(cut, -1)))) cut = text.moveIndex32(cut, -1);
  std::string out;
  text.tempSubString(0, cut).toUTF8String(out);
  return out;
}

}  // namespace tolvane
