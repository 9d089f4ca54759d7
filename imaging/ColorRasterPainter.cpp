/*
 * Paints clips, fills and composites in software on stacks of masks and pixel layers, then lays
 * the result over a raster. The top mask limits and weights each fill, and the top layer receives
 * it; a composite opens two layers and merges them into the one beneath. Clips only shrink as they
 * nest, so a layer's window contains the clips pushed after it, and fills rely on that when they
 * index it. Masks and layers are charged to one byte budget, and clips and composites must be
 * closed in order before DrawOnto.
 */
#include "imaging/ColorRasterPainter.h"

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

// Masks and layers together never take more than this.
constexpr std::size_t kMaxWorkBytes = std::size_t(256) << 20;

bool Invert(const Affine& m, Affine& inverse) {
  const double det = m.xx * m.yy - m.xy * m.yx;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  inverse.xx = m.yy / det, inverse.xy = -m.xy / det;
  inverse.yx = -m.yx / det, inverse.yy = m.xx / det;
  // The offset needs the inverse's linear part first: x' = 2x + 10 turns into x = 0.5x' - 5.
  inverse.dx = -(inverse.xx * m.dx + inverse.xy * m.dy);
  inverse.dy = -(inverse.yx * m.dx + inverse.yy * m.dy);
  return std::isfinite(inverse.dx) && std::isfinite(inverse.dy) && std::isfinite(inverse.xx) &&
         std::isfinite(inverse.xy) && std::isfinite(inverse.yx) && std::isfinite(inverse.yy);
}

PremulColor Scaled(const PremulColor& c, float k) { return PremulColor{c.r * k, c.g * k, c.b * k, c.a * k}; }

// The mask cut down to the pixels it covers at all, so that what is drawn
// inside it, and the layers made inside it, take no more than they need.
CoverageMask Cropped(const CoverageMask& mask) {
  // The box starts inside out, so the first covered pixel sets all four edges, and a mask with
  // none stays inverted and comes back empty.
  int x0 = mask.x1, y0 = mask.y1, x1 = mask.x0, y1 = mask.y0;
  for (int y = mask.y0; y < mask.y1; ++y) {
    for (int x = mask.x0; x < mask.x1; ++x) {
      if (mask.at(x, y) <= 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
    }
  }
  if (x0 >= x1 || y0 >= y1) return CoverageMask{0, 0, 0, 0, {}};
  CoverageMask cut{x0, y0, x1, y1, std::vector<float>(std::size_t(x1 - x0) * (y1 - y0))};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) cut.at(x, y) = mask.at(x, y);
  return cut;
}

}  // namespace

ColorRasterPainter::ColorRasterPainter(FT_Face face, int width, int height)
    : face_(face), width_(std::max(0, width)), height_(std::max(0, height)) {
  CoverageMask all{0, 0, width_, height_, {}};
  // Pays for the full mask and the base layer together, so PushLayer charges nothing while layers_
  // is empty. The mask must be in place before that call, since PushLayer takes its window from
  // clips_.back().
  Reserve(std::size_t(width_) * height_ * (sizeof(float) + sizeof(PremulColor)));
  all.alpha.assign(std::size_t(width_) * height_, 1.0f);
  clips_.push_back(std::move(all));
  PushLayer();
}

void ColorRasterPainter::Reserve(std::size_t bytes) {
  // Subtracting from the limit does not wrap, since this check keeps bytes_ within it, whereas
  // bytes_ + bytes could.
  if (bytes > kMaxWorkBytes - bytes_) ThrowColorGlyphFailure(face_);
  bytes_ += bytes;
}

void ColorRasterPainter::Release(std::size_t bytes) { bytes_ -= std::min(bytes, bytes_); }

// The new clip is the shape's coverage within the current clip's window,
// times the current clip.
void ColorRasterPainter::PushClip(const FT_Outline* outline, const Affine& toPixels) {
  // Refers into clips_, so its last use must come before the push_back below, which may move the
  // masks.
  const CoverageMask& outer = clips_.back();
  CoverageMask mask{outer.x0, outer.y0, outer.x1, outer.y1, {}};
  const std::size_t full = std::size_t(std::max(0, mask.width())) * std::max(0, mask.y1 - mask.y0) * sizeof(float);
  Reserve(full);
  if (outline) {
    RenderCoverage(face_->glyph->library, *outline, toPixels, height_, mask);
  } else {
    // A glyph without an outline gives an empty clip, which is still pushed so that its PopClip
    // has something to take.
    mask.alpha.assign(std::size_t(std::max(0, mask.width())) * std::max(0, mask.y1 - mask.y0), 0.0f);
  }
  for (int y = mask.y0; y < mask.y1; ++y)
    for (int x = mask.x0; x < mask.x1; ++x) mask.at(x, y) *= outer.at(x, y);
  CoverageMask cut = Cropped(mask);
  // Leaves charged just what the cropped mask holds, the amount PopClip gives back: a 100 by 100
  // window cut to 10 by 10 keeps 400 of 40000 bytes.
  Release(full - cut.alpha.size() * sizeof(float));
  clips_.push_back(std::move(cut));
}

