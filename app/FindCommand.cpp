#include "app/FindCommand.h"

#include <unicode/unistr.h>

#include "search/SymbolIndex.h"

namespace tolvane {

FindOutcome ListMatches(const std::string& query, std::size_t limit, std::FILE* out) {
  const SymbolIndex index;
  const std::vector<char32_t> found = index.Find(query, limit);
  for (char32_t c : found) {
    char code[16];
    std::snprintf(code, sizeof code, "%04X", unsigned(c));
    std::string character;
    icu::UnicodeString{UChar32(c)}.toUTF8String(character);
    const std::string line =
        std::string(code) + '\t' + character + '\t' + index.EnglishName(c) + '\t' + index.JapaneseName(c) + '\n';
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) return FindOutcome::kWriteFailed;
  }
  if (std::fflush(out) != 0) return FindOutcome::kWriteFailed;
  return found.empty() ? FindOutcome::kNothingMatched : FindOutcome::kMatched;
}

}  // namespace tolvane
