#pragma once
#include <cstdint>

#include "imaging/Bitmap.h"
#include "imaging/Color.h"

namespace tolvane {

// The ink box of a drawn glyph: first and last ink column and row, inclusive.
struct GlyphBounds {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  std::int32_t width() const { return Right - Left + 1; }
  std::int32_t height() const { return Bottom - Top + 1; }
  bool operator==(const GlyphBounds&) const = default;
};

// Character height of the regular and the bold glyph on a canvas of `side`
// pixels. Bold is drawn a little smaller so that its heavier strokes still fit.
int GlyphPixelHeight(int side, bool bold);

// Fills `canvas` with `background`, draws `character` with the top-left of its
// cell at the origin in `foreground`, antialiased, and measures its ink: every
// pixel whose colour differs from `background`. A canvas with no ink yields the
// whole canvas as the box.
void RenderGlyph(Bitmap24& canvas, char16_t character, GlyphBounds& bounds, TColor foreground,
                 TColor background, bool bold);

// The scan of RenderGlyph alone: the box of every pixel that differs from `background`.
GlyphBounds ScanInk(const Bitmap24& canvas, TColor background);

}  // namespace tolvane
