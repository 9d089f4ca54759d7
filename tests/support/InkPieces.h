#pragma once
// Ink as a binary mask and its 8-connected pieces: an icon that breaks a
// stroke has more pieces than its glyph drawn large.
#include <cstdint>
#include <vector>

#include "imaging/InkPieces.h"

namespace tolvane::testing {

// A binary ink mask, rows top first.
struct Mask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> ink;
  bool at(int x, int y) const { return ink[std::size_t(y) * width + x] != 0; }
};

// Counts 8-connected pieces of ink.
inline int Pieces(const Mask& mask) {
  int count = 0;
  LabelPieces(mask.width, mask.height, [&mask](int x, int y) { return mask.at(x, y); }, count);
  return count;
}

}  // namespace tolvane::testing
