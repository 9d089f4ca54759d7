/*
 * Picks, decodes and places the colour bitmaps a FreeType face stores at fixed pixel sizes.
 * LoadStrikeBitmap chooses a strike, has FreeType decode the glyph and copies out the inked part;
 * StrikeBounds and PaintStrikeBitmap then turn strike pixels into font units by UnitsPerEm / ppem,
 * so both need the face the bitmap came from. HasColorBitmap and LoadStrikeBitmap select a size on
 * the FT_Face and overwrite its glyph slot, so a caller must not count on either surviving these
 * calls.
 */
#include "imaging/BitmapColorGlyph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include "imaging/ColorResample.h"
#include "imaging/Failure.h"

namespace tolvane {
namespace {

double StrikePpem(FT_Face face, int strike) {
  const FT_Bitmap_Size& size = face->available_sizes[strike];
  // y_ppem is 26.6 fixed point, so 6976 means 109 pixels per em; a strike that leaves it at zero
  // is measured by its height.
  return size.y_ppem > 0 ? size.y_ppem / 64.0 : double(size.height);
}

// The smallest strike of at least `pixelsPerEm`, else the largest.
int ChooseStrike(FT_Face face, double pixelsPerEm) {
  // With strikes of 20, 40 and 109, a request for 32 gives 40, 1e9 gives 109 and 0 gives 20. A
  // face without strikes yields index 0, which FT_Select_Size refuses.
  int best = -1;
  int largest = 0;
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    const double ppem = StrikePpem(face, i);
    if (ppem > StrikePpem(face, largest)) largest = i;
    if (ppem >= pixelsPerEm && (best < 0 || ppem < StrikePpem(face, best))) best = i;
  }
  return best >= 0 ? best : largest;
}

std::string FamilyOf(FT_Face face) { return face->family_name ? face->family_name : ""; }

}  // namespace

double UnitsPerEm(FT_Face face) {
  if (face->units_per_EM > 0) return face->units_per_EM;
  // The head table answers where units_per_EM is zero; 16 is the least the format allows, so
  // anything smaller falls back to 1000.
  const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  return head && head->Units_Per_EM >= 16 ? head->Units_Per_EM : 1000;
}

double EmTopShare(FT_Face face) {
  // Descenders below the baseline are negative, so the sign is turned to make the sum the full
  // height: 950 and -250 give 950 / 1200, about 0.79.
  double ascender = face->ascender, descender = -double(face->descender);
  if (ascender + descender <= 0)
    if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
      ascender = hhea->Ascender;
      descender = -double(hhea->Descender);
    }
  return ascender + descender > 0 && ascender >= 0 ? ascender / (ascender + descender) : 0.8;
}

int LargestStrikeHeight(FT_Face face) {
  return face->num_fixed_sizes > 0 ? face->available_sizes[ChooseStrike(face, 1e9)].height : 0;
}

bool HasColorBitmap(FT_Face face, FT_UInt glyph) {
  if (!FT_HAS_COLOR(face) || !FT_HAS_FIXED_SIZES(face) || glyph == 0) return false;
  if (FT_Select_Size(face, ChooseStrike(face, 0)) != 0) return false;
  return FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) == 0 && face->glyph->format == FT_GLYPH_FORMAT_BITMAP &&
         face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA && face->glyph->bitmap.width > 0;
}

long ColorGlyphAdvance(FT_Face face, FT_UInt glyph) {
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return long(UnitsPerEm(face));
  return long(advance);
}

StrikeBitmap LoadStrikeBitmap(FT_Face face, FT_UInt glyph, double pixelsPerEm) {
  const int strike = ChooseStrike(face, pixelsPerEm);
  if (FT_Select_Size(face, strike) != 0 || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0)
    throw Failure(FailureKind::kColorGlyph, FamilyOf(face));
  const FT_GlyphSlot slot = face->glyph;
  // This refers to memory of the face's slot, which the next load replaces, so the pixels are
  // copied out before returning.
  const FT_Bitmap& bitmap = slot->bitmap;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP || bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || !bitmap.buffer)
    throw Failure(FailureKind::kColorGlyph, FamilyOf(face));
  StrikeBitmap picture;
  picture.width = int(bitmap.width);
  picture.height = int(bitmap.rows);
  picture.left = slot->bitmap_left;
  picture.top = slot->bitmap_top;
  picture.ppem = StrikePpem(face, strike);
  // Cut to the pixels with ink: strikes leave clear rows and columns around
  // the picture, which would take room from it in a centred icon.
  int x0 = picture.width, y0 = picture.height, x1 = -1, y1 = -1;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (bitmap.buffer[std::ptrdiff_t(y) * bitmap.pitch + x * 4 + 3] != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  // x1 still at -1 means no pixel had ink: the picture has zero size and no bytes, but keeps its
  // ppem, by which StrikeBounds and PaintStrikeBitmap divide.
  if (x1 < 0) return StrikeBitmap{0, 0, picture.left, picture.top, picture.ppem, {}};
  picture.width = x1 - x0 + 1;
  picture.height = y1 - y0 + 1;
  // Rows count downward while top counts upward from the baseline: cutting 10 columns and 5 rows
  // turns left 4, top 101 into 14 and 96.
  picture.left += x0;
  picture.top -= y0;
  picture.bgra.resize(std::size_t(picture.width) * picture.height * 4);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(picture.bgra.data() + std::size_t(y) * picture.width * 4,
                bitmap.buffer + std::ptrdiff_t(y + y0) * bitmap.pitch + x0 * 4, std::size_t(picture.width) * 4);
  return picture;
}

FontBox StrikeBounds(FT_Face face, const StrikeBitmap& bitmap) {
  const double units = UnitsPerEm(face) / bitmap.ppem;
  return FontBox{bitmap.left * units, (bitmap.top - bitmap.height) * units, (bitmap.left + bitmap.width) * units,
                 bitmap.top * units};
}

void PaintStrikeBitmap(FT_Face face, const StrikeBitmap& bitmap, const Affine& toPixels, ColorRaster& target) {
  // Strike pixel (u, v) from the top-left lies at font units
  // ((left + u) * units, (top - v) * units).
  const double units = UnitsPerEm(face) / bitmap.ppem;
  ImagePlacement placement;
  placement.scaleX = toPixels.xx * units;
  // Bitmap rows run down and font y runs up, hence the minus: with yy = -0.05 and 16 units a
  // pixel, scaleY is 0.8.
  placement.scaleY = -toPixels.yy * units;
  placement.offsetX = toPixels.xx * bitmap.left * units + toPixels.dx;
  placement.offsetY = toPixels.yy * bitmap.top * units + toPixels.dy;
  PaintResampled(bitmap.bgra, bitmap.width, bitmap.height, placement, target);
}

}  // namespace tolvane
