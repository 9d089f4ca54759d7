#include "imaging/PreviewComposer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "imaging/BlendTable.h"
#include "imaging/ColorIcons.h"
#include "imaging/Contrast.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphRasteriser.h"
#include "imaging/OutlineIcons.h"
#include "imaging/PlacedGlyph.h"
#include "imaging/PointSampling.h"

namespace tolvane {
namespace {

constexpr int kPercent = 100;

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
  sampling::ScaleSquare(fetch, source.side, firstInk, target, glyph.background());
}

// An icon drawn from the outline: each pixel the blend of the glyph colour
// over the background by its coverage. On the key a smooth glyph is not
// blended: every pixel has the glyph colour and the coverage goes into
// `alpha`. Its clear pixels keep the glyph colour too, so that a program
// scaling the icon without premultiplying blends no other colour into its
// edges, and the image deflates to little more than its alpha.
}  // namespace

bool CoverageIsAlpha(RenderMode mode, TColor background) {
  return Antialiases(mode) && background == kTransColor;
}

BlendTable CoverageBlend(const PreviewOptions& options, TColor background) {
  // An antialiased light glyph on a darker background would look thin
  // blended in bytes; dark on light keeps the byte blend.
  const bool evenWeight = Antialiases(options.render) && background != kTransColor &&
                          RelativeLuminance(options.glyphColor) > RelativeLuminance(background);
  return evenWeight ? BlendTable::EvenWeight(options.glyphColor, background)
                    : BlendTable(options.glyphColor, background);
}

namespace {

Bitmap24 PaintCoverage(const Coverage& coverage, int size, const PreviewOptions& options, TColor background,
                       AlphaPlane* alpha) {
  Bitmap24 image(size, size);
  const bool realAlpha = CoverageIsAlpha(options.render, background);
  const BlendTable table = CoverageBlend(options, background);
  const std::uint8_t glyph[3] = {BlueOf(options.glyphColor), GreenOf(options.glyphColor), RedOf(options.glyphColor)};
  for (int y = 0; y < size; ++y) {
    std::uint8_t* to = image.row(y);
    for (int x = 0; x < size; ++x, to += Bitmap24::kBytesPerPixel) {
      const std::uint8_t c = coverage[std::size_t(y) * size + x];
      std::memcpy(to, realAlpha ? glyph : table.bgr[c].data(), Bitmap24::kBytesPerPixel);
    }
  }
  if (alpha) *alpha = realAlpha ? coverage : AlphaPlane{};
  return image;
}

// A colour symbol's pictures over the background; the glyph colour, bold and
// the render mode do not apply.
std::vector<Bitmap24> ComposeColor(const ColorGlyph& glyph, const PreviewOptions& options, std::span<const int> sizes,
                                   std::vector<AlphaPlane>* alpha) {
  const TColor background = ResolveBackground(options);
  const ColorPictures pictures = DrawColorPictures(glyph, options.center, options.marginPercent, sizes, options.glyphColor);
  std::vector<Bitmap24> images;
  if (alpha) alpha->assign(sizes.size(), AlphaPlane{});
  for (std::size_t i = 0; i < sizes.size(); ++i)
    images.push_back(PaintColorPicture(pictures.images[i], background, alpha ? &(*alpha)[i] : nullptr));
  return images;
}

std::vector<Bitmap24> ComposeFromOutline(FontLibrary& fonts, const PreviewOptions& options, std::span<const int> sizes,
                                         std::vector<AlphaPlane>* alpha) {
  const TColor background = ResolveBackground(options);
  const IconLayout layout{options.bold, options.center, options.marginPercent, kCanvasSide};
  const std::vector<Coverage> coverage = DrawOutlineIcons(fonts, options.character, layout, options.render, sizes);
  std::vector<Bitmap24> images;
  if (alpha) alpha->assign(sizes.size(), AlphaPlane{});
  for (std::size_t i = 0; i < sizes.size(); ++i)
    images.push_back(PaintCoverage(coverage[i], sizes[i], options, background, alpha ? &(*alpha)[i] : nullptr));
  return images;
}

// The square icons, cut to the shape: the alpha is the shape's coverage (antialiased when smooth) and
// the pixels it leaves out are the key.
std::vector<Bitmap24> ComposeInShape(FontLibrary& fonts, const PreviewOptions& options, std::span<const int> sizes,
                                     std::vector<AlphaPlane>* alpha) {
  PreviewOptions square = options;
  square.shape = BackgroundShape::kSquare;
  square.marginPercent = ShapeMarginPercent(options.shape, options.marginPercent);
  std::vector<Bitmap24> images = ComposeIcons(fonts, square, sizes);
  if (alpha) alpha->clear();
  for (std::size_t i = 0; i < images.size(); ++i) {
    AlphaPlane coverage = ShapeCoverage(options.shape, sizes[i], Antialiases(options.render));
    for (int y = 0; y < sizes[i]; ++y)
      for (int x = 0; x < sizes[i]; ++x)
        if (coverage[std::size_t(y) * sizes[i] + x] == 0) images[i].setPixel(x, y, kTransColor);
    if (alpha) alpha->push_back(std::move(coverage));
  }
  return images;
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

std::vector<Bitmap24> ComposeIcons(FontLibrary& fonts, const PreviewOptions& options, std::span<const int> sizes,
                                   std::vector<AlphaPlane>* alpha) {
  if (options.shape != BackgroundShape::kSquare && !options.transparent) return ComposeInShape(fonts, options, sizes, alpha);
  if (const ColorGlyph* colour = ColorGlyphFor(fonts, options)) return ComposeColor(*colour, options, sizes, alpha);
  if (options.render != RenderMode::kSample) return ComposeFromOutline(fonts, options, sizes, alpha);
  if (alpha) alpha->assign(sizes.size(), AlphaPlane{});
  const TColor background = ResolveBackground(options);
  std::vector<Bitmap24> images;
  if (fonts.FollowsOpticalSize(options.character, options.bold)) {
    // The face's design for each icon's size, each on a canvas of its own.
    for (int size : sizes) {
      fonts.SetOpticalSize(size);
      const PlacedGlyph glyph = PlaceGlyph(fonts, options.character, kCanvasSide, options.glyphColor, background, options.bold);
      images.emplace_back(size, size);
      ScaleView(glyph, SquareFor(glyph, options.center, options.marginPercent), images.back());
    }
    fonts.SetOpticalSize(0);
    return images;
  }
  const PlacedGlyph glyph = PlaceGlyph(fonts, options.character, kCanvasSide, options.glyphColor, background, options.bold);
  const SourceSquare source = SquareFor(glyph, options.center, options.marginPercent);
  for (int size : sizes) {
    images.emplace_back(size, size);
    ScaleView(glyph, source, images.back());
  }
  return images;
}

Preview ComposePreview(FontLibrary& fonts, const PreviewOptions& options) {
  Preview preview;
  std::vector<AlphaPlane> alpha;
  std::vector<Bitmap24> images = ComposeIcons(fonts, options, kPreviewSizes, &alpha);
  for (std::size_t i = 0; i < kPreviewSizes.size(); ++i) {
    preview.images[i] = std::move(images[i]);
    preview.alpha[i] = std::move(alpha[i]);
  }
  return preview;
}

}  // namespace tolvane
