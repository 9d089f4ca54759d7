#pragma once
// An independent measure of whether a glyph reached the canvas whole: FreeType
// draws the same glyph on its own, unclipped, and its coverage is compared
// with what the rasteriser left on a white canvas in black.
#include <algorithm>
#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include "imaging/Bitmap.h"
#include "imaging/FontLibrary.h"
#include "imaging/SyntheticBold.h"

namespace tolvane::testing {

// The glyph's total coverage and the larger side of its exact ink box, in pixels.
struct Reference {
  std::int64_t coverage = 0;
  double extent = 0;
};

inline Reference RenderReference(const ResolvedGlyph& glyph, int pixelHeight) {
  FT_Face face = glyph.face;
  Reference reference;
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight));
  if (FT_Load_Glyph(face, glyph.glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return reference;
  if (glyph.emboldenShare != 0) EmboldenEvenly(face, glyph.emboldenShare);
  FT_BBox box;
  FT_Outline_Get_BBox(&face->glyph->outline, &box);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return reference;
  reference.extent = double(std::max(box.xMax - box.xMin, box.yMax - box.yMin)) / 64.0;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  for (unsigned y = 0; y < bitmap.rows; ++y)
    for (unsigned x = 0; x < bitmap.width; ++x) reference.coverage += bitmap.buffer[y * bitmap.pitch + x];
  return reference;
}

// What share of the glyph's ink a black-on-white canvas holds (each pixel's
// coverage reads back as 255 minus its value). A glyph larger than the canvas
// counts as whole when it is there entirely, scaled just enough to fit.
inline double DrawnShare(const Bitmap24& canvas, const ResolvedGlyph& glyph, int pixelHeight) {
  std::int64_t drawn = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    const std::uint8_t* row = canvas.row(y);
    for (int x = 0; x < canvas.width(); ++x) drawn += 255 - row[x * 3];
  }
  const Reference reference = RenderReference(glyph, pixelHeight);
  const double scale = std::min(1.0, canvas.width() / reference.extent);
  return double(drawn) / (double(reference.coverage) * scale * scale);
}

// Moving a glyph by part of a pixel changes its total coverage a little;
// losing a row of a stroke changes it much more.
inline bool IsWhole(double share) { return share > 0.995 && share < 1.005; }

}  // namespace tolvane::testing
