#include "imaging/PreviewComposer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "imaging/GlyphRasteriser.h"
#include "imaging/PlacedGlyph.h"

namespace tolvane {
namespace {

constexpr int kPercent = 100;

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

// The least move along one axis that puts a sampling position on `position`:
// at most one sampling step less one.
int ShiftOnto(int position, int count, int sourceCount) {
  int i = std::min(count - 1, int((std::int64_t(position) * count) / sourceCount) + 1);
  while (i > 0 && SampleIndex(i, count, sourceCount, 0) > position) --i;
  return position - SampleIndex(i, count, sourceCount, 0);
}

struct Shift {
  int x = 0;
  int y = 0;
};

// Samples a square source of `side` pixels, whose pixel (x, y) `fetch` gives
// as blue, green, red bytes, onto the whole of `target`; true when some
// sampled pixel is not `background`.
template <typename Fetch>
bool SampleSquare(const Fetch& fetch, int side, Bitmap24& target, Shift shift, const std::uint8_t* background) {
  const int n = target.width();
  std::vector<int> columns(n), rows(n);
  for (int i = 0; i < n; ++i) {
    columns[i] = SampleIndex(i, n, side, shift.x);
    rows[i] = SampleIndex(i, n, side, shift.y);
  }
  bool inked = false;
  for (int y = 0; y < n; ++y) {
    std::uint8_t* to = target.row(y);
    for (int x = 0; x < n; ++x, to += Bitmap24::kBytesPerPixel) {
      const std::uint8_t* from = fetch(columns[x], rows[y]);
      std::memcpy(to, from, Bitmap24::kBytesPerPixel);
      inked = inked || std::memcmp(from, background, Bitmap24::kBytesPerPixel) != 0;
    }
  }
  return inked;
}

// Point sampling that never leaves a glyph with ink without any: the classic
// positions first; when they step over every stroke (a hairline thinner than
// the sampling step), the positions move on together, one source pixel at a
// time, until they meet one. Where even that misses (a mark much smaller than
// the step, as a wide margin makes it), the source moves under the positions,
// by less than a step across and down, so that its first ink pixel is read.
template <typename Fetch, typename FindFirstInk>
void ScaleSquare(const Fetch& fetch, int side, const FindFirstInk& findFirstInk, Bitmap24& target,
                 TColor background) {
  const std::uint8_t plain[3] = {BlueOf(background), GreenOf(background), RedOf(background)};
  if (SampleSquare(fetch, side, target, {}, plain)) return;
  const std::optional<std::pair<int, int>> firstInk = findFirstInk();
  if (!firstInk) return;
  const int limit = ShiftLimit(target.width(), side);
  for (int shift = 1; shift <= limit; ++shift)
    if (SampleSquare(fetch, side, target, {shift, shift}, plain)) return;
  SampleSquare(fetch, side, target,
               {ShiftOnto(firstInk->first, target.width(), side), ShiftOnto(firstInk->second, target.width(), side)},
               plain);
}

// The first pixel of `image`, in row order, that is not `color`.
std::optional<std::pair<int, int>> FirstOther(const Bitmap24& image, TColor color) {
  Bitmap24 plain(image.width(), 1);
  plain.fill(color);
  for (int y = 0; y < image.height(); ++y) {
    if (std::memcmp(image.row(y), plain.row(0), image.stride()) == 0) continue;
    for (int x = 0;; ++x)
      if (image.pixel(x, y) != color) return std::pair{x, y};
  }
  return std::nullopt;
}

// Copies `content` into the middle of a square of `side` pixels of `background`;
// the odd pixel of the border goes to the right or the bottom.
Bitmap24 PlaceInSquare(const Bitmap24& content, int left, int top, int width, int height, int side, int x0, int y0,
                       TColor background) {
  Bitmap24 result(side, side);
  result.fill(background);
  const std::size_t rowBytes = std::size_t(width) * Bitmap24::kBytesPerPixel;
  for (int y = 0; y < height; ++y)
    std::memcpy(result.row(y0 + y) + x0 * Bitmap24::kBytesPerPixel,
                content.row(top + y) + left * Bitmap24::kBytesPerPixel, rowBytes);
  return result;
}

// The square the icons are sampled from, as a view onto the placed glyph:
// its pixel (x, y) is the canvas pixel (x + dx, y + dy) inside `clip`, and the
// background outside it.
struct SourceSquare {
  int side = 0;
  int dx = 0;
  int dy = 0;
  GlyphBounds clip;
};

SourceSquare SquareFor(const PlacedGlyph& glyph, bool center, int marginPercent) {
  if (!center) {
    const int side = PaddedSide(glyph.side(), marginPercent);
    const int offset = (side - glyph.side()) / 2;
    return SourceSquare{side, -offset, -offset, GlyphBounds{0, 0, glyph.side() - 1, glyph.side() - 1}};
  }
  const GlyphBounds& ink = glyph.Ink();
  const CenteredSquare square = CenterInk(ink);
  const int side = PaddedSide(square.side, marginPercent);
  const int offset = (side - square.side) / 2;
  return SourceSquare{side, ink.Left - square.x0 - offset, ink.Top - square.y0 - offset, ink};
}

// The view's pixels, and where its first ink pixel lies, for ScaleSquare.
void ScaleView(const PlacedGlyph& glyph, const SourceSquare& source, Bitmap24& target) {
  const std::uint8_t background[3] = {BlueOf(glyph.background()), GreenOf(glyph.background()),
                                      RedOf(glyph.background())};
  auto fetch = [&](int x, int y) -> const std::uint8_t* {
    const int cx = x + source.dx, cy = y + source.dy;
    const bool inside = cx >= source.clip.Left && cx <= source.clip.Right && cy >= source.clip.Top &&
                        cy <= source.clip.Bottom;
    return inside ? glyph.Pixel(cx, cy) : background;
  };
  auto firstInk = [&]() -> std::optional<std::pair<int, int>> {
    if (!glyph.HasInk()) return std::nullopt;
    return std::pair{glyph.FirstInkX() - source.dx, glyph.Ink().Top - source.dy};
  };
  ScaleSquare(fetch, source.side, firstInk, target, glyph.background());
}

}  // namespace

TColor ResolveBackground(const PreviewOptions& options) {
  if (options.transparent) return kTransColor;
  return options.chosenBackground == kTransColor ? kKeyStandIn : options.chosenBackground;
}

CenteredSquare CenterInk(const GlyphBounds& ink) {
  const int w = ink.width();
  const int h = ink.height();
  const int side = std::max(w, h);
  return CenteredSquare{side, (side - w) / 2, (side - h) / 2};
}

int PaddedSide(int content, int marginPercent) {
  const int margin = std::clamp(marginPercent, 0, kMaxMarginPercent);
  const int share = kPercent - 2 * margin;
  return int((std::int64_t(content) * kPercent + share - 1) / share);
}

void SampleInto(const Bitmap24& source, Bitmap24& target, int shift) {
  const std::uint8_t none[3] = {};
  SampleSquare([&](int x, int y) { return source.row(y) + x * Bitmap24::kBytesPerPixel; }, source.width(), target,
               {shift, shift}, none);
}

void ScaleInto(const Bitmap24& source, Bitmap24& target, TColor background) {
  ScaleSquare([&](int x, int y) { return source.row(y) + x * Bitmap24::kBytesPerPixel; }, source.width(),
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
  const int side = PaddedSide(content.width(), marginPercent);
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

std::vector<Bitmap24> ComposeIcons(const PreviewOptions& options, std::span<const int> sizes) {
  const TColor background = ResolveBackground(options);
  const PlacedGlyph glyph = PlaceGlyph(options.character, kCanvasSide, options.glyphColor, background, options.bold);
  const SourceSquare source = SquareFor(glyph, options.center, options.marginPercent);
  std::vector<Bitmap24> images;
  for (int size : sizes) {
    images.emplace_back(size, size);
    ScaleView(glyph, source, images.back());
  }
  return images;
}

Preview ComposePreview(const PreviewOptions& options) {
  static constexpr std::array<int, 3> kPreviewSizes = {48, 32, 16};
  Preview preview;
  std::vector<Bitmap24> images = ComposeIcons(options, kPreviewSizes);
  for (std::size_t i = 0; i < kPreviewSizes.size(); ++i) preview.images[i] = std::move(images[i]);
  return preview;
}

}  // namespace tolvane
