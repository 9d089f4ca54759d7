/*
 * Walks a colour glyph and turns it into clip, fill and composite calls on a ColorPaintSink. A
 * glyph with a root paint is followed recursively, Visit guarding and reading each paint and
 * Dispatch acting on its format; other glyphs are drawn as flat layers. Transforms are folded into
 * the map on the way down, so the sink is handed a complete map and needs no transform stack. A
 * failure throws from the middle of the walk with clips and composites possibly still open, so the
 * sink's drawing cannot be carried on afterwards.
 */
#include "imaging/ColorPaintGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/Failure.h"

namespace tolvane {
namespace {

Affine Translation(double dx, double dy) { return Affine{1, 0, 0, 1, dx, dy}; }

// `inner` done about the point (cx, cy) rather than the origin.
Affine AboutCentre(const Affine& inner, double cx, double cy) {
  // Reads left to right: centre to the origin, the inner map, and back. Doubling about x = 10
  // takes 12 to 2, then 4, then 14.
  return Translation(-cx, -cy).Then(inner).Then(Translation(cx, cy));
}

// Angles arrive in half turns: 0.5 is 90 degrees.
double Radians(double halfTurns) { return halfTurns * M_PI; }

// The map a transforming paint applies to its child's space. Rotation and
// skew run counter-clockwise with y up.
Affine TransformOf(const ColrPaint& p) {
  switch (p.format) {
    case 12:  // stored xx, yx, xy, yy, dx, dy
      // Affine lists its terms by row, so the middle two stored values change places.
      return Affine{p.v[0], p.v[2], p.v[1], p.v[3], p.v[4], p.v[5]};
    case 14:
      return Translation(p.v[0], p.v[1]);
    case 16:
      return AboutCentre(Affine{p.v[0], 0, 0, p.v[1], 0, 0}, p.v[2], p.v[3]);
    case 24: {
      const double c = std::cos(Radians(p.v[0])), s = std::sin(Radians(p.v[0]));
      return AboutCentre(Affine{c, -s, s, c, 0, 0}, p.v[1], p.v[2]);
    }
    default:  // 28, skew
      // With v[0] at 0.25 the tangent is 1, and the point (0, 1) leans to (-1, 1).
      return AboutCentre(Affine{1, -std::tan(Radians(p.v[0])), std::tan(Radians(p.v[1])), 1, 0, 0}, p.v[2], p.v[3]);
  }
}

class GraphWalk {
 public:
  GraphWalk(FT_Face face, const ColrTable& table, const GlyphPalette& palette, ColorPaintSink& sink)
      : face_(face), table_(table), palette_(palette), sink_(sink) {}

  void ColrGlyph(std::uint32_t root, FT_UInt glyph, const Affine& m, int depth);

 private:
  void Visit(std::uint32_t offset, const Affine& m, int depth);
  void Dispatch(const ColrPaint& paint, const Affine& m, int depth);
  void Gradient(const ColrPaint& paint, const Affine& m);

