/*
 * Turns a colour glyph's paint walk into SVG text as the calls arrive. Markup goes to the last
 * string in buffers_, while gradients, clip paths, masks and filters collect in defs_, and
 * Fragment puts the two together. A clip first waits on clips_ without markup, so that a first
 * fill can be written as the clip's own path; a sweep, a second fill, a nested clip or a composite
 * turns it into a group. A composite pushes one buffer for the backdrop and one for the source,
 * which EndComposite joins into the buffer below. Pushes and pops must therefore come balanced and
 * nested.
 */
#include "imaging/ColorSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "imaging/ColorOutline.h"

namespace tolvane {
namespace {

std::string Num(double v) {
  char buffer[40];
  // Six significant digits, so 0.1234567 is written 0.123457. Rounding noise below 1e-9 becomes a
  // plain 0, which also avoids a negative zero.
  std::snprintf(buffer, sizeof buffer, "%.6g", std::fabs(v) < 1e-9 ? 0.0 : v);
  return buffer;
}

bool Finite(const Affine& m) {
  return std::isfinite(m.xx) && std::isfinite(m.xy) && std::isfinite(m.yx) && std::isfinite(m.yy) &&
         std::isfinite(m.dx) && std::isfinite(m.dy);
}

bool Invertible(const Affine& m) {
  // A determinant near zero means the matrix flattens the plane onto a line or a point. Sweep
  // divides by it, so it must pass here first. The check on det itself catches finite entries
  // whose products overflow.
  const double det = m.xx * m.yy - m.xy * m.yx;
  return Finite(m) && std::isfinite(det) && std::fabs(det) >= 1e-12;
}

std::string Matrix(const Affine& m) {
  // SVG lists a matrix by columns, hence yx before xy: x goes to xx * x + xy * y + dx.
  return "matrix(" + Num(m.xx) + " " + Num(m.yx) + " " + Num(m.xy) + " " + Num(m.yy) + " " + Num(m.dx) + " " +
         Num(m.dy) + ")";
}

std::string Hex(float r, float g, float b) {
  // Clamping before scaling keeps a channel to two digits, as the 8-byte buffer requires: hash
  // sign, six digits, terminator. 0.5 gives 127.5, rounded to 128 and written 80.
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(r), byte(g), byte(b));
  return buffer;
}

// A premultiplied colour as an SVG paint (its colour unpremultiplied) and its
// opacity.
std::string PaintOf(const PremulColor& c, const char* paint, const char* opacity) {
  // SVG applies the opacity itself, so the channels are divided by alpha first: red 0.25 at alpha
  // 0.5 becomes red 0.5 with opacity 0.5. At zero alpha the division is skipped and the black is
  // invisible.
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  const std::string colour = a > 0 ? Hex(c.r / a, c.g / a, c.b / a) : "#000000";
  return std::string(" ") + paint + "=\"" + colour + "\" " + opacity + "=\"" + Num(a) + "\"";
}

const char* SpreadMethod(ColorExtend extend) {
  return extend == ColorExtend::kRepeat ? "repeat" : extend == ColorExtend::kReflect ? "reflect" : "pad";
}

const char* BlendName(CompositeMode mode) {
  // The names must follow the order of the enumerators from kScreen on, with multiply after
  // exclusion. A mode before kScreen would index below the table, so EndComposite handles those in
  // cases of their own.
  static const char* const names[] = {"screen", "overlay", "darken", "lighten", "color-dodge", "color-burn",
                                      "hard-light", "soft-light", "difference", "exclusion", "multiply",
                                      "hue", "saturation", "color", "luminosity"};
  return names[int(mode) - int(CompositeMode::kScreen)];
}

std::string Point(double x, double y) { return Num(x) + " " + Num(y); }

}  // namespace

// buffers_ starts with one empty string, the drawing itself, so Out() has a target before any
// composite begins. The prefix keeps ids apart when several fragments share a document, provided
// their prefixes differ.
ColorSvgWriter::ColorSvgWriter(FT_Face face, std::string_view idPrefix, const FontBox& userBounds)
    : face_(face), prefix_(idPrefix), bounds_(userBounds), buffers_(1) {}

std::string ColorSvgWriter::NewId() { return prefix_ + std::to_string(nextId_++); }

void ColorSvgWriter::PushClip(std::string path, bool evenOdd) {
  // The enclosing clip's group has to be open before anything nests in it. So only the last entry
  // of clips_ can still be pending.
  OpenPendingClip();
  clips_.push_back(Clip{std::move(path), evenOdd});
}

