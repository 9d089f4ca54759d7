#pragma once
// Ink as a binary mask and its 8-connected pieces: an icon that breaks a
// stroke has more pieces than its glyph drawn large.
#include <cstdint>
#include <utility>
#include <vector>

namespace tolvane::testing {

// A binary ink mask, rows top first.
struct Mask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> ink;
  bool at(int x, int y) const { return ink[std::size_t(y) * width + x] != 0; }
};

// Counts 8-connected pieces of ink.
inline int Pieces(const Mask& mask) {
  std::vector<std::uint8_t> seen(mask.ink.size(), 0);
  std::vector<std::pair<int, int>> stack;
  int pieces = 0;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      const std::size_t at = std::size_t(y) * mask.width + x;
      if (!mask.ink[at] || seen[at]) continue;
      ++pieces;
      seen[at] = 1;
      stack.emplace_back(x, y);
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= mask.width || ny >= mask.height) continue;
            const std::size_t n = std::size_t(ny) * mask.width + nx;
            if (mask.ink[n] && !seen[n]) {
              seen[n] = 1;
              stack.emplace_back(nx, ny);
            }
          }
      }
    }
  return pieces;
}

}  // namespace tolvane::testing
