#include "imaging/SyntheticBold.h"

#include <algorithm>

#include FT_OUTLINE_H

namespace tolvane {
namespace {

// Large enough that a stroke is several pixels wide, small enough to be cheap
// for every character the first time it is drawn bold.
constexpr FT_UInt kMeasurePixels = 96;
// The ink that a family's own bold adds to its regular glyphs, about: DejaVu
// Sans Bold over its regular on arrows and letters.
constexpr double kTargetInkRatio = 1.4;

}  // namespace

void EmboldenEvenly(FT_Face face, FT_Fixed share) {
  const FT_Pos strength = FT_MulFix(FT_MulFix(face->units_per_EM, face->size->metrics.y_scale), share);
  FT_Outline* outline = &face->glyph->outline;
  FT_Outline_EmboldenXY(outline, strength, strength);
  FT_Outline_Translate(outline, -strength / 2, -strength / 2);
}

double GlyphInk(FT_Face face, FT_UInt glyphIndex, FT_Fixed share) {
  FT_Set_Pixel_Sizes(face, 0, kMeasurePixels);
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return 0;
  if (share != 0) EmboldenEvenly(face, share);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return 0;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  double sum = 0;
  for (unsigned y = 0; y < bitmap.rows; ++y)
    for (unsigned x = 0; x < bitmap.width; ++x) sum += bitmap.buffer[std::ptrdiff_t(y) * bitmap.pitch + x];
  return sum / 255.0;
}

// Growing an outline by a small amount adds ink in proportion to its length,
// so one trial growth tells how much growth reaches the target.
FT_Fixed EvenEmboldenShare(FT_Face face, FT_UInt glyphIndex) {
  const double regular = GlyphInk(face, glyphIndex, 0);
  const double grown = GlyphInk(face, glyphIndex, kMostEmboldenShare);
  if (regular <= 0 || grown <= regular) return kMostEmboldenShare;
  const double wanted = regular * (kTargetInkRatio - 1.0) / (grown - regular);
  return std::clamp(FT_Fixed(wanted * double(kMostEmboldenShare)), kLeastEmboldenShare, kMostEmboldenShare);
}

}  // namespace tolvane