void ColorRasterPainter::PushClipGlyph(FT_UInt glyph, const Affine& toPixels) {
  const FT_Outline* outline = nullptr;
  if (!LoadFontUnitOutline(face_, glyph, outline)) ThrowColorGlyphFailure(face_);
  PushClip(outline, toPixels);
}

void ColorRasterPainter::PushClipBox(const FontBox& box, const Affine& toPixels) {
  BoxOutline shape(box);
  PushClip(&shape.outline, toPixels);
}

void ColorRasterPainter::PopClip() {
  Release(clips_.back().alpha.size() * sizeof(float));
  clips_.pop_back();
}

// Each pixel's centre is taken back into the fill's space to find its colour.
void ColorRasterPainter::Fill(const ColorFill& fill, const Affine& toPixels) {
  Affine back;
  const bool invertible = Invert(toPixels, back);
  // Gradients need the way back to their own space; a solid colour is the same everywhere, so it
  // is painted even through a flattened map.
  if (!invertible && fill.kind != FillKind::kSolid) return;
  const FillSampler sampler(fill);
  const CoverageMask& clip = clips_.back();
  Layer& layer = layers_.back();
  for (int y = clip.y0; y < clip.y1; ++y) {
    for (int x = clip.x0; x < clip.x1; ++x) {
      const float coverage = clip.at(x, y);
      if (coverage <= 0) continue;
      const double cx = x + 0.5, cy = y + 0.5;
      PremulColor color;
      if (!sampler.At(back.xx * cx + back.xy * cy + back.dx, back.yx * cx + back.yy * cy + back.dy, color)) continue;
      PremulColor& pixel = layer.at(x, y);
      pixel = SourceOver(Scaled(color, coverage), pixel);
    }
  }
}

void ColorRasterPainter::PushLayer() {
  const CoverageMask& clip = clips_.back();
  Layer layer{clip.x0, clip.y0, clip.x1, clip.y1, {}};
  const std::size_t count = std::size_t(std::max(0, clip.width())) * std::max(0, clip.y1 - clip.y0);
  if (!layers_.empty()) Reserve(count * sizeof(PremulColor));
  layer.pixels.assign(count, PremulColor{});
  layers_.push_back(std::move(layer));
}

void ColorRasterPainter::BeginComposite() { PushLayer(); }

void ColorRasterPainter::BeginCompositeSource() { PushLayer(); }

// Source and backdrop share one window: the clip both were drawn in.
void ColorRasterPainter::EndComposite(CompositeMode mode) {
  Layer source = std::move(layers_.back());
  layers_.pop_back();
  Layer backdrop = std::move(layers_.back());
  layers_.pop_back();
  Release((source.pixels.size() + backdrop.pixels.size()) * sizeof(PremulColor));
  Layer& parent = layers_.back();
  // The whole window is combined, since some modes change the backdrop where the source is clear.
  // The result then goes over the parent, so the mode itself does not see what was drawn before
  // the composite.
  for (int y = backdrop.y0; y < backdrop.y1; ++y) {
    for (int x = backdrop.x0; x < backdrop.x1; ++x) {
      const PremulColor joined = Composite(mode, source.at(x, y), backdrop.at(x, y));
      PremulColor& pixel = parent.at(x, y);
      pixel = SourceOver(joined, pixel);
    }
  }
}

void ColorRasterPainter::DrawOnto(ColorRaster& target) const {
  // The base layer starts at 0, 0 and is width_ wide, so its pixels can be indexed directly.
  const Layer& picture = layers_.front();
  const int width = std::min(width_, target.width()), height = std::min(height_, target.height());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const PremulColor& s = picture.pixels[std::size_t(y) * width_ + x];
      float* d = target.pixel(x, y);
      const float k = 1 - s.a;
      d[0] = s.r + d[0] * k, d[1] = s.g + d[1] * k, d[2] = s.b + d[2] * k, d[3] = s.a + d[3] * k;
    }
  }
}

}  // namespace tolvane
