#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "imaging/Bitmap.h"

namespace tolvane {

// The alpha from which a smooth icon's pixel counts as ink to the eye.
inline constexpr std::uint8_t kVisibleInkAlpha = 64;

// How many separate pieces of ink an icon shows: groups of pixels whose
// alpha is at least `least`, touching at an edge or a corner.
int CountInkPieces(const Bitmap32& icon, std::uint8_t least = kVisibleInkAlpha);

// The same pieces as a label for each pixel, rows top first: 0 where there
// is no ink, else the piece's number from 1 to `count`.
std::vector<int> LabelInkPieces(const Bitmap32& icon, std::uint8_t least, int& count);

// The pieces of any picture of `width` x `height` pixels where `ink(x, y)`
// says which pixels are ink, labelled as above.
template <typename Ink>
std::vector<int> LabelPieces(int width, int height, const Ink& ink, int& count) {
  std::vector<int> seen(std::size_t(width) * std::size_t(height));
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
