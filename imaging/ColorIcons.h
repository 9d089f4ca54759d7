#pragma once
#include <optional>
#include <span>
#include <vector>

#include "imaging/Bitmap.h"
#include "imaging/Color.h"
#include "imaging/ColorRaster.h"

namespace tolvane {

class FontLibrary;
struct ColorGlyph;
struct PreviewOptions;

// The colour picture `options` asks for (ColorChoice), or null where its
// symbol is drawn in the glyph colour.
const ColorGlyph* ColorGlyphFor(FontLibrary& fonts, const PreviewOptions& options);

// A colour symbol's pictures, one a size.
struct ColorPictures {
  std::vector<ColorRaster> images;
};

// Where the picture's font units land on a `side` square (y down) for the
// layout DrawColorPictures describes; none for a picture without ink.
std::optional<Affine> ColorPictureLayout(const ColorGlyph& glyph, bool center, int marginPercent, int side);

// The side at which the picture of a `side` square is drawn at its bitmap
// strike's own scale: `side` for a picture drawn from outlines, and where the
// strike is larger.
int NativeSide(const ColorGlyph& glyph, bool center, int marginPercent, int side);

// The height of the bitmap strike a `side` icon of the picture is enlarged
// from; 0 where it is drawn at or below the strike's scale, or from outlines.
int EnlargedFromStrike(const ColorGlyph& glyph, bool center, int marginPercent, int side);

// The picture on a square of each of `sizes`: centred, its ink filling the
// square inside the margin (a share of the side); or, uncentred, its em box
// filling it, the layout's advance centred across. Picture parts that would
// leave the square shrink it about the centre. `foreground` colours the
// parts a font leaves to the text colour.
ColorPictures DrawColorPictures(const ColorGlyph& glyph, bool center, int marginPercent, std::span<const int> sizes,
                                TColor foreground);

// The 24-bit icon of a picture: over `background`, or, on the transparency
// key, in its own colours with its coverage as `alpha`. An opaque pixel that
// comes out as the key is moved off it, as opaque backgrounds are.
Bitmap24 PaintColorPicture(const ColorRaster& picture, TColor background, std::vector<std::uint8_t>* alpha);

}  // namespace tolvane
