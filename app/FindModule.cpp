// The search module's side: the palette's search index over ICU, reached
// through one C entry so that the command loads it only for --find.
#include <unicode/unistr.h>

#include "app/FindCommand.h"
#include "search/AppName.h"
#include "search/SymbolIndex.h"

extern "C" __attribute__((visibility("default"))) int tolvane_list_matches(const char* query, std::size_t limit,
                                                                            std::FILE* out) {
  using tolvane::FindOutcome;
  const tolvane::SymbolIndex index;
  const std::vector<char32_t> found = index.Find(query, limit);
  for (char32_t c : found) {
    char code[16];
    std::snprintf(code, sizeof code, "%04X", unsigned(c));
    std::string character;
    icu::UnicodeString{UChar32(c)}.toUTF8String(character);
    const std::string line =
        std::string(code) + '\t' + character + '\t' + index.EnglishName(c) + '\t' + index.JapaneseName(c) + '\n';
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) return int(FindOutcome::kWriteFailed);
  }
  if (std::fflush(out) != 0) return int(FindOutcome::kWriteFailed);
  return int(found.empty() ? FindOutcome::kNothingMatched : FindOutcome::kMatched);
}

// The web app's names of one character for the sets: `chosen` (may be null)
// or the character's own name, and the short name cut from it.
extern "C" __attribute__((visibility("default"))) void tolvane_app_names(char32_t character, const char* chosen,
                                                                        int japanese, std::size_t graphemes,
                                                                        std::string* name, std::string* shortName) {
  *name = chosen ? std::string(chosen) : tolvane::CharacterAppName(character, japanese != 0);
  *shortName = tolvane::ShortAppName(*name, graphemes);
}
