#include "imaging/IconSimilarity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tolvane {
namespace {

constexpr double kSigma = 1.5;
constexpr int kRadius = 6;  // four sigmas
// These keep the score's denominator above zero where means and variances vanish: about 6.5 and
// 58.5.
constexpr double kC1 = (0.01 * 255) * (0.01 * 255);
constexpr double kC2 = (0.03 * 255) * (0.03 * 255);

std::array<double, 2 * kRadius + 1> GaussianWeights() {
  std::array<double, 2 * kRadius + 1> weights{};
  double sum = 0;
  for (int i = -kRadius; i <= kRadius; ++i) sum += weights[std::size_t(i + kRadius)] = std::exp(-i * i / (2 * kSigma * kSigma));
  // Scaled to sum to 1, so that blurring a flat plane leaves its value unchanged and the blurs are
  // true means.
  for (double& weight : weights) weight /= sum;
  return weights;
}

constexpr int kTaps = 2 * kRadius + 1;
constexpr std::size_t kAbreast = 4;

// to[x] = the taps' weights times taps[k][x], added first tap to last, for
// `count` outputs: four at a time, so that four sums go on side by side
// rather than each tap waiting for the one before.
void WeighTaps(const std::array<const double*, kTaps>& taps, double* to, std::size_t count) {
  static const std::array<double, kTaps> weights = GaussianWeights();
  std::size_t x = 0;
  for (; x + kAbreast <= count; x += kAbreast) {
    double sums[kAbreast] = {};
    for (int k = 0; k < kTaps; ++k)
      for (std::size_t j = 0; j < kAbreast; ++j) sums[j] += weights[std::size_t(k)] * taps[std::size_t(k)][x + j];
    for (std::size_t j = 0; j < kAbreast; ++j) to[x + j] = sums[j];
  }
  for (; x < count; ++x) {
    double sum = 0;
    for (int k = 0; k < kTaps; ++k) sum += weights[std::size_t(k)] * taps[std::size_t(k)][x];
    to[x] = sum;
  }
}

int Mirrored(int i, int size) { return std::clamp(i < 0 ? -i - 1 : i >= size ? 2 * size - i - 1 : i, 0, size - 1); }

// The second, column, half of the blur: `across` holds the rows blurred.
std::vector<double> BlurredDown(const std::vector<double>& across, int size) {
  const std::size_t side = std::size_t(size);
  std::vector<double> blurred(across.size());
  std::array<const double*, kTaps> taps{};
  for (int y = 0; y < size; ++y) {
    for (int k = 0; k < kTaps; ++k) taps[std::size_t(k)] = across.data() + std::size_t(Mirrored(y + k - kRadius, size)) * side;
    WeighTaps(taps, blurred.data() + std::size_t(y) * side, side);
  }
  return blurred;
}

// The plane blurred by the Gaussian window, rows then columns, the icon
// mirrored about its edges beyond them.
std::vector<double> Blurred(const std::vector<double>& plane, int size) {
  const std::size_t side = std::size_t(size);
  std::vector<double> across(plane.size());
  std::vector<double> line(side + 2 * kRadius);
  std::array<const double*, kTaps> taps{};
  for (std::size_t y = 0; y < side; ++y) {
    const double* row = plane.data() + y * side;
    for (int i = -kRadius; i < size + kRadius; ++i) line[std::size_t(i + kRadius)] = row[Mirrored(i, size)];
    for (int k = 0; k < kTaps; ++k) taps[std::size_t(k)] = line.data() + k;
    WeighTaps(taps, across.data() + y * side, side);
  }
  return BlurredDown(across, size);
}

// A row of a plane that holds only 0 and one other value blurs to a sum that
// depends only on which of its taps hold that value: each of the 2^13 sums,
// added as WeighTaps adds them, first tap to last (a tap of 0 adds nothing),
// so that a look-up gives the very same double.
class TwoValueRowSums {
 public:
  explicit TwoValueRowSums(double high) : sums_(std::size_t(1) << kTaps) {
    const std::array<double, kTaps> weights = GaussianWeights();
    for (std::size_t mask = 0; mask < sums_.size(); ++mask) {
      double sum = 0;
      for (int k = 0; k < kTaps; ++k) sum += weights[std::size_t(k)] * ((mask >> k) & 1 ? high : 0.0);
      sums_[mask] = sum;
    }
  }

  // The rows of the plane that is `high` where `set` is, blurred across.
  std::vector<double> Across(const std::vector<std::uint8_t>& set, int size) const {
    const std::size_t side = std::size_t(size);
    std::vector<double> across(set.size());
    for (std::size_t y = 0; y < side; ++y) {
      const std::uint8_t* row = set.data() + y * side;
      // Bit k of the window is tap k: the pixel k - kRadius from the output;
      // it starts a pixel early, as each step first shifts it on.
      unsigned window = 0;
      for (int i = -kRadius; i < kRadius; ++i) window |= unsigned(row[Mirrored(i, size)]) << (i + kRadius + 1);
      for (int x = 0; x < size; ++x) {
        window = (window >> 1) | (unsigned(row[Mirrored(x + kRadius, size)]) << (kTaps - 1));
        across[y * side + std::size_t(x)] = sums_[window];
      }
    }
    return across;
  }

