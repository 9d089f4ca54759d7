#pragma once
#include <cstdint>
#include <span>

namespace tolvane {

// The everyday Japanese words of a symbol people often look for, and how
// common it is among the symbols those words could mean.
struct EverydayKeywords {
  char32_t codePoint;
  uint8_t common;     // 1: the symbol most people mean; 2: also in everyday use
  const char* words;  // UTF-8, joined by '|'
};

// How common a symbol the table does not list counts as.
inline constexpr uint8_t kUncommon = 3;

// The hand-written table in EverydayKeywords.inc, in code point order.
std::span<const EverydayKeywords> EverydayKeywordsTable();

// The entry for `codePoint`, or null.
const EverydayKeywords* FindEverydayKeywords(char32_t codePoint);

}  // namespace tolvane
