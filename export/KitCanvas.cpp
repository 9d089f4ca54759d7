#include "export/KitCanvas.h"

#include "imaging/ColorIcons.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <stdexcept>

#include "export/IconKit.h"
#include "export/TransparencyKey.h"
#include "imaging/BlendTable.h"
#include "imaging/ColorIcons.h"

namespace tolvane {
namespace {

// What a thread keeps between sets at most: a web set's images and a
// desktop set's, the 1024-pixel one included.
constexpr std::size_t kKeptBytes = std::size_t(8) << 20;

// Each coverage's pixel as blue, green, red and alpha.
using PixelTable = std::array<std::array<std::uint8_t, Bitmap32::kBytesPerPixel>, kCoverageMax + 1>;

// What ComposeIcons and WithAlphaOrKey make of each coverage of `look` in
// `mode` on a square or clear background: CoverageIsAlpha and CoverageBlend
// say how, and a blend equal to the key is clear.
PixelTable PixelsFor(const PreviewOptions& look, RenderMode mode) {
  const TColor background = ResolveBackground(look);
  PixelTable pixels;
  if (CoverageIsAlpha(mode, background)) {
    for (int c = 0; c <= kCoverageMax; ++c)
      pixels[c] = {BlueOf(look.glyphColor), GreenOf(look.glyphColor), RedOf(look.glyphColor), std::uint8_t(c)};
    return pixels;
  }
  PreviewOptions drawn = look;
  drawn.render = mode;
  const BlendTable table = CoverageBlend(drawn, background);
  for (int c = 0; c <= kCoverageMax; ++c) {
    const auto& [blue, green, red] = table.bgr[c];
    const bool key = MakeColor(red, green, blue) == kTransColor;
    pixels[c] = {blue, green, red, key ? kAlphaTransparent : kAlphaOpaque};
  }
  return pixels;
}

// Rows are packed, so the image is one run of pixels in coverage order.
void PaintInto(const Coverage& coverage, const PixelTable& pixels, Bitmap32& image) {
  std::uint8_t* to = image.row(0);
  for (const std::uint8_t c : coverage) {
    std::memcpy(to, pixels[c].data(), Bitmap32::kBytesPerPixel);
    to += Bitmap32::kBytesPerPixel;
  }
}

bool SameLayout(const PreviewOptions& look, bool bold, bool center, int marginPercent) {
  return look.bold == bold && look.center == center && look.marginPercent == marginPercent;
}

// Whether ComposeIcons draws `look` in `mode` straight from the outline's
// coverage.
bool FromOutline(const PreviewOptions& look, RenderMode mode) {
  return mode != RenderMode::kSample && (look.transparent || look.shape == BackgroundShape::kSquare);
}

void AddOnce(std::vector<int>& sides, int side) {
  if (std::find(sides.begin(), sides.end(), side) == sides.end()) sides.push_back(side);
}

}  // namespace

KitCanvas& KitCanvas::ForNewSet() {
  thread_local KitCanvas canvas;
  canvas.Empty();
  return canvas;
}

// Frees every buffer for the new set, and lets go of the largest where the
// last set left more than a thread keeps.
void KitCanvas::Empty() {
  coverage_.clear();
  std::sort(buffers_.begin(), buffers_.end(),
            [](const Buffer& a, const Buffer& b) { return a.image->width() < b.image->width(); });
  std::size_t kept = 0, count = 0;
  for (; count < buffers_.size(); ++count) {
    const Bitmap32& image = *buffers_[count].image;
    kept += image.stride() * std::size_t(image.height());
    if (kept > kKeptBytes) break;
    buffers_[count].taken = false;
  }
  buffers_.resize(count);
}

Bitmap32& KitCanvas::Take(int side) {
  for (Buffer& buffer : buffers_)
    if (!buffer.taken && buffer.image->width() == side) {
      buffer.taken = true;
      return *buffer.image;
    }
  buffers_.push_back({std::make_unique<Bitmap32>(side, side), true});
  return *buffers_.back().image;
}

void KitCanvas::Give(const Bitmap32& image) {
  for (Buffer& buffer : buffers_)
    if (buffer.image.get() == &image) buffer.taken = false;
}

const Coverage& KitCanvas::CoverageOf(const PreviewOptions& look, RenderMode mode, int side) const {
  for (const DrawnCoverage& drawn : coverage_)
    if (drawn.mode == mode && drawn.side == side && SameLayout(look, drawn.bold, drawn.center, drawn.marginPercent))
      return drawn.coverage;
  // Draw() draws every coverage it paints first.
  throw std::logic_error("coverage not drawn");
}

// Draws the coverage of the sides not drawn yet for the look's layout in
// `mode`, in one pass over the outline.
void KitCanvas::DrawCoverage(FontLibrary& fonts, const PreviewOptions& look, RenderMode mode,
                             std::span<const int> sides) {
  std::vector<int> missing;
  for (int side : sides) {
    const bool drawn = std::any_of(coverage_.begin(), coverage_.end(), [&](const DrawnCoverage& d) {
      return d.mode == mode && d.side == side && SameLayout(look, d.bold, d.center, d.marginPercent);
    });
    if (!drawn) AddOnce(missing, side);
  }
  if (missing.empty()) return;
  const IconLayout layout{look.bold, look.center, look.marginPercent, kCanvasSide};
  std::vector<Coverage> drawn = DrawOutlineIcons(fonts, look.character, layout, mode, missing);
  for (std::size_t i = 0; i < missing.size(); ++i)
    coverage_.push_back({look.bold, look.center, look.marginPercent, mode, missing[i], std::move(drawn[i])});
}

const Bitmap32& KitCanvas::Paint(const PreviewOptions& look, RenderMode mode, int side) {
  Bitmap32& image = Take(side);
  PaintInto(CoverageOf(look, mode, side), PixelsFor(look, mode), image);
  return image;
}

// Composes the sides as the files alone would, the alpha written into the
// buffer beside the colour.
void KitCanvas::Compose(FontLibrary& fonts, const PreviewOptions& look, RenderMode mode, std::span<const int> sides,
                        std::span<const Bitmap32*> into) {
  PreviewOptions drawn = look;
  drawn.render = mode;
  std::vector<AlphaPlane> alpha;
  const std::vector<Bitmap24> images = ComposeIcons(fonts, drawn, sides, &alpha);
  for (std::size_t i = 0; i < sides.size(); ++i) {
    Bitmap32& image = Take(sides[i]);
    WithAlphaOrKeyInto(images[i], alpha[i], kTransColor, image);
    into[i] = &image;
  }
}

std::vector<const Bitmap32*> KitCanvas::Draw(FontLibrary& fonts, const PreviewOptions& look,
                                             std::optional<RenderMode> render, std::span<const int> sides) {
  // A colour picture has no render modes: every side composed at once.
  if (ColorGlyphFor(fonts, look)) {
    std::vector<const Bitmap32*> images(sides.size(), nullptr);
    Compose(fonts, look, KitRenderMode(render, sides.front()), sides, images);
    return images;
  }
  std::vector<RenderMode> modes;
  for (int side : sides) modes.push_back(KitRenderMode(render, side));
  std::map<RenderMode, std::vector<int>> outlined;  // the sides each mode draws from the outline
  for (std::size_t i = 0; i < sides.size(); ++i)
    if (FromOutline(look, modes[i])) AddOnce(outlined[modes[i]], sides[i]);
  for (const auto& [mode, modeSides] : outlined) DrawCoverage(fonts, look, mode, modeSides);

  std::vector<const Bitmap32*> images(sides.size(), nullptr);
  for (std::size_t i = 0; i < sides.size(); ++i)
    if (FromOutline(look, modes[i])) images[i] = &Paint(look, modes[i], sides[i]);
  // The rest a mode at a time, all its sides in one composition.
  for (const RenderMode mode : kRenderModes) {
    std::vector<std::size_t> indexes;
    std::vector<int> composed;
    for (std::size_t i = 0; i < sides.size(); ++i)
      if (!images[i] && modes[i] == mode) {
        indexes.push_back(i);
        composed.push_back(sides[i]);
      }
    if (composed.empty()) continue;
    std::vector<const Bitmap32*> drawn(composed.size());
    Compose(fonts, look, mode, composed, drawn);
    for (std::size_t j = 0; j < indexes.size(); ++j) images[indexes[j]] = drawn[j];
  }
  return images;
}

}  // namespace tolvane
