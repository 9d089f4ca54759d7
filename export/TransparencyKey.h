#pragma once
#include "imaging/Bitmap.h"
#include "imaging/Color.h"

namespace tolvane {

inline constexpr std::uint8_t kAlphaTransparent = 0;
inline constexpr std::uint8_t kAlphaOpaque = 255;

// A 32-bit copy of `image` whose alpha is 0 exactly where a pixel equals `key`
// and 255 everywhere else. Colour bytes are kept, transparent pixels included.
Bitmap32 ApplyTransparencyKey(const Bitmap24& image, TColor key);

}  // namespace tolvane
