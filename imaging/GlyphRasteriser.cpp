#include "imaging/GlyphRasteriser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "imaging/Failure.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphOutline.h"
#include "imaging/OutlineColumns.h"
#include "imaging/PlacedGlyph.h"
#include "imaging/SyntheticBold.h"

namespace tolvane {
namespace {

constexpr double kBoldHeightFactor = 0.95;
int RoundedPixels(FT_Pos value26_6) { return int((value26_6 + 32) >> 6); }

// The outline's exact ink box in canvas coordinates (y down, 26.6 pixels) for
// a pen at the canvas's left edge on `baseline`.
InkExtent CanvasInk(FT_Outline& outline, int baseline) {
  FT_BBox box;
  FT_Outline_Get_BBox(&outline, &box);
  const FT_Pos base = FT_Pos(baseline) * kSubpixels;
  return InkExtent{box.xMin, base - box.yMax, box.xMax, base - box.yMin};
}

void ScaleAboutCentre(FT_Outline& outline, const InkExtent& ink, FT_Fixed scale, int baseline) {
  const FT_Pos cx = FT_Pos((ink.left + ink.right) / 2);
  const FT_Pos cy = FT_Pos(baseline) * kSubpixels - FT_Pos((ink.top + ink.bottom) / 2);  // y up
  const FT_Matrix matrix{scale, 0, 0, scale};
  FT_Outline_Translate(&outline, -cx, -cy);
  FT_Outline_Transform(&outline, &matrix);
  FT_Outline_Translate(&outline, cx, cy);
}

// Copies the part of FreeType's coverage bitmap that lies on the canvas, its
// top-left at canvas (left, top).
void TakeCoverage(PlacedGlyph& placed, const FT_Bitmap& bitmap, int left, int top) {
  const int side = placed.side();
  const int x0 = std::max(0, left), y0 = std::max(0, top);
  const int x1 = std::min(side, left + int(bitmap.width)), y1 = std::min(side, top + int(bitmap.rows));
  if (x0 >= x1 || y0 >= y1) return;
  std::vector<std::uint8_t> coverage(std::size_t(x1 - x0) * (y1 - y0));
  for (int y = y0; y < y1; ++y)
    std::memcpy(coverage.data() + std::size_t(y - y0) * (x1 - x0),
                bitmap.buffer + std::ptrdiff_t(y - top) * bitmap.pitch + (x0 - left), std::size_t(x1 - x0));
  placed.SetCoverage(x0, y0, x1 - x0, y1 - y0, std::move(coverage));
}

// A text's joined outline has no glyph slot to render in: it is drawn
// straight into a canvas-sized coverage, its baseline where the canvas's is.
void DrawRun(const ResolvedGlyph& glyph, PlacedGlyph& placed, int baseline) {
  const int side = placed.side();
  FT_Outline& outline = glyph.run->Outline();
  std::vector<std::uint8_t> coverage(std::size_t(side) * side, 0);
  const FT_Pos up = FT_Pos(side - baseline) * kSubpixels;
  FT_Outline_Translate(&outline, 0, up);
  const FT_Error error = DrawOutlineInColumns(glyph.face->glyph->library, outline, side, side, coverage);
  FT_Outline_Translate(&outline, 0, -up);
  if (error != 0) throw Failure(FailureKind::kGlyphDraw);
  placed.SetCoverage(0, 0, side, side, std::move(coverage));
}

void DrawCharacter(FontLibrary& fonts, PlacedGlyph& placed, char32_t character, int pixelHeight, bool bold) {
  const ResolvedGlyph& glyph = fonts.resolve(character, bold);
  if (glyph.source == GlyphSource::kBlank) return;
  const CanvasPlacement placement = PlaceOnCanvas(fonts, glyph, placed.side(), pixelHeight);
  if (glyph.run) return DrawRun(glyph, placed, placement.baseline);
  FT_GlyphSlot slot = glyph.face->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    throw Failure(FailureKind::kGlyphDraw);
  TakeCoverage(placed, slot->bitmap, slot->bitmap_left, placement.baseline - slot->bitmap_top);
}

// The top of a face's em box above its baseline, as a share of the em: from
// the typographic ascender and descender (OS/2), else the face's ascender and
// descender, taken in proportion so that the box is one em tall wherever the
// two metrics span more or less than an em.
double EmTopShare(FT_Face face) {
  double ascender = face->ascender, descender = -double(face->descender);
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF && os2->sTypoAscender > 0 && os2->sTypoDescender <= 0) {
    ascender = os2->sTypoAscender;
    descender = -double(os2->sTypoDescender);
  }
  return ascender + descender > 0 ? ascender / (ascender + descender) : 1.0;
}

// Every face's baseline is put where its em box sits where the primary face's
// does, the primary face's baseline lying at its ascender from the canvas's
// top. Each face's own ascender would put a face whose line is taller than
// its em (Noto Sans Symbols, Noto Sans CJK JP, Noto Sans Math) low on the
// canvas, and the move to fit would leave its glyphs on the bottom edge.
int EmBoxBaseline(FontLibrary& fonts, FT_Face face, int pixelHeight) {
  FT_Face primary = fonts.primaryFace();
  FT_Set_Pixel_Sizes(primary, 0, FT_UInt(pixelHeight));
  const int primaryBaseline = RoundedPixels(primary->size->metrics.ascender);
  if (face == primary) return primaryBaseline;
  const double emTop = primaryBaseline - EmTopShare(primary) * pixelHeight;
  return int(std::lround(emTop + EmTopShare(face) * pixelHeight));
}

}  // namespace

