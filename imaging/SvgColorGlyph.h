#pragma once
#include <optional>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/Color.h"
#include "imaging/ColorRaster.h"

namespace tolvane {

// Colour glyphs drawn as SVG documents from the face's `SVG ` table. A
// document's user units are font units, y down, the baseline at y = 0, in a
// viewport of one em square at the origin; the glyph is its element with the
// id "glyph" and the glyph's number, drawn where the whole document would
// draw it.

// Whether the face draws `glyph` from an SVG document: one that lies inside
// the table, inflates within the size cap, parses, has the glyph's element
// and that element draws ink. Throws Failure(kSvgRendererMissing) where the
// face has such a document and the renderer cannot be loaded.
bool HasSvgColorGlyph(FT_Face face, FT_UInt glyph);

// The element's ink box in font units, y up, as the renderer measures it
// (strokes included); none where HasSvgColorGlyph is false.
std::optional<FontBox> SvgColorBounds(FT_Face face, FT_UInt glyph);

// Paints the glyph over `target` (source-over), font units (y up) mapped by
// `toPixels`; `currentColor` in the document is `foreground`. Throws Failure(kColorGlyph) naming the face where its document
// cannot be drawn; `target` is then left as it was.
void PaintSvgColorGlyph(FT_Face face, FT_UInt glyph, const Affine& toPixels, TColor foreground, ColorRaster& target);

// The glyph as a document of its own for an <image>: the face's document
// with every other glyph it holds hidden, its viewport moved onto the ink
// box, `currentColor` in it `foreground`, so that nothing in it can clash
// with the ids or styles of the document it is placed in.
struct SvgGlyphPicture {
  std::string document;
  FontBox ink;  // the ink box, font units, y up: the picture covers exactly this
};
std::optional<SvgGlyphPicture> SvgColorPicture(FT_Face face, FT_UInt glyph, TColor foreground);

}  // namespace tolvane