  FT_Face face_;
  const ColrTable& table_;
  const GlyphPalette& palette_;
  ColorPaintSink& sink_;
  // Holds the current path only, not all paints seen: a paint shared by two parents may be drawn
  // twice, while one that leads back to itself is a cycle.
  std::vector<std::uint32_t> open_;  // the paints being drawn, root first
  // Counts every visit, repeats included, because sharing can multiply a small graph into a vast
  // number of draws.
  int count_ = 0;
};

void GraphWalk::Visit(std::uint32_t offset, const Affine& m, int depth) {
  if (depth > kMaxPaintDepth || ++count_ > kMaxPaintCount) ThrowColorGlyphFailure(face_);
  if (std::find(open_.begin(), open_.end(), offset) != open_.end()) ThrowColorGlyphFailure(face_);
  ColrPaint paint;
  if (!table_.ReadPaint(offset, paint)) ThrowColorGlyphFailure(face_);
  open_.push_back(offset);
  Dispatch(paint, m, depth);
  open_.pop_back();
}

// A glyph's graph, inside that glyph's clip box.
void GraphWalk::ColrGlyph(std::uint32_t root, FT_UInt glyph, const Affine& m, int depth) {
  FontBox box;
  const bool clipped = table_.ClipBox(glyph, box);
  if (clipped) sink_.PushClipBox(box, m);
  // The step down is counted here, which is why format 11 hands on its own depth unchanged; glyphs
  // that name other glyphs still run into the depth limit.
  Visit(root, m, depth + 1);
  if (clipped) sink_.PopClip();
}

void GraphWalk::Dispatch(const ColrPaint& paint, const Affine& m, int depth) {
  switch (paint.format) {
    case 1:
      for (std::uint32_t i = 0; i < paint.layerCount; ++i) {
        std::uint32_t layer = 0;
        if (!table_.LayerPaint(paint.firstLayer + i, layer)) ThrowColorGlyphFailure(face_);
        Visit(layer, m, depth + 1);
      }
      return;
    case 2: {
      ColorFill fill;
      fill.solid = PaletteColor(palette_, paint.paletteIndex, paint.alpha);
      sink_.Fill(fill, m);
      return;
    }
    case 4: case 6: case 8:
      Gradient(paint, m);
      return;
    case 10:
      sink_.PushClipGlyph(paint.glyph, m);
      Visit(paint.child, m, depth + 1);
      sink_.PopClip();
      return;
    case 11: {
      std::uint32_t root = 0;
      // A glyph without a root paint adds nothing here, and its flat layers are not tried.
      if (table_.RootPaint(paint.glyph, root)) ColrGlyph(root, paint.glyph, m, depth);
      return;
    }
    case 12: case 14: case 16: case 24: case 28:
      // The paint's own transform comes first, then everything above it; the other way round, a
      // translation would be taken in the target's units.
      Visit(paint.child, TransformOf(paint).Then(m), depth + 1);
      return;
    case 32: {
      // Checked before the sink is told anything, and before the cast below, which needs a value
      // in range.
      if (paint.compositeMode < 0 || paint.compositeMode >= kCompositeModeCount) ThrowColorGlyphFailure(face_);
      sink_.BeginComposite();
      Visit(paint.backdrop, m, depth + 1);
      sink_.BeginCompositeSource();
      Visit(paint.child, m, depth + 1);
      sink_.EndComposite(CompositeMode(paint.compositeMode));
      return;
    }
    default:
      ThrowColorGlyphFailure(face_);
  }
}

void GraphWalk::Gradient(const ColrPaint& paint, const Affine& m) {
  ColorFill fill;
  std::vector<ColrStop> stored;
  int extend = 0;
  if (!table_.ColorStops(paint, kMaxColorStops, stored, extend)) ThrowColorGlyphFailure(face_);
  fill.line.extend = extend == 1 ? ColorExtend::kRepeat : extend == 2 ? ColorExtend::kReflect : ColorExtend::kPad;
  for (const ColrStop& s : stored) {
    ColorStop stop = PaletteColor(palette_, s.paletteIndex, s.alpha);
    stop.offset = s.offset;
    fill.line.stops.push_back(stop);
  }
  // The sort is stable because two stops at one offset make a hard edge, and swapping them would
  // swap its sides.
  std::stable_sort(fill.line.stops.begin(), fill.line.stops.end(),
                   [](const ColorStop& a, const ColorStop& b) { return a.offset < b.offset; });
  const double* v = paint.v;
  if (paint.format == 4) {
    fill.kind = FillKind::kLinear;
    fill.x0 = v[0], fill.y0 = v[1], fill.x1 = v[2], fill.y1 = v[3], fill.x2 = v[4], fill.y2 = v[5];
  } else if (paint.format == 6) {
    fill.kind = FillKind::kRadial;
    fill.x0 = v[0], fill.y0 = v[1], fill.r0 = v[2], fill.x1 = v[3], fill.y1 = v[4], fill.r1 = v[5];
  } else {
    fill.kind = FillKind::kSweep;
    fill.x0 = v[0], fill.y0 = v[1];
    fill.startAngle = v[2] * 180.0;
    fill.endAngle = v[3] * 180.0;
  }
  sink_.Fill(fill, m);
}

// Colour version 0: each layer's outline filled with one palette colour.
void WalkLayers(FT_Face face, FT_UInt glyph, const Affine& m, const GlyphPalette& palette, ColorPaintSink& sink) {
  FT_LayerIterator it{};
  // A null p makes FreeType start at the first layer; each call then moves the iterator on, bottom
  // layer first.
  it.p = nullptr;
  FT_UInt layerGlyph = 0, colorIndex = 0;
  int count = 0;
  while (FT_Get_Color_Glyph_Layer(face, glyph, &layerGlyph, &colorIndex, &it)) {
    if (++count > kMaxPaintCount) ThrowColorGlyphFailure(face);
    ColorFill fill;
    fill.solid = PaletteColor(palette, colorIndex, 1.0);
    sink.PushClipGlyph(layerGlyph, m);
    sink.Fill(fill, m);
    sink.PopClip();
  }
}

}  // namespace

[[noreturn]] void ThrowColorGlyphFailure(FT_Face face) {
  throw Failure(FailureKind::kColorGlyph, face && face->family_name ? face->family_name : "");
}

ColorStop PaletteColor(const GlyphPalette& palette, unsigned index, double alpha) {
  const float a = float(std::clamp(alpha, 0.0, 1.0));
  if (index == 0xFFFF)
    return ColorStop{0, RedOf(palette.foreground) / 255.0f, GreenOf(palette.foreground) / 255.0f,
                     BlueOf(palette.foreground) / 255.0f, a};
  if (!palette.colors || index >= palette.size) return ColorStop{};
  const FT_Color& c = palette.colors[index];
  // The colour stays unmultiplied and the two alphas combine: a palette alpha of 51 with an alpha
  // of 0.5 gives 0.1.
  return ColorStop{0, c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, a * (c.alpha / 255.0f)};
}

void WalkColorGlyph(FT_Face face, const ColrTable& table, FT_UInt glyph, const Affine& toTarget,
                    const GlyphPalette& palette, ColorPaintSink& sink) {
  std::uint32_t root = 0;
  if (table.RootPaint(glyph, root)) {
    GraphWalk(face, table, palette, sink).ColrGlyph(root, glyph, toTarget, 0);
    return;
  }
  WalkLayers(face, glyph, toTarget, palette, sink);
}

}  // namespace tolvane
