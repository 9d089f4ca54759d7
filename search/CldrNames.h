#pragma once
#include <span>

namespace tolvane {

// What the Unicode CLDR annotations say of one character, in English
// and Japanese: a short name (empty when there is none) and keywords joined
// by '|'. UTF-8.
struct CldrNames {
  char32_t codePoint;
  const char* englishName;
  const char* englishKeywords;
  const char* japaneseName;
  const char* japaneseKeywords;
};

// Every single character CLDR annotates, in code point order; generated
// into CldrNames.inc by scripts/generate-cldr-names.
std::span<const CldrNames> CldrNamesTable();

// The entry for `codePoint`, or null.
const CldrNames* FindCldrNames(char32_t codePoint);

}  // namespace tolvane
