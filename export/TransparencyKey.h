#pragma once
#include <cstdint>
#include <span>

#include "imaging/Bitmap.h"
#include "imaging/Color.h"

namespace tolvane {

inline constexpr std::uint8_t kAlphaTransparent = 0;
inline constexpr std::uint8_t kAlphaOpaque = 255;

// A 32-bit copy of `image` whose alpha is 0 exactly where a pixel equals `key`
// and 255 everywhere else. Colour bytes are kept, transparent pixels included.
Bitmap32 ApplyTransparencyKey(const Bitmap24& image, TColor key);

// A 32-bit copy of `image` with `alpha` (one byte a pixel, rows top first) as
// its alpha, for an icon drawn with real transparency.
Bitmap32 ApplyAlpha(const Bitmap24& image, std::span<const std::uint8_t> alpha);

// ApplyAlpha where `alpha` is given, else ApplyTransparencyKey.
Bitmap32 WithAlphaOrKey(const Bitmap24& image, std::span<const std::uint8_t> alpha, TColor key);

// WithAlphaOrKey written into `into`, an image of the same size, whose
// memory is used again.
void WithAlphaOrKeyInto(const Bitmap24& image, std::span<const std::uint8_t> alpha, TColor key, Bitmap32& into);

}  // namespace tolvane
