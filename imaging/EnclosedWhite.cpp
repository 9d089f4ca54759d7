/*
 * Flood-fills the light pixels inwards from the icon's four sides, then sums the missing coverage
 * of the light pixels the fill never reached.
 */
#include "imaging/EnclosedWhite.h"

#include "imaging/BlendTable.h"

#include <vector>

namespace tolvane {
namespace {

constexpr std::uint8_t kHalf = 128;

}  // namespace

double EnclosedWhite(const Coverage& coverage, int size) {
  // Pixels lie row by row, so coverage must hold size * size values.
  auto light = [&](int x, int y) { return coverage[std::size_t(y) * size + x] < kHalf; };
  std::vector<std::uint8_t> outside(coverage.size(), 0);
  std::vector<std::pair<int, int>> pending;
  auto reach = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= size || y >= size || !light(x, y)) return;
    std::uint8_t& seen = outside[std::size_t(y) * size + x];
    if (seen) return;
    // Marked when queued, not when taken out: a pixel enters the list once at most, which also
    // makes the corners' double visit harmless.
    seen = 1;
    pending.emplace_back(x, y);
  };
  for (int i = 0; i < size; ++i) {
    reach(i, 0);
    reach(i, size - 1);
    reach(0, i);
    reach(size - 1, i);
  }
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    reach(x - 1, y);
    reach(x + 1, y);
    reach(x, y - 1);
    reach(x, y + 1);
  }
  double white = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (light(x, y) && !outside[std::size_t(y) * size + x])
        white += (kCoverageMax - coverage[std::size_t(y) * size + x]) / double(kCoverageMax);
  return white;
}

}  // namespace tolvane
