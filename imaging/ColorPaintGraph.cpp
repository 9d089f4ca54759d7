#include "imaging/ColorPaintGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include FT_COLOR_H
#include FT_SIZES_H

#include "imaging/Failure.h"

namespace tolvane {
namespace {

double FromFixed(FT_Fixed v) { return double(v) / 65536.0; }
double FromF2Dot14(FT_F2Dot14 v) { return double(v) / 16384.0; }

Affine Translation(double dx, double dy) { return Affine{1, 0, 0, 1, dx, dy}; }

// `inner` done about the point (cx, cy) rather than the origin.
Affine AboutCentre(const Affine& inner, double cx, double cy) {
  return Translation(-cx, -cy).Then(inner).Then(Translation(cx, cy));
}

double Radians(FT_Fixed halfTurns) { return FromFixed(halfTurns) * M_PI; }

// Reads a FreeType colour line: its stops, in order of offset, at most
// kMaxColorStops of them.
ColorLine ReadColorLine(FT_Face face, const FT_ColorLine& source, const GlyphPalette& palette) {
  ColorLine line;
  line.extend = source.extend == FT_COLR_PAINT_EXTEND_REPEAT    ? ColorExtend::kRepeat
                : source.extend == FT_COLR_PAINT_EXTEND_REFLECT ? ColorExtend::kReflect
                                                                : ColorExtend::kPad;
  FT_ColorStopIterator it = source.color_stop_iterator;
  FT_ColorStop stop;
  while (line.stops.size() < kMaxColorStops && FT_Get_Colorline_Stops(face, &stop, &it)) {
    ColorStop s = PaletteColor(palette, stop.color.palette_index, FromF2Dot14(stop.color.alpha));
    s.offset = FromF2Dot14(stop.stop_offset);
    line.stops.push_back(s);
  }
  std::stable_sort(line.stops.begin(), line.stops.end(),
                   [](const ColorStop& a, const ColorStop& b) { return a.offset < b.offset; });
  return line;
}

class GraphWalk {
 public:
  GraphWalk(FT_Face face, const GlyphPalette& palette, ColorPaintSink& sink)
      : face_(face), palette_(palette), sink_(sink) {}

  void Root(const FT_OpaquePaint& root, FT_UInt glyph, const Affine& m) { ColrGlyph(root, glyph, m, 0); }

 private:
  void Visit(const FT_OpaquePaint& op, const Affine& m, int depth);
  void Dispatch(const FT_COLR_Paint& paint, const Affine& m, int depth);
  void ColrGlyph(const FT_OpaquePaint& root, FT_UInt glyph, const Affine& m, int depth);
  void Gradient(const FT_COLR_Paint& paint, const Affine& m);
  Affine Transform(const FT_COLR_Paint& paint) const;

