#pragma once
#include <vector>

namespace tolvane {

// A colour with its channels already multiplied by its alpha, all in 0..1.
struct PremulColor {
  float r = 0, g = 0, b = 0, a = 0;
};

// One stop of a colour line: where it lies on the line, and its colour as the
// font gives it (sRGB, not premultiplied), the stop's alpha already applied.
struct ColorStop {
  double offset = 0;
  float r = 0, g = 0, b = 0, a = 0;
};

// How a gradient goes on beyond its first and last stops.
enum class ColorExtend { kPad, kRepeat, kReflect };

// Stops in order of their offsets (sorted stably, as fonts may list them in
// any order).
struct ColorLine {
  std::vector<ColorStop> stops;
  ColorExtend extend = ColorExtend::kPad;
};

enum class FillKind { kSolid, kLinear, kRadial, kSweep };

// A colour source in the paint's own space (font units, y up).
//   kSolid:  `solid`.
//   kLinear: from p0 to p1, the colour constant along lines parallel to p0-p2.
//   kRadial: circles (p0, r0) to (p1, r1).
//   kSweep:  around p0, from `startAngle` to `endAngle` degrees counter-clockwise
//            from the positive x axis.
struct ColorFill {
  FillKind kind = FillKind::kSolid;
  ColorStop solid;
  ColorLine line;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double r0 = 0, r1 = 0;
  double startAngle = 0, endAngle = 0;
};

// The direction a linear gradient runs in: from p0 to p3, the foot of p1 on
// the line through p0 perpendicular to p0-p2. False for a gradient the font
// leaves undefined (p0 on p1 or p2, or p1 on the line p0-p2): it draws nothing.
bool LinearGradientAxis(const ColorFill& fill, double& x3, double& y3);

// Evaluates a fill over points of its space. Set up once per fill, then asked
// per pixel.
class FillSampler {
 public:
  explicit FillSampler(const ColorFill& fill);

  // False where the fill paints nothing at the point (outside a radial
  // gradient's cone, or a gradient the font leaves undefined).
  bool At(double x, double y, PremulColor& out) const;

 private:
  bool Parameter(double x, double y, double& t) const;

  const ColorFill& fill_;
  bool usable_ = true;
  double ax_ = 0, ay_ = 0, axisLength2_ = 1;  // linear: p3 - p0 and its squared length
};

// The colour line's colour at `t`, its extend applied; stops are interpolated
// in sRGB without premultiplying, then premultiplied, as SVG renderers do.
PremulColor ColorLineAt(const ColorLine& line, double t);

// Premultiplies one colour stop.
PremulColor Premultiplied(const ColorStop& stop);

}  // namespace tolvane
