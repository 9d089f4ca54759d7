#pragma once
#include <array>

namespace tolvane {

// The palette's characters: blocks of 16 consecutive code points, block b
// covering U+(16*b) .. U+(16*b + 15), grouped into ranges with a button count
// per block (the Control Pictures range stops after seven).
struct SymbolRange {
  int firstBlock;
  int lastBlock;
  int perBlock;
};

inline constexpr std::array<SymbolRange, 4> kSymbolRanges = {{
    {528, 577, 16},  // U+2100 .. U+241F
    {578, 578, 7},   // U+2420 .. U+2426
    {582, 700, 16},  // U+2460 .. U+2BCF
    {769, 831, 16},  // U+3010 .. U+33FF
}};

inline constexpr int kSymbolCount = 3719;

constexpr bool IsPaletteCharacter(char32_t c) {
  for (const SymbolRange& range : kSymbolRanges) {
    const char32_t first = char32_t(range.firstBlock * 16);
    const char32_t last = char32_t(range.lastBlock * 16 + range.perBlock - 1);
    if (c >= first && c <= last) return range.perBlock == 16 || c % 16 < char32_t(range.perBlock);
  }
  return false;
}

}  // namespace tolvane
