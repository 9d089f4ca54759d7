#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/Color.h"

namespace tolvane {

// A 24-bit image: rows top row first, each pixel three bytes blue, green, red,
// rows packed without padding.
class Bitmap24 {
 public:
  static constexpr int kBytesPerPixel = 3;

  Bitmap24() = default;
  Bitmap24(int width, int height)
      : width_(width), height_(height), bytes_(std::size_t(width) * height * kBytesPerPixel) {}

  int width() const { return width_; }
  int height() const { return height_; }

  std::uint8_t* row(int y) { return bytes_.data() + std::size_t(y) * stride(); }
  const std::uint8_t* row(int y) const { return bytes_.data() + std::size_t(y) * stride(); }
  std::size_t stride() const { return std::size_t(width_) * kBytesPerPixel; }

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
  void fill(TColor c);

  bool operator==(const Bitmap24&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

// A 32-bit image with alpha: rows top row first, each pixel blue, green, red, alpha.
class Bitmap32 {
 public:
  static constexpr int kBytesPerPixel = 4;

  Bitmap32() = default;
  Bitmap32(int width, int height)
      : width_(width), height_(height), bytes_(std::size_t(width) * height * kBytesPerPixel) {}

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t* row(int y) { return bytes_.data() + std::size_t(y) * width_ * kBytesPerPixel; }
  const std::uint8_t* row(int y) const {
    return bytes_.data() + std::size_t(y) * width_ * kBytesPerPixel;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

inline void Bitmap24::fill(TColor c) {
  if (bytes_.empty()) return;
  // Paint the first row pixel by pixel, then copy it down: whole-row copies are
  // much faster than three-byte stores across a 512x512 canvas.
  for (int x = 0; x < width_; ++x) setPixel(x, 0, c);
  for (int y = 1; y < height_; ++y) std::memcpy(row(y), row(0), stride());
}

}  // namespace tolvane
