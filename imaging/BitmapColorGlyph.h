#pragma once
#include <cstdint>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/ColorRaster.h"

namespace tolvane {

// A colour glyph's picture from one of its face's bitmap strikes (CBDT,
// sbix): blue, green, red, alpha a pixel, colour premultiplied, rows top
// first, and where it lies against the pen, in the strike's pixels.
struct StrikeBitmap {
  int width = 0;
  int height = 0;
  int left = 0;  // of the pen
  int top = 0;   // above the baseline
  double ppem = 0;  // the strike's pixels per em
  std::vector<std::uint8_t> bgra;
};

// The face's units per em, and the top of its em box above the baseline as a
// share of the em, from its tables: FreeType gives a face of bitmap strikes
// neither.
double UnitsPerEm(FT_Face face);
double EmTopShare(FT_Face face);

// The height in pixels of the face's largest strike's pictures.
int LargestStrikeHeight(FT_Face face);

// Whether the face has a colour bitmap for the glyph.
bool HasColorBitmap(FT_Face face, FT_UInt glyph);

// The glyph's advance in font units.
long ColorGlyphAdvance(FT_Face face, FT_UInt glyph);

// The glyph's picture from the face's smallest strike of at least
// `pixelsPerEm`, else its largest. Throws Failure(kColorGlyph) where the
// strike's picture cannot be read (a corrupt image, data outside the table).
StrikeBitmap LoadStrikeBitmap(FT_Face face, FT_UInt glyph, double pixelsPerEm);

// The picture's box in font units, its pen at the origin.
FontBox StrikeBounds(FT_Face face, const StrikeBitmap& bitmap);

// Paints the picture over `target` (source-over), its font units mapped by
// `toPixels`, which only scales and moves: averaged over each pixel's area
// in linear light where it shrinks, interpolated smoothly where it grows.
void PaintStrikeBitmap(FT_Face face, const StrikeBitmap& bitmap, const Affine& toPixels, ColorRaster& target);

}  // namespace tolvane
