#include "imaging/PreviewComposer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "export/FileNames.h"

namespace tolvane {
namespace {

// The key colour one lower in its red channel; the stand-in for a chosen
// background that equals the key.
constexpr TColor kKeyStandIn = kTransColor - 1;
constexpr int kBitmapTypeIndex = 1;

// The source index that target index `i` of `count` copies: the centre of
// target cell i mapped into the source, rounded down.
int SampleIndex(int i, int count, int sourceCount) {
  return int((std::int64_t(2 * i + 1) * sourceCount) / (2 * std::int64_t(count)));
}

// Copies the ink box of `canvas` unscaled into a square of the background
// colour, centred.
Bitmap24 CropToCenteredSquare(const Bitmap24& canvas, const GlyphBounds& ink, TColor background) {
  const CenteredSquare square = CenterInk(ink);
  Bitmap24 result(square.side, square.side);
  result.fill(background);
  const std::size_t rowBytes = std::size_t(ink.width()) * Bitmap24::kBytesPerPixel;
  for (int y = 0; y < ink.height(); ++y) {
    const std::uint8_t* from = canvas.row(ink.Top + y) + ink.Left * Bitmap24::kBytesPerPixel;
    std::uint8_t* to = result.row(square.y0 + y) + square.x0 * Bitmap24::kBytesPerPixel;
    std::memcpy(to, from, rowBytes);
  }
  return result;
}

}  // namespace

TColor ResolveBackground(const PreviewOptions& options) {
  if (options.transparent && options.fileTypeIndex != kBitmapTypeIndex) return kTransColor;
  return options.chosenBackground == kTransColor ? kKeyStandIn : options.chosenBackground;
}

CenteredSquare CenterInk(const GlyphBounds& ink) {
  const int w = ink.width();
  const int h = ink.height();
  const int side = std::max(w, h);
  return CenteredSquare{side, (side - w) / 2, (side - h) / 2};
}

void SampleInto(const Bitmap24& source, Bitmap24& target) {
  std::vector<int> columns(target.width());
  for (int x = 0; x < target.width(); ++x) columns[x] = SampleIndex(x, target.width(), source.width());
  for (int y = 0; y < target.height(); ++y) {
    const std::uint8_t* from = source.row(SampleIndex(y, target.height(), source.height()));
    std::uint8_t* to = target.row(y);
    for (int x = 0; x < target.width(); ++x)
      std::memcpy(to + x * Bitmap24::kBytesPerPixel, from + columns[x] * Bitmap24::kBytesPerPixel,
                  Bitmap24::kBytesPerPixel);
  }
}

Preview ComposePreview(const PreviewOptions& options) {
  Preview preview;
  const std::string stem = FileStem(options.character);
  const std::string extension = LabelExtension(options.fileTypeIndex);
  for (std::size_t i = 0; i < kIconSizes.size(); ++i)
    preview.labels[i] = SizedName(stem, kIconSizes[i], extension);

  const TColor background = ResolveBackground(options);
  Bitmap24 canvas(kCanvasSide, kCanvasSide);
  GlyphBounds ink;
  RenderGlyph(canvas, options.character, ink, options.glyphColor, background, options.bold);

  Bitmap24 square;
  if (options.center) square = CropToCenteredSquare(canvas, ink, background);
  const Bitmap24& source = options.center ? square : canvas;
  for (std::size_t i = 0; i < kIconSizes.size(); ++i) {
    preview.images[i] = Bitmap24(kIconSizes[i], kIconSizes[i]);
    SampleInto(source, preview.images[i]);
  }
  return preview;
}

}  // namespace tolvane
