#pragma once
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace tolvane {

// A colour picture while it is painted: red, green, blue, alpha a pixel as
// floats in 0..1, colour premultiplied by alpha, in sRGB as the fonts give
// their colours, rows top first. It starts clear, its memory zeroed by the
// system, so the clear parts of a large picture cost no writing.
class ColorRaster {
 public:
  ColorRaster() = default;
  ColorRaster(int width, int height)
      : width_(width), height_(height), rgba_(Zeroed(std::size_t(width) * height * 4)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  float* pixel(int x, int y) { return rgba_.get() + (std::size_t(y) * width_ + x) * 4; }
  const float* pixel(int x, int y) const { return rgba_.get() + (std::size_t(y) * width_ + x) * 4; }

 private:
  struct Free {
    void operator()(float* p) const { std::free(p); }
  };
  static std::unique_ptr<float[], Free> Zeroed(std::size_t count) {
    if (count == 0) return nullptr;
    auto* p = static_cast<float*>(std::calloc(count, sizeof(float)));
    if (!p) throw std::bad_alloc();
    return std::unique_ptr<float[], Free>(p);
  }

  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<float[], Free> rgba_;
};

// An affine map from a font's units (y up) to a raster's pixels (y down, the
// top-left pixel's top-left corner at 0, 0):
//   x' = xx * x + xy * y + dx,   y' = yx * x + yy * y + dy.
struct Affine {
  double xx = 1, xy = 0, yx = 0, yy = 1, dx = 0, dy = 0;

  Affine Then(const Affine& next) const {
    return Affine{next.xx * xx + next.xy * yx, next.xx * xy + next.xy * yy,
                  next.yx * xx + next.yy * yx, next.yx * xy + next.yy * yy,
                  next.xx * dx + next.xy * dy + next.dx, next.yx * dx + next.yy * dy + next.dy};
  }
};

// A box in a font's units, y up.
struct FontBox {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

}  // namespace tolvane
