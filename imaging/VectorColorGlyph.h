#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/Color.h"
#include "imaging/ColorRaster.h"

namespace tolvane {

// How a face draws a glyph in colour from outlines.
enum class VectorColorKind {
  kNone,    // it has no colour form of the glyph
  kLayers,  // outlines filled with palette colours, bottom first (COLR version 0)
  kPaint,   // a graph of paints: fills, gradients, transforms, clips, blends (COLR version 1)
};

VectorColorKind VectorColorOf(FT_Face face, FT_UInt glyph);

// The box the glyph's picture lies in, in font units: its clip box where the
// face gives one, else the union of its outlines' boxes. None for a glyph
// with no colour form or no ink.
std::optional<FontBox> VectorColorBounds(FT_Face face, FT_UInt glyph);

// Paints the glyph's colour form over `target` (source-over), mapped by
// `toPixels`; `foreground` is the colour of the palette entry that stands for
// the text colour. Uses the face's first palette. Throws
// Failure(FailureKind::kColorGlyph) for a paint graph that cannot be drawn
// (a cycle, nesting beyond a fixed depth or more paints than a fixed count,
// a paint that cannot be read); a glyph whose parts lie off the raster is
// drawn clipped, and `target` is left as it was when painting fails. The
// outlines are loaded through the face's glyph slot, which they leave
// holding the last of them.
void PaintVectorColorGlyph(FT_Face face, FT_UInt glyph, const Affine& toPixels, TColor foreground,
                           ColorRaster& target);

// The glyph's colour form as SVG elements (paths with fills, and the
// gradients and clip paths they use, under one <g>), mapped by `toUser` into
// the document's user units. Ids begin with `idPrefix`. No text elements and
// no references outside the fragment. Throws as PaintVectorColorGlyph.
std::string VectorColorSvg(FT_Face face, FT_UInt glyph, const Affine& toUser, TColor foreground,
                           std::string_view idPrefix);

}  // namespace tolvane
