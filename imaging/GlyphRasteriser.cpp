#include "imaging/GlyphRasteriser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include "imaging/FontLibrary.h"

namespace tolvane {
namespace {

constexpr double kBoldHeightFactor = 0.95;
constexpr int kCoverageMax = 255;

// One channel of `background` moved toward `foreground` by coverage/255, rounded.
std::uint8_t Blend(std::uint8_t background, std::uint8_t foreground, int coverage) {
  const int delta = (int(foreground) - int(background)) * coverage;
  const int rounded = delta >= 0 ? (delta + kCoverageMax / 2) / kCoverageMax
                                 : -((-delta + kCoverageMax / 2) / kCoverageMax);
  return std::uint8_t(background + rounded);
}

// Every blend of the two colours, by coverage, so the per-pixel work is three
// table look-ups rather than three divisions.
struct BlendTable {
  std::array<std::array<std::uint8_t, 3>, kCoverageMax + 1> bgr;

  BlendTable(TColor foreground, TColor background) {
    const std::uint8_t fore[3] = {BlueOf(foreground), GreenOf(foreground), RedOf(foreground)};
    const std::uint8_t back[3] = {BlueOf(background), GreenOf(background), RedOf(background)};
    for (int c = 0; c <= kCoverageMax; ++c)
      for (int channel = 0; channel < 3; ++channel) bgr[c][channel] = Blend(back[channel], fore[channel], c);
    // An edge blend that lands exactly on the transparency key would be a hole
    // in a written file. Over an opaque background it takes the key's stand-in,
    // as an opaque background equal to the key does; only the glyph colour
    // itself, at full coverage, may be the key.
    if (background == kTransColor) return;
    for (int c = 1; c < kCoverageMax; ++c)
      if (MakeColor(bgr[c][2], bgr[c][1], bgr[c][0]) == kTransColor)
        bgr[c] = {BlueOf(kKeyStandIn), GreenOf(kKeyStandIn), RedOf(kKeyStandIn)};
  }
};

// Copies the coverage bitmap onto the canvas with its top-left at (left, top),
// clipped to the canvas; coverage 0 leaves the background untouched.
void BlendCoverage(Bitmap24& canvas, const FT_Bitmap& coverage, int left, int top,
                   TColor foreground, TColor background) {
  const BlendTable table(foreground, background);
  const int rows = int(coverage.rows);
  const int columns = int(coverage.width);
  for (int y = std::max(0, -top); y < rows && top + y < canvas.height(); ++y) {
    const std::uint8_t* source = coverage.buffer + std::ptrdiff_t(y) * coverage.pitch;
    std::uint8_t* target = canvas.row(top + y);
    for (int x = std::max(0, -left); x < columns && left + x < canvas.width(); ++x) {
      const int c = source[x];
      if (c == 0) continue;
      std::memcpy(target + (left + x) * Bitmap24::kBytesPerPixel, table.bgr[c].data(), 3);
    }
  }
}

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

void DrawCharacter(Bitmap24& canvas, char16_t character, int pixelHeight, bool bold,
                   TColor foreground, TColor background) {
  const ResolvedGlyph& glyph = FontLibrary::instance().resolve(character, bold);
  if (glyph.source == GlyphSource::kBlank) return;

  // Each face sits in its own character cell, the cell's top at the canvas's
  // top, so the baseline lies at that face's own ascender.
  FT_Face face = glyph.face;
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight));
  const int baseline = RoundedPixels(face->size->metrics.ascender);
  if (FT_Load_Glyph(face, glyph.glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    throw std::runtime_error("the glyph could not be loaded");
  if (glyph.embolden) EmboldenEvenly(face);

  // Ink the cell would put off the canvas is brought back: scaled down when it
  // is larger than the canvas, then moved the least distance.
  FT_Outline& outline = face->glyph->outline;
  InkExtent ink = CanvasInk(outline, baseline);
  if (const std::int64_t scale = ScaleToFit(ink, canvas.width()); scale != kUnitScale) {
    ScaleAboutCentre(outline, ink, FT_Fixed(scale), baseline);
    ink = CanvasInk(outline, baseline);
  }
  const InkMove move = MoveInside(ink, canvas.width());
  FT_Outline_Translate(&outline, FT_Pos(move.dx), -FT_Pos(move.dy));

  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    throw std::runtime_error("the glyph could not be rendered");
  const FT_GlyphSlot slot = face->glyph;
  BlendCoverage(canvas, slot->bitmap, slot->bitmap_left, baseline - slot->bitmap_top, foreground,
                background);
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

void RenderGlyph(Bitmap24& canvas, char16_t character, GlyphBounds& bounds, TColor foreground,
                 TColor background, bool bold) {
  canvas.fill(background);
  DrawCharacter(canvas, character, GlyphPixelHeight(canvas.height(), bold), bold, foreground,
                background);
  bounds = ScanInk(canvas, background);
}

}  // namespace tolvane
