#include "imaging/GlyphRasteriser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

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

void DrawCharacter(Bitmap24& canvas, char16_t character, int pixelHeight, bool bold,
                   TColor foreground, TColor background) {
  FontLibrary& fonts = FontLibrary::instance();
  const ResolvedGlyph& glyph = fonts.resolve(character, bold);
  if (glyph.source == GlyphSource::kBlank) return;

  // One baseline for the text line: the primary face's ascender at this size.
  FT_Face primary = fonts.primaryFace(bold);
  FT_Set_Pixel_Sizes(primary, 0, FT_UInt(pixelHeight));
  const int baseline = RoundedPixels(primary->size->metrics.ascender);

  FT_Face face = glyph.face;
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight));
  if (FT_Load_Glyph(face, glyph.glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
    throw std::runtime_error("the glyph could not be loaded");
  if (glyph.embolden) FT_GlyphSlot_Embolden(face->glyph);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    throw std::runtime_error("the glyph could not be rendered");

  const FT_GlyphSlot slot = face->glyph;
  BlendCoverage(canvas, slot->bitmap, slot->bitmap_left, baseline - slot->bitmap_top, foreground,
                background);
}

}  // namespace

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
