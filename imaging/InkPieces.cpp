#include "imaging/InkPieces.h"

#include <utility>
#include <vector>

namespace tolvane {

int CountInkPieces(const Bitmap32& icon, std::uint8_t least) {
  int count = 0;
  LabelInkPieces(icon, least, count);
  return count;
}

std::vector<int> LabelInkPieces(const Bitmap32& icon, std::uint8_t least, int& count) {
  const int width = icon.width(), height = icon.height();
  auto ink = [&](int x, int y) { return icon.row(y)[x * Bitmap32::kBytesPerPixel + 3] >= least; };
  std::vector<int> seen(std::size_t(width) * height);
  std::vector<std::pair<int, int>> pending;
  int pieces = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!ink(x, y) || seen[std::size_t(y) * width + x]) continue;
      ++pieces;
      seen[std::size_t(y) * width + x] = pieces;
      pending.push_back({x, y});
      while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || !ink(nx, ny)) continue;
            if (seen[std::size_t(ny) * width + nx]) continue;
            seen[std::size_t(ny) * width + nx] = pieces;
            pending.push_back({nx, ny});
          }
      }
    }
  count = pieces;
  return seen;
}

}  // namespace tolvane