// The innermost clip, until now kept back in case a lone fill could be
// written as its path, becomes a clipped group.
void ColorSvgWriter::OpenPendingClip() {
  // A consumed clip is not excluded here: its path is already written, and the group opened now
  // holds what is drawn after it.
  if (clips_.empty() || clips_.back().opened) return;
  Clip& clip = clips_.back();
  const std::string id = NewId();
  defs_ += "<clipPath id=\"" + id + "\">";
  // An empty clipPath hides all it is applied to, which is right for a shape that covers nothing.
  if (!clip.path.empty())
    defs_ += "<path d=\"" + clip.path + "\"" + (clip.evenOdd ? " clip-rule=\"evenodd\"" : "") + "/>";
  defs_ += "</clipPath>";
  Out() += "<g clip-path=\"url(#" + id + ")\">";
  clip.opened = true;
}

void ColorSvgWriter::PushClipGlyph(FT_UInt glyph, const Affine& toUser) {
  const FT_Outline* outline = nullptr;
  if (!LoadFontUnitOutline(face_, glyph, outline)) ThrowColorGlyphFailure(face_);
  // A glyph without an outline still pushes a clip, so that the matching PopClip finds its entry
  // and fills inside it draw nothing.
  if (!outline) {
    PushClip({}, false);
    return;
  }
  PushClip(OutlinePathData(*outline, toUser), (outline->flags & FT_OUTLINE_EVEN_ODD_FILL) != 0);
}

void ColorSvgWriter::PushClipBox(const FontBox& box, const Affine& toUser) {
  // The box goes through the matrix as an outline, so under a rotation or skew it stays an exact
  // parallelogram.
  BoxOutline shape(box);
  PushClip(OutlinePathData(shape.outline, toUser), false);
}

void ColorSvgWriter::PopClip() {
  // A clip that was never opened leaves no group to close and no definition behind.
  if (clips_.back().opened) Out() += "</g>";
  clips_.pop_back();
}

std::string ColorSvgWriter::BoundsRect() const {
  // The tag is left open for Fill to add the paint attributes and close it.
  return "<rect x=\"" + Num(bounds_.xMin) + "\" y=\"" + Num(bounds_.yMin) + "\" width=\"" +
         Num(bounds_.xMax - bounds_.xMin) + "\" height=\"" + Num(bounds_.yMax - bounds_.yMin) + "\"";
}

void ColorSvgWriter::Fill(const ColorFill& fill, const Affine& toUser) {
  if (fill.kind == FillKind::kSweep) {
    // A sweep is many paths, not one paint attribute, so it cannot be written as the clip's path
    // and needs the group.
    OpenPendingClip();
    Sweep(fill, toUser);
    return;
  }
  const std::string attributes = FillAttributes(fill, toUser);
  if (attributes.empty()) return;
  // The first fill in a pending clip becomes the path. With a red and then a blue fill in one
  // clip, red is written as the path, then the clip opens as a group and blue fills the bounds
  // inside it.
  if (!clips_.empty() && !clips_.back().opened && !clips_.back().consumed) {
    Clip& clip = clips_.back();
    clip.consumed = true;
    if (clip.path.empty()) return;
    Out() += "<path d=\"" + clip.path + "\"" + (clip.evenOdd ? " fill-rule=\"evenodd\"" : "") + attributes + "/>";
    return;
  }
  OpenPendingClip();
  Out() += BoundsRect() + attributes + "/>";
}

std::string ColorSvgWriter::GradientStops(const ColorLine& line) {
  // Offsets are rescaled to run from 0 to 1, so 0.25, 0.5, 0.75 become 0, 0.5, 1; FillAttributes
  // moves the gradient's ends to match. It also makes sure that there are stops and that span is
  // not zero.
  const double first = line.stops.front().offset, span = line.stops.back().offset - first;
  std::string stops;
  for (const ColorStop& stop : line.stops) {
    stops += "<stop offset=\"" + Num((stop.offset - first) / span) + "\" stop-color=\"" + Hex(stop.r, stop.g, stop.b) +
             "\" stop-opacity=\"" + Num(stop.a) + "\"/>";
  }
  return stops;
}

