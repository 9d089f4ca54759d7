#pragma once
#include <string>

namespace tolvane {

class SymbolIndex;

// What the details dialog shows of one character, each as text to copy.
struct SymbolFacts {
  std::string character;      // the character itself, UTF-8
  std::string code;           // "U+2603"
  std::string englishName;    // Unicode name, empty where unassigned
  std::string japaneseName;   // CLDR name, empty where it has none
  std::string block;          // "Miscellaneous Symbols"
  std::string unicodeVersion; // the version that assigned it, "1.1"; empty where unassigned
  std::string category;       // "So Other Symbol"
  std::string utf8;           // "E2 98 83"
  std::string utf16;          // "2603"
  std::string htmlEntity;     // "&#x2603;"
  std::string decomposition;  // "<compat> 0031" (as UnicodeData writes it), empty where none
};

SymbolFacts FactsOf(char32_t codePoint, const SymbolIndex& index);

}  // namespace tolvane
