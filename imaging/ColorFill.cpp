/*
 * Gives a fill's premultiplied colour at a point. FillSampler turns the point into a position t on
 * the colour line by the fill's geometry; ColorLineAt then folds t into the stops' span, finds the
 * stops around it and mixes them. The sampler keeps a reference to the fill, so the fill must
 * outlive it, and stay unchanged, since the linear axis is worked out once in the constructor.
 * Where At returns false, `out` is left untouched.
 */
#include "imaging/ColorFill.h"

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

constexpr double kTiny = 1e-9;

// Folds `t` into the stops' span [first, last] as the extend mode says.
double Extended(const ColorLine& line, double t) {
  const double first = line.stops.front().offset;
  const double last = line.stops.back().offset;
  const double span = last - first;
  if (line.extend == ColorExtend::kPad || span <= kTiny) return std::clamp(t, first, last);
  // Folding over twice the span serves both modes, and fmod keeps the sign of its input, hence the
  // shift. For stops over 0..1, t = -0.25 becomes 1.75, which repeats as 0.75 and reflects as
  // 0.25.
  double u = std::fmod(t - first, 2 * span);
  if (u < 0) u += 2 * span;
  if (line.extend == ColorExtend::kRepeat) return first + std::fmod(u, span);
  return first + (u <= span ? u : 2 * span - u);
}

float Mix(float a, float b, float w) { return a + (b - a) * w; }

}  // namespace

PremulColor Premultiplied(const ColorStop& stop) {
  return PremulColor{stop.r * stop.a, stop.g * stop.a, stop.b * stop.a, stop.a};
}

PremulColor ColorLineAt(const ColorLine& line, double t) {
  if (line.stops.empty() || !std::isfinite(t)) return {};
  t = Extended(line, t);
  // This finds the first stop strictly after t, so the stops must be sorted; where several share
  // an offset, the last of them takes over at that point, giving a hard edge.
  const auto after = std::upper_bound(line.stops.begin(), line.stops.end(), t,
                                      [](double v, const ColorStop& s) { return v < s.offset; });
  if (after == line.stops.begin()) return Premultiplied(line.stops.front());
  if (after == line.stops.end()) return Premultiplied(line.stops.back());
  const ColorStop& a = *(after - 1);
  const ColorStop& b = *after;
  const double gap = b.offset - a.offset;
  const float w = gap > kTiny ? float((t - a.offset) / gap) : 1.0f;
  ColorStop mixed{t, Mix(a.r, b.r, w), Mix(a.g, b.g, w), Mix(a.b, b.b, w), Mix(a.a, b.a, w)};
  return Premultiplied(mixed);
}

bool LinearGradientAxis(const ColorFill& fill, double& x3, double& y3) {
  const double nx = -(fill.y2 - fill.y0), ny = fill.x2 - fill.x0;  // normal of p0-p2
  const double n2 = nx * nx + ny * ny;
  const double dx = fill.x1 - fill.x0, dy = fill.y1 - fill.y0;
  // Written as negated comparisons so that NaN coordinates are turned away too.
  if (!(n2 > kTiny) || !(dx * dx + dy * dy > kTiny)) return false;
  // Projects p0-p1 onto the normal: p0 (0, 0), p1 (100, 50), p2 (0, 100) give the normal (-100,
  // 0), along = -1 and p3 = (100, 0).
  const double along = (dx * nx + dy * ny) / n2;
  x3 = fill.x0 + nx * along;
  y3 = fill.y0 + ny * along;
  const double ax = x3 - fill.x0, ay = y3 - fill.y0;
  return std::isfinite(x3) && std::isfinite(y3) && ax * ax + ay * ay > kTiny;
}

FillSampler::FillSampler(const ColorFill& fill) : fill_(fill) {
  if (fill.kind != FillKind::kSolid && fill.line.stops.empty()) usable_ = false;
  if (fill.kind == FillKind::kLinear) {
    double x3 = 0, y3 = 0;
    // An undefined axis may leave axisLength2_ at zero; At tests usable_ before Parameter divides
    // by it.
    usable_ = usable_ && LinearGradientAxis(fill, x3, y3);
    ax_ = x3 - fill.x0;
    ay_ = y3 - fill.y0;
    axisLength2_ = ax_ * ax_ + ay_ * ay_;
  }
}

// Where a point lies on the colour line. For the radial gradient, the largest
// t whose circle (c0 + t (c1 - c0), r0 + t (r1 - r0)), radius not negative,
// passes through the point.
bool FillSampler::Parameter(double x, double y, double& t) const {
  switch (fill_.kind) {
    case FillKind::kSolid:
      return false;
    case FillKind::kLinear:
      t = ((x - fill_.x0) * ax_ + (y - fill_.y0) * ay_) / axisLength2_;
      return true;
    case FillKind::kSweep: {
      double angle = std::atan2(y - fill_.y0, x - fill_.x0) * 180.0 / M_PI;
      if (angle < 0) angle += 360.0;
      const double span = fill_.endAngle - fill_.startAngle;
      // With no sweep to divide by, t goes far to one side or the other, which under kPad gives
      // the first stop's colour before the angle and the last stop's from it on.
      if (std::fabs(span) < kTiny) {
        t = angle < fill_.startAngle ? -1e9 : 1e9;
        return true;
      }
      t = (angle - fill_.startAngle) / span;
      return true;
    }
    case FillKind::kRadial: {
      const double cdx = fill_.x1 - fill_.x0, cdy = fill_.y1 - fill_.y0, dr = fill_.r1 - fill_.r0;
      const double px = x - fill_.x0, py = y - fill_.y0;
      // The circle condition becomes a*t*t - 2*b*t + c = 0. For concentric circles of radius 0 and
      // 10 and a point 5 away, a = -100, b = 0 and c = 25, so the roots are 0.5 and -0.5, and 0.5
      // is taken.
      const double a = cdx * cdx + cdy * cdy - dr * dr;
      const double b = px * cdx + py * cdy + fill_.r0 * dr;
      const double c = px * px + py * py - fill_.r0 * fill_.r0;
      auto radiusOk = [&](double v) { return fill_.r0 + v * dr >= 0; };
      // When the centres lie as far apart as the radii differ, the squared term vanishes and 2*b*t
      // = c is left.
      if (std::fabs(a) < kTiny) {
        if (std::fabs(b) < kTiny) return false;
        t = c / (2 * b);
        return radiusOk(t);
      }
      const double disc = b * b - a * c;
      if (disc < 0) return false;
      const double root = std::sqrt(disc);
      // A negative a reverses which root is greater, so both are compared rather than assuming the
      // plus sign gives the larger.
      const double hi = std::max((b + root) / a, (b - root) / a);
      const double lo = std::min((b + root) / a, (b - root) / a);
      if (radiusOk(hi)) {
        t = hi;
        return true;
      }
      t = lo;
      return radiusOk(lo);
    }
  }
  return false;
}

bool FillSampler::At(double x, double y, PremulColor& out) const {
  if (!usable_) return false;
  if (fill_.kind == FillKind::kSolid) {
    out = Premultiplied(fill_.solid);
    return true;
  }
  double t = 0;
  if (!Parameter(x, y, t) || !std::isfinite(t)) return false;
  out = ColorLineAt(fill_.line, t);
  return true;
}

}  // namespace tolvane