// The fill and fill-opacity attributes of a solid or gradient fill (a
// gradient defined on the way); empty for a fill that paints nothing.
std::string ColorSvgWriter::FillAttributes(const ColorFill& fill, const Affine& toUser) {
  if (fill.kind == FillKind::kSolid) return PaintOf(Premultiplied(fill.solid), "fill", "fill-opacity");
  if (fill.line.stops.empty() || !Invertible(toUser)) return {};
  const ColorLine& line = fill.line;
  const double first = line.stops.front().offset, last = line.stops.back().offset;
  // With all stops at one offset there is no span to divide by, and the last stop's colour fills
  // the whole shape.
  if (last - first < 1e-9) return PaintOf(Premultiplied(line.stops.back()), "fill", "fill-opacity");
  const std::string id = NewId();
  // The gradient's coordinates stay in the fill's own space and gradientTransform carries them to
  // user space, so circles may become ellipses.
  const std::string common = "id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" gradientTransform=\"" +
                             Matrix(toUser) + "\" spreadMethod=\"" + SpreadMethod(line.extend) + "\"";
  if (fill.kind == FillKind::kLinear) {
    double x3 = 0, y3 = 0;
    if (!LinearGradientAxis(fill, x3, y3)) return {};
    // The point at t along the axis, from (x0, y0) at 0 to (x3, y3) at 1. On an axis from 0 to 100
    // with stops from 0.25 to 0.75, the written line runs from 25 to 75.
    auto at = [&](double t) { return std::pair(fill.x0 + t * (x3 - fill.x0), fill.y0 + t * (y3 - fill.y0)); };
    const auto [ax, ay] = at(first);
    const auto [bx, by] = at(last);
    defs_ += "<linearGradient " + common + " x1=\"" + Num(ax) + "\" y1=\"" + Num(ay) + "\" x2=\"" + Num(bx) +
             "\" y2=\"" + Num(by) + "\">" + GradientStops(line) + "</linearGradient>";
  } else {
    // The circle at t, centre and radius both interpolated; the first becomes SVG's focal circle,
    // the last its outer one. A stop before 0 can take the radius negative, which SVG does not
    // allow: radii 10 and 50 at t = -0.5 give -10, written as 0.
    auto circle = [&](double t) {
      return std::tuple<double, double, double>(fill.x0 + t * (fill.x1 - fill.x0), fill.y0 + t * (fill.y1 - fill.y0),
                        std::max(0.0, fill.r0 + t * (fill.r1 - fill.r0)));
    };
    const auto [fx, fy, fr] = circle(first);
    const auto [cx, cy, r] = circle(last);
    defs_ += "<radialGradient " + common + " fx=\"" + Num(fx) + "\" fy=\"" + Num(fy) + "\" fr=\"" + Num(fr) +
             "\" cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\">" + GradientStops(line) +
             "</radialGradient>";
  }
  return " fill=\"url(#" + id + ")\"";
}

// A fan of opaque wedges about the centre, reaching past the bounds. Each
// spans two degrees (the last only one) and the next, drawn over it, leaves
// one showing, so that no seam lets the background through; each also starts a little behind the
// centre, so that the centre is covered whole rather than by the slivers of
// every wedge. Where the colours are not all opaque, their alpha is a second
// fan of greys, used as a mask, since overlapping translucent wedges would
// add up.
void ColorSvgWriter::Sweep(const ColorFill& fill, const Affine& toUser) {
  if (fill.line.stops.empty() || !Invertible(toUser)) return;
  const double det = toUser.xx * toUser.yy - toUser.xy * toUser.yx;
  double reach = 0;
  for (double ux : {bounds_.xMin, bounds_.xMax}) {
    for (double uy : {bounds_.yMin, bounds_.yMax}) {
      // The corners are taken back through the inverse matrix, since the wedges are laid out in
      // the fill's own space. reach ends as the distance from the centre to the farthest corner.
      const double x = ux - toUser.dx, y = uy - toUser.dy;
      const double px = (toUser.yy * x - toUser.xy * y) / det - fill.x0;
      const double py = (-toUser.yx * x + toUser.xx * y) / det - fill.y0;
      reach = std::max(reach, std::hypot(px, py));
    }
  }
  if (!std::isfinite(reach)) return;
  // A wedge's outer edge is a straight chord that passes slightly inside the radius, so the margin
  // keeps the corners covered.
  reach = reach * 1.25 + 1;
  auto user = [&](double angle, double distance) {
    const double x = fill.x0 + distance * std::cos(angle * M_PI / 180);
    const double y = fill.y0 + distance * std::sin(angle * M_PI / 180);
    return Point(toUser.xx * x + toUser.xy * y + toUser.dx, toUser.yx * x + toUser.yy * y + toUser.dy);
  };
  const FillSampler sampler(fill);
  std::string colours, alphas;
  bool translucent = false;
  for (int degree = 0; degree < 360; ++degree) {
    const double middle = degree + 0.5;
    PremulColor c;
    if (!sampler.At(fill.x0 + std::cos(middle * M_PI / 180), fill.y0 + std::sin(middle * M_PI / 180), c)) c = {};
    // Wedge 10 runs from 10 to 12 degrees and wedge 11 then covers it from 11 on. The last stops
    // at 360, since 361 would paint over wedge 0, drawn first.
    const std::string wedge =
        "<path d=\"M" + user(middle + 180, reach / 200) + "L" + user(degree, reach) + "L" + user(std::min(degree + 2, 360), reach) + "Z\"";
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    translucent = translucent || a < 1;
    colours += wedge + " fill=\"" + (a > 0 ? Hex(c.r / a, c.g / a, c.b / a) : "#000000") + "\"/>";
    // A mask works by luminance, and a grey with all channels at a has luminance a.
    alphas += wedge + " fill=\"" + Hex(a, a, a) + "\"/>";
  }
  if (!translucent) {
    Out() += "<g>" + colours + "</g>";
    return;
  }
  const std::string mask = NewId();
  defs_ += "<mask id=\"" + mask + "\" maskUnits=\"userSpaceOnUse\"" + RegionAttributes() + ">" + alphas + "</mask>";
  Out() += "<g mask=\"url(#" + mask + ")\">" + colours + "</g>";
}

