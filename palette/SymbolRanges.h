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

// Palette code points that Unicode 14 leaves unassigned: 3719 - 30 = 3689
// assigned characters.
inline constexpr std::array<char32_t, 30> kUnassignedSymbols = {
    0x218C, 0x218D, 0x218E, 0x218F, 0x2B74, 0x2B75, 0x2B96, 0x3040, 0x3097, 0x3098,
    0x3100, 0x3101, 0x3102, 0x3103, 0x3104, 0x3130, 0x318F, 0x31E4, 0x31E5, 0x31E6,
    0x31E7, 0x31E8, 0x31E9, 0x31EA, 0x31EB, 0x31EC, 0x31ED, 0x31EE, 0x31EF, 0x321F};

constexpr bool IsPaletteCharacter(char32_t c) {
  for (const SymbolRange& range : kSymbolRanges) {
    const char32_t first = char32_t(range.firstBlock * 16);
    const char32_t last = char32_t(range.lastBlock * 16 + range.perBlock - 1);
    if (c >= first && c <= last) return range.perBlock == 16 || c % 16 < char32_t(range.perBlock);
  }
  return false;
}

constexpr bool IsAssignedSymbol(char32_t c) {
  if (!IsPaletteCharacter(c)) return false;
  for (char32_t unassigned : kUnassignedSymbols)
    if (unassigned == c) return false;
  return true;
}

// Calls `visit` with every palette character in palette order.
template <typename Visit>
void ForEachPaletteCharacter(Visit&& visit) {
  for (const SymbolRange& range : kSymbolRanges)
    for (int block = range.firstBlock; block <= range.lastBlock; ++block)
      for (int i = 0; i < range.perBlock; ++i) visit(char32_t(block * 16 + i));
}

}  // namespace tolvane