FT_Outline& LoadOutline(const ResolvedGlyph& glyph, FT_Int32 loadFlags) {
  if (glyph.run) {
    if (!glyph.run->Load(loadFlags)) throw Failure(FailureKind::kGlyphLoad);
    return glyph.run->Outline();
  }
  FT_Face face = glyph.face;
  if (FT_Load_Glyph(face, glyph.glyphIndex, FT_LOAD_NO_BITMAP | loadFlags) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    throw Failure(FailureKind::kGlyphLoad);
  if (glyph.emboldenShare != 0) EmboldenEvenly(face, glyph.emboldenShare);
  return face->glyph->outline;
}

void SetGlyphPixelSize(const ResolvedGlyph& glyph, int pixels) {
  if (glyph.run) return glyph.run->SetPixelSize(pixels);
  FT_Set_Pixel_Sizes(glyph.face, 0, FT_UInt(pixels));
}

void SetGlyphCharSize(const ResolvedGlyph& glyph, FT_F26Dot6 height) {
  if (glyph.run) return glyph.run->SetCharSize(height);
  FT_Set_Char_Size(glyph.face, 0, height, 72, 72);
}

CanvasPlacement PlaceOnCanvas(FontLibrary& fonts, const ResolvedGlyph& glyph, int side, int pixelHeight) {
  CanvasPlacement placement;
  placement.baseline = EmBoxBaseline(fonts, glyph.face, pixelHeight);
  SetGlyphPixelSize(glyph, pixelHeight);
  // Ink the cell would put off the canvas is brought back: scaled down when it
  // is larger than the canvas, then moved the least distance.
  FT_Outline& outline = LoadOutline(glyph, FT_LOAD_NO_HINTING);
  InkExtent ink = CanvasInk(outline, placement.baseline);
  if (const std::int64_t scale = ScaleToFit(ink, side); scale != kUnitScale) {
    placement.scale = scale;
    placement.centreX = (ink.left + ink.right) / 2;
    placement.centreY = std::int64_t(placement.baseline) * kSubpixels - (ink.top + ink.bottom) / 2;
    ScaleAboutCentre(outline, ink, FT_Fixed(scale), placement.baseline);
    ink = CanvasInk(outline, placement.baseline);
  }
  placement.move = MoveInside(ink, side);
  FT_Outline_Translate(&outline, FT_Pos(placement.move.dx), -FT_Pos(placement.move.dy));
  placement.ink = InkExtent{ink.left + placement.move.dx, ink.top + placement.move.dy,
                            ink.right + placement.move.dx, ink.bottom + placement.move.dy};
  return placement;
}

std::int64_t ScaleToFit(const InkExtent& ink, int side) {
  const std::int64_t limit = std::int64_t(side) * kSubpixels;
  const std::int64_t extent = std::max(ink.right - ink.left, ink.bottom - ink.top);
  if (extent <= limit) return kUnitScale;
  // A 64th of a pixel short of the canvas, so that rounding in the transform
  // cannot leave the scaled ink a hair too large.
  return ((limit - 1) * kUnitScale) / extent;
}

InkMove MoveInside(const InkExtent& ink, int side) {
  const std::int64_t limit = std::int64_t(side) * kSubpixels;
  auto along = [limit](std::int64_t low, std::int64_t high) -> std::int64_t {
    auto wholePixels = [](std::int64_t distance) {
      return (distance + kSubpixels - 1) / kSubpixels * kSubpixels;
    };
    if (low < 0) {
      const std::int64_t whole = wholePixels(-low);
      return high + whole <= limit ? whole : -low;
    }
    if (high > limit) {
      const std::int64_t whole = -wholePixels(high - limit);
      return low + whole >= 0 ? whole : limit - high;
    }
    return 0;
  };
  return InkMove{along(ink.left, ink.right), along(ink.top, ink.bottom)};
}

int GlyphPixelHeight(int side, bool bold) {
  return bold ? int(side * kBoldHeightFactor) : side;
}

PlacedGlyph PlaceGlyph(FontLibrary& fonts, char32_t character, int side, TColor foreground, TColor background, bool bold) {
  PlacedGlyph placed(side, foreground, background);
  DrawCharacter(fonts, placed, character, GlyphPixelHeight(side, bold), bold);
  return placed;
}

}  // namespace tolvane
