#include "imaging/ColorResample.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <vector>

namespace tolvane {
namespace {

struct Tap {
  int source;
  float weight;
};

// The source pixels and weights one raster pixel along an axis is made of.
struct AxisTaps {
  int first = 0;  // the raster index of taps[0]
  std::vector<std::vector<Tap>> taps;
};

// sRGB's transfer both ways by table, for values in 0..1: a large picture
// has a million values to convert, and the table's step is far below what an
// 8-bit result shows.
constexpr int kSteps = 16384;

struct TransferTables {
  std::array<float, kSteps + 1> toLinear;
  std::array<float, kSteps + 1> toSrgb;
  TransferTables() {
    for (int i = 0; i <= kSteps; ++i) {
      const double c = double(i) / kSteps;
      toLinear[i] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
      toSrgb[i] = float(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
    }
  }
};

const TransferTables& Tables() {
  static const TransferTables tables;
  return tables;
}

// `c` in 0..1.
float ToLinear(float c) { return Tables().toLinear[std::size_t(c * kSteps + 0.5f)]; }
float ToSrgb(float c) { return Tables().toSrgb[std::size_t(c * kSteps + 0.5f)]; }

// Mitchell and Netravali's cubic (B = C = 1/3): smooth, little ringing.
float Mitchell(double x) {
  x = std::abs(x);
  constexpr double b = 1.0 / 3, c = 1.0 / 3;
  if (x < 1) return float(((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6);
  if (x < 2)
    return float(((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6);
  return 0;
}

AxisTaps TapsFor(int rasterCount, int sourceCount, double scale, double offset) {
  AxisTaps axis;
  if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(offset)) return axis;
  const double reach = scale > 1 ? 2 * scale : 1;
  const double low = std::max(0.0, std::floor(offset - reach));
  const double high = std::min(double(rasterCount), std::ceil(offset + sourceCount * scale + reach));
  if (low >= high) return axis;
  axis.first = int(low);
  for (int t = int(low); t < int(high); ++t) {
    std::vector<Tap> taps;
    if (scale <= 1) {
      // The source span under the raster pixel, each source pixel weighed by
      // its share of it; beyond the image is clear.
      const double from = (t - offset) / scale, to = (t + 1 - offset) / scale;
      for (int i = std::max(0, int(std::floor(from))); i < std::min(sourceCount, int(std::ceil(to))); ++i) {
        const double overlap = std::min(to, i + 1.0) - std::max(from, double(i));
        if (overlap > 0) taps.push_back({i, float(overlap * scale)});
      }
    } else {
      const double centre = (t + 0.5 - offset) / scale - 0.5;
      const int base = int(std::floor(centre));
      for (int i = base - 1; i <= base + 2; ++i)
        if (i >= 0 && i < sourceCount)
          if (const float w = Mitchell(centre - i); w != 0) taps.push_back({i, w});
    }
    axis.taps.push_back(std::move(taps));
  }
  return axis;
}

// The image as linear-light premultiplied floats, red, green, blue, alpha.
std::unique_ptr<float[]> LinearPremultiplied(std::span<const std::uint8_t> bgra, int width, int height) {
  // Every value is written below: no zeroing first.
  std::unique_ptr<float[]> linear(new float[std::size_t(width) * height * 4]);
  for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
    const std::uint8_t* p = &bgra[i * 4];
    const float a = p[3] / 255.0f;
    float* to = &linear[i * 4];
    to[3] = a;
    for (int c = 0; c < 3; ++c)
      to[c] = a > 0 ? ToLinear(std::min(1.0f, p[2 - c] / 255.0f / a)) * a : 0.0f;
  }
  return linear;
}

void Over(const float* linear, float* to) {
  const float a = std::clamp(linear[3], 0.0f, 1.0f);
  if (a <= 0) return;
  for (int c = 0; c < 3; ++c) {
    const float colour = ToSrgb(std::clamp(linear[c] / a, 0.0f, 1.0f)) * a;
    to[c] = colour + (1 - a) * to[c];
  }
  to[3] = a + (1 - a) * to[3];
}

}  // namespace

void PaintResampled(std::span<const std::uint8_t> bgra, int width, int height, const ImagePlacement& placement,
                    ColorRaster& target) {
  if (width <= 0 || height <= 0 || bgra.size() < std::size_t(width) * height * 4) return;
  const AxisTaps across = TapsFor(target.width(), width, placement.scaleX, placement.offsetX);
  const AxisTaps down = TapsFor(target.height(), height, placement.scaleY, placement.offsetY);
  if (across.taps.empty() || down.taps.empty()) return;
  const std::unique_ptr<float[]> linear = LinearPremultiplied(bgra, width, height);
  // Across first: each source row at the raster's columns.
  const std::size_t columns = across.taps.size();
  ColorRaster rows(int(columns), height);
  for (int v = 0; v < height; ++v)
    for (std::size_t x = 0; x < columns; ++x) {
      float* to = rows.pixel(int(x), v);
      for (const Tap& tap : across.taps[x])
        for (int c = 0; c < 4; ++c) to[c] += tap.weight * linear[(std::size_t(v) * width + tap.source) * 4 + c];
    }
  for (std::size_t y = 0; y < down.taps.size(); ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (const Tap& tap : down.taps[y])
        for (int c = 0; c < 4; ++c) sum[c] += tap.weight * rows.pixel(int(x), tap.source)[c];
      Over(sum, target.pixel(across.first + int(x), down.first + int(y)));
    }
}

}  // namespace tolvane
