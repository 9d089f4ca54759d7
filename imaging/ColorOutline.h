#pragma once
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/ColorRaster.h"

namespace tolvane {

// How much of each pixel of a window of a raster a shape covers, 0..1, rows
// top first. The window's right and bottom edges are exclusive.
struct CoverageMask {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::vector<float> alpha;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  float at(int x, int y) const { return alpha[std::size_t(y - y0) * width() + (x - x0)]; }
  float& at(int x, int y) { return alpha[std::size_t(y - y0) * width() + (x - x0)]; }
};

// The glyph's outline in font units (FreeType's glyph slot holds it until the
// next load), or null where the glyph has none. False where FreeType cannot
// load the glyph.
bool LoadFontUnitOutline(FT_Face face, FT_UInt glyph, const FT_Outline*& outline);

// A box in font units as a four-point outline owned by the caller's arrays.
struct BoxOutline {
  FT_Vector points[4];
  char tags[4];
  short contour = 3;
  FT_Outline outline{};
  explicit BoxOutline(const FontBox& box);
};

// The outline mapped by `toPixels`, antialiased by FreeType into `mask`'s
// window of a raster `rasterHeight` rows high (non-zero or even-odd as the
// outline says). Points mapped to no finite place leave the mask empty.
void RenderCoverage(FT_Library library, const FT_Outline& outline, const Affine& toPixels, int rasterHeight,
                    CoverageMask& mask);

// The outline mapped by `toUser` as SVG path data; empty where a point maps
// to no finite place.
std::string OutlinePathData(const FT_Outline& outline, const Affine& toUser);

// The box the outline's points lie in, in font units.
FontBox OutlineBox(const FT_Outline& outline);

}  // namespace tolvane
