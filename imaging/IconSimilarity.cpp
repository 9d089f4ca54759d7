#include "imaging/IconSimilarity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tolvane {
namespace {

constexpr double kSigma = 1.5;
constexpr int kRadius = 6;  // four sigmas
constexpr double kC1 = (0.01 * 255) * (0.01 * 255);
constexpr double kC2 = (0.03 * 255) * (0.03 * 255);

std::array<double, 2 * kRadius + 1> GaussianWeights() {
  std::array<double, 2 * kRadius + 1> weights{};
  double sum = 0;
  for (int i = -kRadius; i <= kRadius; ++i) sum += weights[std::size_t(i + kRadius)] = std::exp(-i * i / (2 * kSigma * kSigma));
  for (double& weight : weights) weight /= sum;
  return weights;
}

// The plane blurred by the Gaussian window, rows then columns, the icon
// mirrored about its edges beyond them.
std::vector<double> Blurred(const std::vector<double>& plane, int size) {
  static const std::array<double, 2 * kRadius + 1> weights = GaussianWeights();
  std::vector<double> across(plane.size()), blurred(plane.size());
  auto at = [size](int i) { return std::clamp(i < 0 ? -i - 1 : i >= size ? 2 * size - i - 1 : i, 0, size - 1); };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double sum = 0;
      for (int i = -kRadius; i <= kRadius; ++i) sum += weights[std::size_t(i + kRadius)] * plane[std::size_t(y * size + at(x + i))];
      across[std::size_t(y * size + x)] = sum;
    }
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double sum = 0;
      for (int i = -kRadius; i <= kRadius; ++i) sum += weights[std::size_t(i + kRadius)] * across[std::size_t(at(y + i) * size + x)];
      blurred[std::size_t(y * size + x)] = sum;
    }
  return blurred;
}

}  // namespace

double StructuralSimilarity(const Coverage& a, const Coverage& b, int size) {
  const std::size_t count = std::size_t(size) * size;
  std::vector<double> x(count), y(count), xx(count), yy(count), xy(count);
  for (std::size_t i = 0; i < count; ++i) {
    x[i] = 255 - a[i];
    y[i] = 255 - b[i];
    xx[i] = x[i] * x[i];
    yy[i] = y[i] * y[i];
    xy[i] = x[i] * y[i];
  }
  const std::vector<double> mx = Blurred(x, size), my = Blurred(y, size), mxx = Blurred(xx, size),
                            myy = Blurred(yy, size), mxy = Blurred(xy, size);
  double total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double vx = mxx[i] - mx[i] * mx[i], vy = myy[i] - my[i] * my[i], cov = mxy[i] - mx[i] * my[i];
    total += ((2 * mx[i] * my[i] + kC1) * (2 * cov + kC2)) / ((mx[i] * mx[i] + my[i] * my[i] + kC1) * (vx + vy + kC2));
  }
  return total / double(count);
}

Coverage BoxFilteredDown(const Coverage& fine, int fineSize, int factor) {
  const int size = fineSize / factor;
  Coverage coarse(std::size_t(size) * size);
  const int area = factor * factor;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int sum = 0;
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) sum += fine[std::size_t((y * factor + dy) * fineSize + x * factor + dx)];
      coarse[std::size_t(y * size + x)] = std::uint8_t((sum + area / 2) / area);
    }
  return coarse;
}

}  // namespace tolvane
