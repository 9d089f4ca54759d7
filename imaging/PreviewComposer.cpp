#include "imaging/PreviewComposer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "export/FileNames.h"

namespace tolvane {
namespace {

constexpr int kBitmapTypeIndex = 1;

// The sampling positions. The classic stretch, source index = i * side div N
// for target index i of N, reads the first row and column and, for even N,
// the centre ones, where the strokes of a centred glyph lie. Every position
// may be moved on by the same `shift` source pixels; shifts below one sampling
// step (side / N) keep the positions inside the source.
int SampleIndex(int i, int count, int sourceCount, int shift) {
  return int((std::int64_t(i) * sourceCount) / count) + shift;
}

int ShiftLimit(int count, int sourceCount) {
  return std::max(0, (sourceCount + count - 1) / count - 1);
}

// A row of `width` pixels of `color`, to compare whole rows against.
std::vector<std::uint8_t> UniformRow(int width, TColor color) {
  Bitmap24 row(width, 1);
  row.fill(color);
  return std::vector<std::uint8_t>(row.row(0), row.row(0) + row.stride());
}

bool AllOf(const Bitmap24& image, TColor color) {
  const std::vector<std::uint8_t> plain = UniformRow(image.width(), color);
  for (int y = 0; y < image.height(); ++y)
    if (std::memcmp(image.row(y), plain.data(), image.stride()) != 0) return false;
  return true;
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

void SampleInto(const Bitmap24& source, Bitmap24& target, int shift) {
  std::vector<int> columns(target.width());
  for (int x = 0; x < target.width(); ++x)
    columns[x] = SampleIndex(x, target.width(), source.width(), shift);
  for (int y = 0; y < target.height(); ++y) {
    const std::uint8_t* from = source.row(SampleIndex(y, target.height(), source.height(), shift));
    std::uint8_t* to = target.row(y);
    for (int x = 0; x < target.width(); ++x)
      std::memcpy(to + x * Bitmap24::kBytesPerPixel, from + columns[x] * Bitmap24::kBytesPerPixel,
                  Bitmap24::kBytesPerPixel);
  }
}

void ScaleInto(const Bitmap24& source, Bitmap24& target, TColor background) {
  SampleInto(source, target, 0);
  if (!AllOf(target, background) || AllOf(source, background)) return;
  // The classic positions stepped over every stroke of a glyph that has ink
  // (a hairline thinner than the sampling step): move them on together until
  // they meet it, so no icon of a drawn character comes out empty.
  const int limit = ShiftLimit(target.width(), source.width());
  for (int shift = 1; shift <= limit; ++shift) {
    SampleInto(source, target, shift);
    if (!AllOf(target, background)) return;
  }
}

std::array<Bitmap24, 3> ScalePreviews(const Bitmap24& canvas, const GlyphBounds& ink, TColor background,
                                      bool center) {
  Bitmap24 square;
  if (center) square = CropToCenteredSquare(canvas, ink, background);
  const Bitmap24& source = center ? square : canvas;
  std::array<Bitmap24, 3> images;
  for (std::size_t i = 0; i < kIconSizes.size(); ++i) {
    images[i] = Bitmap24(kIconSizes[i], kIconSizes[i]);
    ScaleInto(source, images[i], background);
  }
  return images;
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
  preview.images = ScalePreviews(canvas, ink, background, options.center);
  return preview;
}

}  // namespace tolvane
