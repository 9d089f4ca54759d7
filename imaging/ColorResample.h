#pragma once
#include <cstdint>
#include <span>

#include "imaging/ColorRaster.h"

namespace tolvane {

// Where a source image lands on a raster: source pixel edge u (0..width)
// goes to raster x = scaleX * u + offsetX, and likewise down.
struct ImagePlacement {
  double scaleX = 1, scaleY = 1;
  double offsetX = 0, offsetY = 0;
};

// Paints a premultiplied blue, green, red, alpha image over `target`
// (source-over, in sRGB as fonts' colours blend), resampled in linear light
// with premultiplied alpha: each raster pixel the average of the source area
// it covers where the image shrinks, a smooth (Mitchell) interpolation where
// it grows. Only the raster's pixels are computed, however large the
// placement.
void PaintResampled(std::span<const std::uint8_t> bgra, int width, int height, const ImagePlacement& placement,
                    ColorRaster& target);

}  // namespace tolvane