void ColorSvgWriter::BeginComposite() {
  // The clip's group must open in the outer buffer, where the joined result will go, and not
  // inside the backdrop's.
  OpenPendingClip();
  buffers_.emplace_back();
}

void ColorSvgWriter::BeginCompositeSource() { buffers_.emplace_back(); }

std::string ColorSvgWriter::RegionAttributes() const {
  return " x=\"" + Num(bounds_.xMin) + "\" y=\"" + Num(bounds_.yMin) + "\" width=\"" + Num(bounds_.xMax - bounds_.xMin) +
         "\" height=\"" + Num(bounds_.yMax - bounds_.yMin) + "\"";
}

// The source drawn through a filter that joins it with the backdrop, kept
// as a definition the filter draws as an image, by one of feComposite's
// operators; `backdropFirst` swaps the two inputs.
std::string ColorSvgWriter::Joined(const std::string& source, const std::string& backdrop, const char* op,
                                   bool backdropFirst) {
  const std::string group = NewId(), filter = NewId();
  // The backdrop moves into the definitions, so it is drawn through the filter alone and not a
  // second time beneath it.
  defs_ += "<g id=\"" + group + "\">" + backdrop + "</g>";
  const char* in = backdropFirst ? "b" : "SourceGraphic";
  const char* in2 = backdropFirst ? "SourceGraphic" : "b";
  // The sum is k1 * in * in2 + k2 * in + k3 * in2 + k4, so these factors add the inputs: 0.3 and
  // 0.4 give 0.7.
  const std::string arithmetic = std::string(op) == "arithmetic" ? " k1=\"0\" k2=\"1\" k3=\"1\" k4=\"0\"" : "";
  // The region is fixed to the bounds because the default follows the source's own box and would
  // cut off backdrop outside it. Filters work in linear light unless told otherwise, hence the
  // explicit sRGB.
  defs_ += "<filter id=\"" + filter + "\" filterUnits=\"userSpaceOnUse\"" + RegionAttributes() +
           " color-interpolation-filters=\"sRGB\"><feImage href=\"#" + group + "\" result=\"b\"/><feComposite in=\"" +
           in + "\" in2=\"" + in2 + "\" operator=\"" + op + "\"" + arithmetic + "/></filter>";
  return "<g filter=\"url(#" + filter + ")\">" + source + "</g>";
}

void ColorSvgWriter::EndComposite(CompositeMode mode) {
  // The source was pushed last, so it comes off first. After both pops Out() is again the buffer
  // the composite started in.
  const std::string source = std::move(buffers_.back());
  buffers_.pop_back();
  const std::string backdrop = std::move(buffers_.back());
  buffers_.pop_back();
  const std::string& s = source;
  const std::string& b = backdrop;
  std::string joined;
  switch (mode) {
    case CompositeMode::kClear: break;
    case CompositeMode::kSrc: joined = s; break;
    case CompositeMode::kDest: joined = b; break;
    case CompositeMode::kSrcOver: joined = b + s; break;
    case CompositeMode::kDestOver: joined = s + b; break;
    case CompositeMode::kSrcIn: joined = Joined(s, b, "in", false); break;
    case CompositeMode::kDestIn: joined = Joined(s, b, "in", true); break;
    case CompositeMode::kSrcOut: joined = Joined(s, b, "out", false); break;
    case CompositeMode::kDestOut: joined = Joined(s, b, "out", true); break;
    case CompositeMode::kSrcAtop: joined = Joined(s, b, "atop", false); break;
    case CompositeMode::kDestAtop: joined = Joined(s, b, "atop", true); break;
    case CompositeMode::kXor: joined = Joined(s, b, "xor", false); break;
    case CompositeMode::kPlus: joined = Joined(s, b, "arithmetic", false); break;
    default: joined = b + "<g style=\"mix-blend-mode:" + std::string(BlendName(mode)) + "\">" + s + "</g>"; break;
  }
  // Isolation keeps a blend mode from reaching what was drawn before the composite.
  if (!joined.empty()) Out() += "<g style=\"isolation:isolate\">" + joined + "</g>";
}

std::string ColorSvgWriter::Fragment() const {
  // The front buffer is complete only once the composites have ended and the clips are popped.
  return "<g>" + (defs_.empty() ? std::string() : "<defs>" + defs_ + "</defs>") + buffers_.front() + "</g>";
}

}  // namespace tolvane
