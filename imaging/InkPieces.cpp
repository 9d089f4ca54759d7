/*
 * Turns an icon's alpha bytes into the ink test that LabelPieces floods from.
 */
#include "imaging/InkPieces.h"

namespace tolvane {

int CountInkPieces(const Bitmap32& icon, std::uint8_t least) {
  int count = 0;
  LabelInkPieces(icon, least, count);
  return count;
}

std::vector<int> LabelInkPieces(const Bitmap32& icon, std::uint8_t least, int& count) {
  // Alpha is a pixel's fourth byte; a `least` of 0 makes every pixel ink.
  auto ink = [&](int x, int y) { return icon.row(y)[x * Bitmap32::kBytesPerPixel + 3] >= least; };
  return LabelPieces(icon.width(), icon.height(), ink, count);
}

}  // namespace tolvane
