/*
 * Measures, paints or writes as SVG a glyph that its face draws in colour from outlines. Each task
 * first checks that the glyph has a colour form, then sends the same walk of its paints to a
 * different sink: one that unions outline boxes, one that paints pixels, one that writes SVG. The
 * SVG path measures first, because its writer needs the box in user units before the walk starts.
 */
#include "imaging/VectorColorGlyph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include FT_COLOR_H

#include "imaging/ColorOutline.h"
#include "imaging/ColorPaintGraph.h"
#include "imaging/ColorRasterPainter.h"
#include "imaging/ColorSvg.h"

namespace tolvane {
namespace {

// The palette's colours, kept alive with the view of them.
struct FacePalette {
  // The view points into the vector held beside it, so it is good only while this object lives,
  // and a copy's view would still point at the original's colours.
  FacePalette(FT_Face face, TColor foreground) : colors(FirstPalette(face)) {
    view.colors = colors.data();
    view.size = unsigned(colors.size());
    view.foreground = foreground;
  }
  std::vector<FT_Color> colors;
  GlyphPalette view;
};

// All four corners are mapped, since a turn can make any of them the extreme: a box 10 wide and 20
// high from the origin, turned by a quarter, spans x -20 to 0 and y 0 to 10. Corners that map to
// NaN leave the starting values, an inverted box.
FontBox Mapped(const FontBox& box, const Affine& m) {
  FontBox out{1e300, 1e300, -1e300, -1e300};
  for (double x : {box.xMin, box.xMax}) {
    for (double y : {box.yMin, box.yMax}) {
      const double px = m.xx * x + m.xy * y + m.dx, py = m.yx * x + m.yy * y + m.dy;
      out.xMin = std::min(out.xMin, px), out.xMax = std::max(out.xMax, px);
      out.yMin = std::min(out.yMin, py), out.yMax = std::max(out.yMax, py);
    }
  }
  return out;
}

// Gathers the boxes of every outline the walk clips to, as mapped.
class OutlineBounds : public ColorPaintSink {
 public:
  explicit OutlineBounds(FT_Face face) : face_(face) {}
  void PushClipGlyph(FT_UInt glyph, const Affine& m) override {
    const FT_Outline* outline = nullptr;
    if (!LoadFontUnitOutline(face_, glyph, outline)) ThrowColorGlyphFailure(face_);
    if (!outline) return;
    const FontBox box = Mapped(OutlineBox(*outline), m);
    // An inverted or non-finite box is dropped here, as one such box would spoil the union for
    // good.
    if (!(box.xMin <= box.xMax && box.yMin <= box.yMax) || !std::isfinite(box.xMin) || !std::isfinite(box.xMax) ||
        !std::isfinite(box.yMin) || !std::isfinite(box.yMax))
      return;
    // The first box replaces the initial bounds, so that they do not count as part of the picture.
    if (!found) bounds = box;
    bounds.xMin = std::min(bounds.xMin, box.xMin), bounds.xMax = std::max(bounds.xMax, box.xMax);
    bounds.yMin = std::min(bounds.yMin, box.yMin), bounds.yMax = std::max(bounds.yMax, box.yMax);
    found = true;
  }
  // Clips are not intersected and fills are ignored, so the bounds may be larger than what shows.
  void PushClipBox(const FontBox&, const Affine&) override {}
  void PopClip() override {}
  void Fill(const ColorFill&, const Affine&) override {}
  void BeginComposite() override {}
  void BeginCompositeSource() override {}
  void EndComposite(CompositeMode) override {}

  FontBox bounds;
  bool found = false;

 private:
  FT_Face face_;
};

}  // namespace

VectorColorKind VectorColorOf(FT_Face face, FT_UInt glyph) {
  if (!face) return VectorColorKind::kNone;
  // Paints are looked for first, so a glyph with both forms counts as kPaint.
  if (HasColrPaint(face, glyph)) return VectorColorKind::kPaint;
  FT_LayerIterator it{};
  // A null pointer starts the iteration at the first layer; finding that one is enough.
  it.p = nullptr;
  FT_UInt layerGlyph = 0, colorIndex = 0;
  if (FT_Get_Color_Glyph_Layer(face, glyph, &layerGlyph, &colorIndex, &it)) return VectorColorKind::kLayers;
  return VectorColorKind::kNone;
}

std::optional<FontBox> VectorColorBounds(FT_Face face, FT_UInt glyph) {
  if (VectorColorOf(face, glyph) == VectorColorKind::kNone) return std::nullopt;
  const ColrTable table(face);
  FontBox clip;
  if (table.ClipBox(glyph, clip)) return clip;
  OutlineBounds sink(face);
  WalkColorGlyph(face, table, glyph, Affine{}, FacePalette(face, 0).view, sink);
  if (!sink.found) return std::nullopt;
  return sink.bounds;
}

void PaintVectorColorGlyph(FT_Face face, FT_UInt glyph, const Affine& toPixels, TColor foreground,
                           ColorRaster& target) {
  if (VectorColorOf(face, glyph) == VectorColorKind::kNone) return;
  const ColrTable table(face);
  const FacePalette palette(face, foreground);
  // The painter is given only the target's size; the target itself is touched after the whole walk
  // has succeeded.
  ColorRasterPainter painter(face, target.width(), target.height());
  WalkColorGlyph(face, table, glyph, toPixels, palette.view, painter);
  painter.DrawOnto(target);
}

std::string VectorColorSvg(FT_Face face, FT_UInt glyph, const Affine& toUser, TColor foreground,
                           std::string_view idPrefix) {
  if (VectorColorOf(face, glyph) == VectorColorKind::kNone) return "<g></g>";
  const std::optional<FontBox> bounds = VectorColorBounds(face, glyph);
  const ColrTable table(face);
  const FacePalette palette(face, foreground);
  // When no box was found, the full signed 16-bit range of font units stands in for it.
  const FontBox user = Mapped(bounds.value_or(FontBox{-32768, -32768, 32767, 32767}), toUser);
  ColorSvgWriter writer(face, idPrefix, user);
  WalkColorGlyph(face, table, glyph, toUser, palette.view, writer);
  return writer.Fragment();
}

}  // namespace tolvane
