// The icon similarity against a plain, pixel-by-pixel SSIM written here: a
// two-level icon, which is blurred by look-up, and a grey one, which is
// blurred tap by tap, give what the textbook window gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/IconSimilarity.h"

namespace tolvane {
namespace {

// SSIM with a 13 x 13 Gaussian window (sigma 1.5), the icon mirrored about
// its edges, as dark on light: each local statistic summed over the window.
double PlainSsim(const Coverage& a, const Coverage& b, int size) {
  auto mirrored = [size](int i) { return i < 0 ? -i - 1 : i >= size ? 2 * size - i - 1 : i; };
  std::vector<double> weight(13);
  double sum = 0;
  for (int i = -6; i <= 6; ++i) sum += weight[std::size_t(i + 6)] = std::exp(-i * i / (2 * 1.5 * 1.5));
  for (double& w : weight) w /= sum;
  const double c1 = 2.55 * 2.55, c2 = 7.65 * 7.65;
  double total = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double mx = 0, my = 0, xx = 0, yy = 0, xy = 0;
      for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
          const std::size_t at = std::size_t(mirrored(y + dy)) * size + std::size_t(mirrored(x + dx));
          const double w = weight[std::size_t(dy + 6)] * weight[std::size_t(dx + 6)];
          const double u = 255.0 - a[at], v = 255.0 - b[at];
          mx += w * u, my += w * v, xx += w * u * u, yy += w * v * v, xy += w * u * v;
        }
      const double vx = xx - mx * mx, vy = yy - my * my, cov = xy - mx * my;
      total += (2 * mx * my + c1) * (2 * cov + c2) / ((mx * mx + my * my + c1) * (vx + vy + c2));
    }
  return total / (double(size) * size);
}

// A lopsided figure, so that a window one pixel off shows: an L of ink with
// a notch, in two levels, or in greys that fade to the right.
Coverage Figure(int size, bool grey) {
  Coverage icon(std::size_t(size) * size, 0);
  for (int y = 2; y < size - 3; ++y)
    for (int x = 3; x < size - 2; ++x) {
      const bool ink = x < 3 + size / 4 || y > size - 3 - size / 4 || (x == size / 2 && y == size / 3);
      if (ink) icon[std::size_t(y) * size + x] = grey ? std::uint8_t(255 - 200 * x / size) : 255;
    }
  return icon;
}

TEST(IconSimilarity, AgreesWithThePlainWindowForTwoLevelAndGreyIcons) {
  for (const int size : {16, 24, 32, 48}) {
    const Coverage crisp = Figure(size, false), grey = Figure(size, true);
    Coverage shifted(crisp.size(), 0);  // the two-level figure a pixel to the right
    for (int y = 0; y < size; ++y)
      for (int x = 1; x < size; ++x) shifted[std::size_t(y) * size + x] = crisp[std::size_t(y) * size + x - 1];
    const struct {
      const char* name;
      const Coverage& icon;
      const Coverage& reference;
    } cases[] = {{"two-level against grey", crisp, grey},
                 {"two-level against its shift", crisp, shifted},
                 {"grey against two-level", grey, crisp},
                 {"grey against itself", grey, grey}};
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " at " << size << " px");
      const double plain = PlainSsim(c.icon, c.reference, size);
      EXPECT_NEAR(StructuralSimilarity(c.icon, c.reference, size), plain, 1e-9);
      EXPECT_NEAR(SimilarityReference(c.reference, size).Similarity(c.icon), plain, 1e-9);
    }
  }
}

}  // namespace
}  // namespace tolvane
