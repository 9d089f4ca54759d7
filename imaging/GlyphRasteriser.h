#pragma once
#include <cstdint>

#include "imaging/Bitmap.h"
#include "imaging/Color.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphBounds.h"
#include "imaging/PlacedGlyph.h"

namespace tolvane {

// A glyph's exact ink box on the canvas for the place its cell gives it, in
// 64ths of a pixel, y down: ink spans [left, right) x [top, bottom).
struct InkExtent {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
};

inline constexpr std::int64_t kSubpixels = 64;        // 26.6 fixed point
inline constexpr std::int64_t kUnitScale = 0x10000;  // 16.16 fixed point

// The 16.16 scale that makes ink larger than a canvas of `side` pixels just
// fit, about the ink's centre; kUnitScale for ink that fits.
std::int64_t ScaleToFit(const InkExtent& ink, int side);

// The least move (in 64ths of a pixel, y down) that brings ink no larger than
// the canvas wholly inside it: none when it is inside already, whole pixels
// where they suffice, so a moved glyph keeps its antialiasing.
struct InkMove {
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  bool operator==(const InkMove&) const = default;
};
InkMove MoveInside(const InkExtent& ink, int side);

// Character height of the regular and the bold glyph on a canvas of `side`
// pixels. Bold is drawn a little smaller so that its heavier strokes still fit.
int GlyphPixelHeight(int side, bool bold);

// Draws `character` in `fonts` on a canvas of `side` pixels: its coverage and colours,
// placed as its character cell puts it. A glyph whose ink would leave the
// canvas is moved (and, when larger, scaled) just enough to keep it whole.
PlacedGlyph PlaceGlyph(FontLibrary& fonts, char32_t character, int side, TColor foreground, TColor background, bool bold);

}  // namespace tolvane