  FT_Face face_;
  const GlyphPalette& palette_;
  ColorPaintSink& sink_;
  std::vector<const FT_Byte*> open_;  // the paints being drawn, root first
  int count_ = 0;
};

void GraphWalk::Visit(const FT_OpaquePaint& op, const Affine& m, int depth) {
  if (depth > kMaxPaintDepth || ++count_ > kMaxPaintCount) ThrowColorGlyphFailure(face_);
  if (std::find(open_.begin(), open_.end(), op.p) != open_.end()) ThrowColorGlyphFailure(face_);
  FT_COLR_Paint paint;
  if (!FT_Get_Paint(face_, op, &paint)) ThrowColorGlyphFailure(face_);
  open_.push_back(op.p);
  Dispatch(paint, m, depth);
  open_.pop_back();
}

// Another glyph's graph drawn in place, inside that glyph's clip box.
void GraphWalk::ColrGlyph(const FT_OpaquePaint& root, FT_UInt glyph, const Affine& m, int depth) {
  FontBox box;
  const bool clipped = ColorGlyphClipBox(face_, glyph, box);
  if (clipped) sink_.PushClipBox(box, m);
  Visit(root, m, depth + 1);
  if (clipped) sink_.PopClip();
}

void GraphWalk::Dispatch(const FT_COLR_Paint& paint, const Affine& m, int depth) {
  switch (paint.format) {
    case FT_COLR_PAINTFORMAT_COLR_LAYERS: {
      FT_LayerIterator it = paint.u.colr_layers.layer_iterator;
      FT_OpaquePaint layer{nullptr, 0};
      while (FT_Get_Paint_Layers(face_, &it, &layer)) Visit(layer, m, depth + 1);
      return;
    }
    case FT_COLR_PAINTFORMAT_SOLID: {
      ColorFill fill;
      fill.solid = PaletteColor(palette_, paint.u.solid.color.palette_index, FromF2Dot14(paint.u.solid.color.alpha));
      sink_.Fill(fill, m);
      return;
    }
    case FT_COLR_PAINTFORMAT_LINEAR_GRADIENT:
    case FT_COLR_PAINTFORMAT_RADIAL_GRADIENT:
    case FT_COLR_PAINTFORMAT_SWEEP_GRADIENT:
      Gradient(paint, m);
      return;
    case FT_COLR_PAINTFORMAT_GLYPH:
      sink_.PushClipGlyph(paint.u.glyph.glyphID, m);
      Visit(paint.u.glyph.paint, m, depth + 1);
      sink_.PopClip();
      return;
    case FT_COLR_PAINTFORMAT_COLR_GLYPH: {
      FT_OpaquePaint root{nullptr, 0};
      if (FT_Get_Color_Glyph_Paint(face_, paint.u.colr_glyph.glyphID, FT_COLOR_NO_ROOT_TRANSFORM, &root))
        ColrGlyph(root, paint.u.colr_glyph.glyphID, m, depth);
      return;
    }
    case FT_COLR_PAINTFORMAT_TRANSFORM:
      Visit(paint.u.transform.paint, Transform(paint).Then(m), depth + 1);
      return;
    case FT_COLR_PAINTFORMAT_TRANSLATE:
      Visit(paint.u.translate.paint, Transform(paint).Then(m), depth + 1);
      return;
    case FT_COLR_PAINTFORMAT_SCALE:
      Visit(paint.u.scale.paint, Transform(paint).Then(m), depth + 1);
      return;
    case FT_COLR_PAINTFORMAT_ROTATE:
      Visit(paint.u.rotate.paint, Transform(paint).Then(m), depth + 1);
      return;
    case FT_COLR_PAINTFORMAT_SKEW:
      Visit(paint.u.skew.paint, Transform(paint).Then(m), depth + 1);
      return;
    case FT_COLR_PAINTFORMAT_COMPOSITE: {
      const int mode = int(paint.u.composite.composite_mode);
      if (mode < 0 || mode >= kCompositeModeCount) ThrowColorGlyphFailure(face_);
      sink_.BeginComposite();
      Visit(paint.u.composite.backdrop_paint, m, depth + 1);
      sink_.BeginCompositeSource();
      Visit(paint.u.composite.source_paint, m, depth + 1);
      sink_.EndComposite(CompositeMode(mode));
      return;
    }
    default:
      ThrowColorGlyphFailure(face_);
  }
}

// The map a transforming paint applies to its child's space. Angles come in
// half turns; rotation and skew run counter-clockwise with y up.
Affine GraphWalk::Transform(const FT_COLR_Paint& paint) const {
  switch (paint.format) {
    case FT_COLR_PAINTFORMAT_TRANSFORM: {
      const FT_Affine23& a = paint.u.transform.affine;
      return Affine{FromFixed(a.xx), FromFixed(a.xy), FromFixed(a.yx), FromFixed(a.yy), FromFixed(a.dx),
                    FromFixed(a.dy)};
    }
    case FT_COLR_PAINTFORMAT_TRANSLATE:
      return Translation(FromFixed(paint.u.translate.dx), FromFixed(paint.u.translate.dy));
    case FT_COLR_PAINTFORMAT_SCALE: {
      const FT_PaintScale& s = paint.u.scale;
      return AboutCentre(Affine{FromFixed(s.scale_x), 0, 0, FromFixed(s.scale_y), 0, 0}, FromFixed(s.center_x),
                         FromFixed(s.center_y));
    }
    case FT_COLR_PAINTFORMAT_ROTATE: {
      const FT_PaintRotate& r = paint.u.rotate;
      const double c = std::cos(Radians(r.angle)), s = std::sin(Radians(r.angle));
      return AboutCentre(Affine{c, -s, s, c, 0, 0}, FromFixed(r.center_x), FromFixed(r.center_y));
    }
    default: {
      const FT_PaintSkew& k = paint.u.skew;
      return AboutCentre(Affine{1, -std::tan(Radians(k.x_skew_angle)), std::tan(Radians(k.y_skew_angle)), 1, 0, 0},
                         FromFixed(k.center_x), FromFixed(k.center_y));
    }
  }
}

void GraphWalk::Gradient(const FT_COLR_Paint& paint, const Affine& m) {
  ColorFill fill;
  if (paint.format == FT_COLR_PAINTFORMAT_LINEAR_GRADIENT) {
    const FT_PaintLinearGradient& g = paint.u.linear_gradient;
    fill.kind = FillKind::kLinear;
    fill.line = ReadColorLine(face_, g.colorline, palette_);
    fill.x0 = FromFixed(g.p0.x), fill.y0 = FromFixed(g.p0.y);
    fill.x1 = FromFixed(g.p1.x), fill.y1 = FromFixed(g.p1.y);
    fill.x2 = FromFixed(g.p2.x), fill.y2 = FromFixed(g.p2.y);
  } else if (paint.format == FT_COLR_PAINTFORMAT_RADIAL_GRADIENT) {
    const FT_PaintRadialGradient& g = paint.u.radial_gradient;
    fill.kind = FillKind::kRadial;
    fill.line = ReadColorLine(face_, g.colorline, palette_);
    fill.x0 = FromFixed(g.c0.x), fill.y0 = FromFixed(g.c0.y), fill.r0 = FromFixed(g.r0);
    fill.x1 = FromFixed(g.c1.x), fill.y1 = FromFixed(g.c1.y), fill.r1 = FromFixed(g.r1);
  } else {
    const FT_PaintSweepGradient& g = paint.u.sweep_gradient;
    fill.kind = FillKind::kSweep;
    fill.line = ReadColorLine(face_, g.colorline, palette_);
    fill.x0 = FromFixed(g.center.x), fill.y0 = FromFixed(g.center.y);
    fill.startAngle = FromFixed(g.start_angle) * 180.0;
    fill.endAngle = FromFixed(g.end_angle) * 180.0;
  }
  sink_.Fill(fill, m);
}

// Colour version 0: each layer's outline filled with one palette colour.
void WalkLayers(FT_Face face, FT_UInt glyph, const Affine& m, const GlyphPalette& palette, ColorPaintSink& sink) {
  FT_LayerIterator it{};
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
  return ColorStop{0, c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, a * (c.alpha / 255.0f)};
}

bool ColorGlyphClipBox(FT_Face face, FT_UInt glyph, FontBox& box) {
  FT_ClipBox clip;
  if (!face->size || face->size->metrics.x_scale != 64 * 65536) return false;
  if (!FT_Get_Color_Glyph_ClipBox(face, glyph, &clip)) return false;
  // One pixel per unit: the 26.6 corners are font units times 64.
  const FT_Vector corners[] = {clip.bottom_left, clip.top_left, clip.top_right, clip.bottom_right};
  box = FontBox{1e300, 1e300, -1e300, -1e300};
  for (const FT_Vector& c : corners) {
    box.xMin = std::min(box.xMin, c.x / 64.0), box.xMax = std::max(box.xMax, c.x / 64.0);
    box.yMin = std::min(box.yMin, c.y / 64.0), box.yMax = std::max(box.yMax, c.y / 64.0);
  }
  return true;
}

void WalkColorGlyph(FT_Face face, FT_UInt glyph, const Affine& toTarget, const GlyphPalette& palette,
                    ColorPaintSink& sink) {
  FT_OpaquePaint root{nullptr, 0};
  if (FT_Get_Color_Glyph_Paint(face, glyph, FT_COLOR_NO_ROOT_TRANSFORM, &root)) {
    GraphWalk(face, palette, sink).Root(root, glyph, toTarget);
    return;
  }
  WalkLayers(face, glyph, toTarget, palette, sink);
}

FaceInFontUnits::FaceInFontUnits(FT_Face face) : face_(face) {
  saved_ = face->size;
  FT_Get_Transform(face, &matrix_, &delta_);
  FT_Set_Transform(face, nullptr, nullptr);
  if (FT_New_Size(face, &own_) != 0) {
    own_ = nullptr;
    return;
  }
  FT_Activate_Size(own_);
  ok_ = face->units_per_EM > 0 && FT_Set_Pixel_Sizes(face, face->units_per_EM, face->units_per_EM) == 0;
}

FaceInFontUnits::~FaceInFontUnits() {
  if (own_) {
    if (saved_) FT_Activate_Size(saved_);
    FT_Done_Size(own_);
  }
  FT_Set_Transform(face_, &matrix_, &delta_);
}

}  // namespace tolvane
