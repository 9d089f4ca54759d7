#pragma once
#include <cstddef>
#include <vector>

namespace tolvane {

// A colour picture while it is painted: red, green, blue, alpha a pixel as
// floats in 0..1, colour premultiplied by alpha, in sRGB as the fonts give
// their colours, rows top first.
class ColorRaster {
 public:
  ColorRaster() = default;
  ColorRaster(int width, int height)
      : width_(width), height_(height), rgba_(std::size_t(width) * height * 4, 0.0f) {}

  int width() const { return width_; }
  int height() const { return height_; }
  float* pixel(int x, int y) { return rgba_.data() + (std::size_t(y) * width_ + x) * 4; }
  const float* pixel(int x, int y) const { return rgba_.data() + (std::size_t(y) * width_ + x) * 4; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<float> rgba_;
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
