#pragma once
// The literal pipeline the icons are checked against: the glyph painted on a
// whole canvas, its ink measured by scanning every pixel, the canvas cropped,
// centred, padded and point-sampled as bitmaps. The composer works the same
// pixels out from the glyph's coverage without painting a canvas; the tests,
// the benchmarks and the contact sheets compare the two.
#include <span>
#include <vector>

#include "imaging/Bitmap.h"
#include "imaging/Color.h"
#include "imaging/GlyphBounds.h"

namespace tolvane {

// Fills `canvas` with `background`, draws `character` with the top-left of its
// cell at the origin in `foreground`, antialiased, and measures its ink: every
// pixel whose colour differs from `background`. A glyph whose ink would leave
// the canvas is moved (and, when larger, scaled) just enough to keep it whole.
// A canvas with no ink yields the whole canvas as the box.
void RenderGlyph(Bitmap24& canvas, char16_t character, GlyphBounds& bounds, TColor foreground,
                 TColor background, bool bold);

// The scan of RenderGlyph alone: the box of every pixel that differs from `background`.
GlyphBounds ScanInk(const Bitmap24& canvas, TColor background);

// Point-samples the square `source` onto the whole of `target`: every target
// pixel is an exact copy of one source pixel, rows and columns mapped alike.
// Target index i of N copies source index (2i + 1) * side div 2N + shift, the
// middle of its span, held inside the source; `shift` stays within half a span.
void SampleInto(const Bitmap24& source, Bitmap24& target, int shift = 0);

// SampleInto with no shift, unless that leaves `target` all `background` while
// `source` has ink: then with the least shift either way that brings ink into
// it (the positive one first), and
// failing that with the source moved under the positions so that its first
// ink pixel is read.
void ScaleInto(const Bitmap24& source, Bitmap24& target, TColor background);

// The icons of a drawn canvas, literally: the whole canvas, or with `center`
// its ink box copied into a centred square, padded by the margin, then scaled
// by ScaleInto to each size.
std::vector<Bitmap24> ScaleCanvas(const Bitmap24& canvas, const GlyphBounds& ink, TColor background, bool center,
                                  std::span<const int> sizes, int marginPercent = 0);

}  // namespace tolvane
