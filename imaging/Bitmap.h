#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/Color.h"

namespace tolvane {

// Rows of pixels, top row first, each pixel `BytesPerPixel` bytes, rows packed
// without padding.
template <int BytesPerPixel>
class PixelRows {
 public:
  static constexpr int kBytesPerPixel = BytesPerPixel;

  PixelRows() = default;
  PixelRows(int width, int height)
      : width_(width), height_(height), bytes_(std::size_t(width) * height * kBytesPerPixel) {}

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t stride() const { return std::size_t(width_) * kBytesPerPixel; }
  std::uint8_t* row(int y) { return bytes_.data() + std::size_t(y) * stride(); }
  const std::uint8_t* row(int y) const { return bytes_.data() + std::size_t(y) * stride(); }

  bool operator==(const PixelRows&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

// A 24-bit image, each pixel blue, green, red.
class Bitmap24 : public PixelRows<3> {
 public:
  using PixelRows::PixelRows;

  TColor pixel(int x, int y) const {
    const std::uint8_t* p = row(y) + x * kBytesPerPixel;
    return MakeColor(p[2], p[1], p[0]);
  }
  void setPixel(int x, int y, TColor c) {
    std::uint8_t* p = row(y) + x * kBytesPerPixel;
    p[0] = BlueOf(c);
    p[1] = GreenOf(c);
    p[2] = RedOf(c);
  }

  // Paints the first row pixel by pixel, then copies it down: whole-row copies
  // are much faster than three-byte stores across a 512x512 canvas.
  void fill(TColor c) {
    if (width() == 0 || height() == 0) return;
    for (int x = 0; x < width(); ++x) setPixel(x, 0, c);
    for (int y = 1; y < height(); ++y) std::memcpy(row(y), row(0), stride());
  }
};

// A 32-bit image with alpha, each pixel blue, green, red, alpha.
using Bitmap32 = PixelRows<4>;

}  // namespace tolvane
