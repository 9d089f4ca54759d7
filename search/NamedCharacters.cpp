/*
 * Collects character names from ICU in the constructor, then serves searches by scanning them all
 * and name lookups by binary search. Names are stored beside their FoldForSearch form, so the
 * query and words given to Find must be folded the same way. Each match becomes a tuple of fit,
 * name length and code point, and the tuple's own comparison is the ranking.
 */
#include "search/NamedCharacters.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

#include "palette/SymbolRanges.h"
#include "search/SearchText.h"

namespace tolvane {
namespace {

// Names made from the code point, or from a syllable's parts: tens of
// thousands of entries that say nothing a search could use.
constexpr std::array<std::string_view, 7> kNamesByCode = {
    "CJK UNIFIED IDEOGRAPH-", "CJK COMPATIBILITY IDEOGRAPH-", "TANGUT IDEOGRAPH-", "TANGUT COMPONENT-",
    "KHITAN SMALL SCRIPT CHARACTER-", "NUSHU CHARACTER-", "HANGUL SYLLABLE "};

bool NamedByCode(std::string_view name) {
  return std::any_of(kNamesByCode.begin(), kNamesByCode.end(),
                     [name](std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; });
}

// Declared from best to worst: std::max picks the weaker of two fits, and sorting puts the smaller
// value first. Reordering these changes the ranking.
enum class Fit : int { kExact, kWordPrefix, kSubstring, kNone };

Fit WordFit(const std::string& name, const std::string& word) {
  switch (PlaceOfWord(name, word)) {
    case WordPlace::kWordStart: return Fit::kWordPrefix;
    case WordPlace::kInside: return Fit::kSubstring;
    case WordPlace::kNone: return Fit::kNone;
  }
  return Fit::kNone;
}

// Called by ICU for each name, with the constructor's vector as `context`. Returning true asks for
// the next name; false would end the enumeration.
UBool KeepName(void* context, UChar32 code, UCharNameChoice, const char* name, int32_t length) {
  auto* named = static_cast<std::vector<std::pair<char32_t, std::string>>*>(context);
  const std::string_view text(name, std::size_t(length));
  if (!IsPaletteCharacter(char32_t(code)) && !NamedByCode(text)) named->emplace_back(char32_t(code), std::string(text));
  return true;
}

}  // namespace

NamedCharacters::NamedCharacters() {
  std::vector<std::pair<char32_t, std::string>> names;
  UErrorCode status = U_ZERO_ERROR;
  // The limit is exclusive, so U+10FFFF is still visited. ICU goes upwards, which gives named_ the
  // code order that the binary search in Name relies on.
  u_enumCharNames(0, 0x110000, KeepName, &names, U_UNICODE_CHAR_NAME, &status);
  named_.reserve(names.size());
  for (auto& [code, name] : names) {
    // Folded before the next line moves `name` away.
    std::string folded = FoldForSearch(name);
    named_.push_back({code, std::move(name), std::move(folded)});
  }
}

std::vector<char32_t> NamedCharacters::Find(const std::string& folded, const std::vector<std::string>& words,
                                            std::size_t limit) const {
  std::vector<std::tuple<Fit, std::size_t, char32_t>> matches;
  // Without words the loop below would leave every name at kExact and match them all.
  if (words.empty() || limit == 0) return {};
  for (const Named& named : named_) {
    if (named.folded == folded) {
      matches.emplace_back(Fit::kExact, named.folded.size(), named.codePoint);
      continue;
    }
    Fit weakest = Fit::kExact;
    for (const std::string& word : words) {
      // A name ranks by its worst-placed word: for "cat" and "ace", "cat face" is only a
      // kSubstring match.
      weakest = std::max(weakest, WordFit(named.folded, word));
      if (weakest == Fit::kNone) break;
    }
    if (weakest != Fit::kNone) matches.emplace_back(std::max(weakest, Fit::kWordPrefix), named.folded.size(), named.codePoint);
  }
  const std::size_t kept = std::min(limit, matches.size());
  std::partial_sort(matches.begin(), matches.begin() + std::ptrdiff_t(kept), matches.end());
  std::vector<char32_t> found;
  for (std::size_t i = 0; i < kept; ++i) found.push_back(std::get<2>(matches[i]));
  return found;
}

const std::string& NamedCharacters::Name(char32_t codePoint) const {
  // Static, so the reference returned for an unlisted character stays valid after the call.
  static const std::string none;
  const auto found = std::lower_bound(named_.begin(), named_.end(), codePoint,
                                      [](const Named& n, char32_t c) { return n.codePoint < c; });
  return found != named_.end() && found->codePoint == codePoint ? found->name : none;
}

}  // namespace tolvane
