#include "imaging/GlyphRasteriser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include "imaging/Failure.h"
#include "imaging/FontLibrary.h"
#include "imaging/PlacedGlyph.h"

namespace tolvane {
namespace {

constexpr double kBoldHeightFactor = 0.95;
int RoundedPixels(FT_Pos value26_6) { return int((value26_6 + 32) >> 6); }

// Synthetic bold: FreeType's emboldening grows the outline up and to the right
// only; moving it back by half the growth makes it grow evenly on every side,
// so the glyph keeps its place in its cell. The strength is FreeType's own
// (a 24th of the em).
void EmboldenEvenly(FT_Face face) {
  const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
  FT_Outline* outline = &face->glyph->outline;
  FT_Outline_EmboldenXY(outline, strength, strength);
  FT_Outline_Translate(outline, -strength / 2, -strength / 2);
}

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

void DrawCharacter(PlacedGlyph& placed, char16_t character, int pixelHeight, bool bold) {
  const ResolvedGlyph& glyph = FontLibrary::instance().resolve(character, bold);
  if (glyph.source == GlyphSource::kBlank) return;

  // Each face sits in its own character cell, the cell's top at the canvas's
  // top, so the baseline lies at that face's own ascender.
  FT_Face face = glyph.face;
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight));
  const int baseline = RoundedPixels(face->size->metrics.ascender);
  if (FT_Load_Glyph(face, glyph.glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    throw Failure(FailureKind::kGlyphLoad);
  if (glyph.embolden) EmboldenEvenly(face);

  // Ink the cell would put off the canvas is brought back: scaled down when it
  // is larger than the canvas, then moved the least distance.
  FT_Outline& outline = face->glyph->outline;
  InkExtent ink = CanvasInk(outline, baseline);
  if (const std::int64_t scale = ScaleToFit(ink, placed.side()); scale != kUnitScale) {
    ScaleAboutCentre(outline, ink, FT_Fixed(scale), baseline);
    ink = CanvasInk(outline, baseline);
  }
  const InkMove move = MoveInside(ink, placed.side());
  FT_Outline_Translate(&outline, FT_Pos(move.dx), -FT_Pos(move.dy));

  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    throw Failure(FailureKind::kGlyphDraw);
  const FT_GlyphSlot slot = face->glyph;
  TakeCoverage(placed, slot->bitmap, slot->bitmap_left, baseline - slot->bitmap_top);
}

}  // namespace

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

GlyphBounds ScanInk(const Bitmap24& canvas, TColor background) {
  const int side = canvas.width();
  Bitmap24 backgroundRow(side, 1);
  backgroundRow.fill(background);
  const std::uint8_t* plain = backgroundRow.row(0);

  int least = side - 1, leastRow = canvas.height() - 1, greatest = 0, greatestRow = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    const std::uint8_t* row = canvas.row(y);
    if (std::memcmp(row, plain, canvas.stride()) == 0) continue;
    // The row has ink: its first and last differing pixels are all the scan
    // needs from it, found from each end.
    int first = 0;
    while (std::memcmp(row + first * 3, plain, 3) == 0) ++first;
    int last = side - 1;
    while (std::memcmp(row + last * 3, plain, 3) == 0) --last;
    least = std::min(least, first);
    greatest = std::max(greatest, last);
    leastRow = std::min(leastRow, y);
    greatestRow = std::max(greatestRow, y);
  }
  if (least > greatest) {
    least = 0;
    greatest = side - 1;
  }
  if (leastRow > greatestRow) {
    leastRow = 0;
    greatestRow = canvas.height() - 1;
  }
  return GlyphBounds{least, leastRow, greatest, greatestRow};
}

PlacedGlyph PlaceGlyph(char16_t character, int side, TColor foreground, TColor background, bool bold) {
  PlacedGlyph placed(side, foreground, background);
  DrawCharacter(placed, character, GlyphPixelHeight(side, bold), bold);
  return placed;
}

void RenderGlyph(Bitmap24& canvas, char16_t character, GlyphBounds& bounds, TColor foreground,
                 TColor background, bool bold) {
  PlaceGlyph(character, canvas.width(), foreground, background, bold).PaintOnto(canvas);
  bounds = ScanInk(canvas, background);
}

}  // namespace tolvane