 private:
  std::vector<double> sums_;
};

}  // namespace

// The reference is copied into y_, so it need not outlive the constructor.
SimilarityReference::SimilarityReference(const Coverage& reference, int size) : size_(size) {
  const std::size_t count = std::size_t(size) * size;
  y_.resize(count);
  std::vector<double> yy(count);
  for (std::size_t i = 0; i < count; ++i) {
    y_[i] = 255 - reference[i];
    yy[i] = y_[i] * y_[i];
  }
  mean_ = Blurred(y_, size);
  meanOfSquares_ = Blurred(yy, size);
}

double SimilarityReference::Similarity(const Coverage& icon) const {
  const std::size_t count = y_.size();
  std::vector<double> x(count), xy(count);
  for (std::size_t i = 0; i < count; ++i) {
    x[i] = 255 - icon[i];
    xy[i] = x[i] * y_[i];
  }
  // A two-level icon's x is 255 or 0, its x² 255 x: one blur serves both,
  // and its rows blur by look-up.
  const bool twoLevel = std::all_of(icon.begin(), icon.end(), [](std::uint8_t c) { return c == 0 || c == 255; });
  std::vector<double> mx, mxx;
  if (twoLevel) {
    static const TwoValueRowSums light(255);
    std::vector<std::uint8_t> white(count);
    for (std::size_t i = 0; i < count; ++i) white[i] = icon[i] == 0;
    mx = BlurredDown(light.Across(white, size_), size_);
  } else {
    std::vector<double> xx(count);
    for (std::size_t i = 0; i < count; ++i) xx[i] = x[i] * x[i];
    mx = Blurred(x, size_);
    mxx = Blurred(xx, size_);
  }
  const std::vector<double> mxy = Blurred(xy, size_);
  double total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double my = mean_[i];
    const double meanSquare = twoLevel ? 255 * mx[i] : mxx[i];
    const double vx = meanSquare - mx[i] * mx[i], vy = meanOfSquares_[i] - my * my, cov = mxy[i] - mx[i] * my;
    total += ((2 * mx[i] * my + kC1) * (2 * cov + kC2)) / ((mx[i] * mx[i] + my * my + kC1) * (vx + vy + kC2));
  }
  return total / double(count);
}

double StructuralSimilarity(const Coverage& a, const Coverage& b, int size) {
  return SimilarityReference(b, size).Similarity(a);
}

namespace {

// Down by a power of two, every weight is that power's inverse and every sum
// below is exact in a double: the mean is the block's whole sum divided once.
Coverage BlockAveragedDown(const Coverage& fine, int fineSize, int size) {
  const int ratio = fineSize / size;
  const double area = double(ratio) * ratio;
  Coverage coarse(std::size_t(size) * size);
  std::vector<int> sums(static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int fy = y * ratio; fy < (y + 1) * ratio; ++fy) {
      const std::uint8_t* row = fine.data() + std::size_t(fy) * std::size_t(fineSize);
      for (int x = 0; x < size; ++x)
        for (int k = 0; k < ratio; ++k) sums[std::size_t(x)] += row[x * ratio + k];
    }
    for (int x = 0; x < size; ++x)
      coarse[std::size_t(y) * size + x] = std::uint8_t(std::clamp(std::lround(sums[std::size_t(x)] / area), 0L, 255L));
  }
  return coarse;
}

}  // namespace

Coverage AreaAveragedDown(const Coverage& fine, int fineSize, int size) {
  if (const int ratio = fineSize / size; ratio * size == fineSize && (ratio & (ratio - 1)) == 0)
    return BlockAveragedDown(fine, fineSize, size);
  // Each coarse pixel's span of fine pixels, with the share of each, along
  // one axis; the same for both.
  struct Share {
    int from = 0;
    std::vector<double> weights;
  };
  std::vector<Share> spans(static_cast<std::size_t>(size));
  const double ratio = double(fineSize) / size;
  for (int i = 0; i < size; ++i) {
    const double start = i * ratio, end = (i + 1) * ratio;
    Share& span = spans[std::size_t(i)];
    span.from = int(start);
    for (int j = span.from; j < fineSize && j < end; ++j)
      span.weights.push_back((std::min<double>(j + 1, end) - std::max<double>(j, start)) / ratio);
  }
  std::vector<double> rows(std::size_t(size) * fineSize);  // averaged across, fine rows kept
  for (int y = 0; y < fineSize; ++y)
    for (int x = 0; x < size; ++x) {
      double sum = 0;
      const Share& span = spans[std::size_t(x)];
      for (std::size_t k = 0; k < span.weights.size(); ++k)
        sum += span.weights[k] * fine[std::size_t(y) * fineSize + std::size_t(span.from) + k];
      rows[std::size_t(y) * size + x] = sum;
    }
  Coverage coarse(std::size_t(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double sum = 0;
      const Share& span = spans[std::size_t(y)];
      for (std::size_t k = 0; k < span.weights.size(); ++k)
        sum += span.weights[k] * rows[(std::size_t(span.from) + k) * size + x];
      coarse[std::size_t(y) * size + x] = std::uint8_t(std::clamp(std::lround(sum), 0L, 255L));
    }
  return coarse;
}

}  // namespace tolvane
