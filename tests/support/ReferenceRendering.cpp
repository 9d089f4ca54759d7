/*
 * Paints a glyph onto a bitmap, finds its ink by comparing pixels with the background, and turns
 * the canvas into square icons. RenderGlyph paints first and then scans, so the box describes the
 * pixels actually drawn. ScaleCanvas takes that canvas and box, builds one square source and
 * samples it afresh for each size, so no icon is derived from another. The background colour must
 * be the same throughout, since it alone decides what counts as ink.
 */
#include "tests/support/ReferenceRendering.h"

#include "tests/support/TestFonts.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "imaging/GlyphRasteriser.h"
#include "imaging/PointSampling.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {
namespace {

// The first pixel of `image`, in row order, that is not `color`.
std::optional<std::pair<int, int>> FirstOther(const Bitmap24& image, TColor color) {
  Bitmap24 plain(image.width(), 1);
  plain.fill(color);
  for (int y = 0; y < image.height(); ++y) {
    if (std::memcmp(image.row(y), plain.row(0), image.stride()) == 0) continue;
    // No end condition is needed, because the row is already known to differ from the plain one.
    // This relies on any padding bytes within the stride being equal in both bitmaps.
    for (int x = 0;; ++x)
      if (image.pixel(x, y) != color) return std::pair{x, y};
  }
  return std::nullopt;
}

// Copies `content` into the middle of a square of `side` pixels of `background`;
// the odd pixel of the border goes to the right or the bottom.
Bitmap24 PlaceInSquare(const Bitmap24& content, int left, int top, int width, int height, int side, int x0, int y0,
                       TColor background) {
  // The copy below is unchecked: the rectangle must lie inside `content`, and x0 + width and y0 +
  // height must not exceed `side`.
  Bitmap24 result(side, side);
  result.fill(background);
  const std::size_t rowBytes = std::size_t(width) * Bitmap24::kBytesPerPixel;
  for (int y = 0; y < height; ++y)
    std::memcpy(result.row(y0 + y) + x0 * Bitmap24::kBytesPerPixel,
                content.row(top + y) + left * Bitmap24::kBytesPerPixel, rowBytes);
  return result;
}

}  // namespace

GlyphBounds ScanInk(const Bitmap24& canvas, TColor background) {
  const int side = canvas.width();
  Bitmap24 backgroundRow(side, 1);
  backgroundRow.fill(background);
  const std::uint8_t* plain = backgroundRow.row(0);

  // The limits start inverted, so the first row with ink sets all four. On an 8 by 8 canvas
  // without ink they stay at 7 and 0, which the checks after the loop recognise and replace with 0
  // and 7.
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
  PlaceGlyph(InstalledFonts(), character, canvas.width(), foreground, background, bold).PaintOnto(canvas);
  bounds = ScanInk(canvas, background);
}

void SampleInto(const Bitmap24& source, Bitmap24& target, int shift) {
  const std::uint8_t none[3] = {};
  sampling::SampleSquare([&](int x, int y) { return source.row(y) + x * Bitmap24::kBytesPerPixel; }, source.width(), target,
               {shift, shift}, none);
}

void ScaleInto(const Bitmap24& source, Bitmap24& target, TColor background) {
  // The search for ink is passed as a callable, so it costs nothing unless ScaleSquare asks for
  // it.
  sampling::ScaleSquare([&](int x, int y) { return source.row(y) + x * Bitmap24::kBytesPerPixel; }, source.width(),
              [&] { return FirstOther(source, background); }, target, background);
}

std::vector<Bitmap24> ScaleCanvas(const Bitmap24& canvas, const GlyphBounds& ink, TColor background, bool center,
                                  std::span<const int> sizes, int marginPercent) {
  Bitmap24 content = canvas;
  if (center) {
    const CenteredSquare square = CenterInk(ink);
    content = PlaceInSquare(canvas, ink.Left, ink.Top, ink.width(), ink.height(), square.side, square.x0,
                            square.y0, background);
  }
  // Only the width is measured, so an uncentred canvas must already be square.
  const int side = PaddedSide(content.width(), marginPercent);
  // Integer division rounds down: content of 101 in a side of 110 gets 4 pixels before it and 5
  // after.
  const int offset = (side - content.width()) / 2;
  const Bitmap24 source =
      side == content.width()
          ? content
          : PlaceInSquare(content, 0, 0, content.width(), content.height(), side, offset, offset, background);
  std::vector<Bitmap24> images;
  for (int size : sizes) {
    images.emplace_back(size, size);
    ScaleInto(source, images.back(), background);
  }
  return images;
}

}  // namespace tolvane
