#include "export/SvgWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export/ColorSvgIcon.h"
#include "imaging/ColorIcons.h"

namespace tolvane {
namespace {

// Path data counts in tenths of a unit: at 512 units a tenth is far below
// what any screen shows, and a point takes a few characters.
constexpr double kTenths = 10.0;

struct Tenths {
  long x = 0;
  long y = 0;
};

Tenths InTenths(const PathPoint& point) { return {std::lround(point.x * kTenths), std::lround(point.y * kTenths)}; }

// Writes path data with relative steps: each point is the difference from
// the step's start, so most numbers are short. The start moves by the
// rounded amounts, so rounding never accumulates.
class PathData {
 public:
  std::string Take() { return std::move(text_); }

  void Add(const PathSegment& segment) {
    static constexpr char kCommand[] = {'m', 'l', 'q', 'c'};
    if (segment.step == PathStep::kMove) {
      if (!text_.empty()) {
        text_ += 'z';
        current_ = contourStart_;
      }
    }
    text_ += kCommand[int(segment.step)];
    last_ = '\0';
    for (int i = 0; i < segment.pointCount; ++i) {
      const Tenths point = InTenths(segment.points[std::size_t(i)]);
      Number(point.x - current_.x);
      Number(point.y - current_.y);
      if (i + 1 == segment.pointCount) {
        current_ = point;
        if (segment.step == PathStep::kMove) contourStart_ = point;
      }
    }
  }

  void Close() {
    if (!text_.empty()) text_ += 'z';
  }

 private:
  // "-12.5", ".5", "3": a separator only where the number would run into
  // the one before it.
  void Number(long tenths) {
    std::string number = tenths < 0 ? "-" : "";
    const long magnitude = std::labs(tenths);
    if (magnitude / 10 != 0 || magnitude % 10 == 0) number += std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) number += "." + std::to_string(magnitude % 10);
    const bool joins = last_ != '\0' && number[0] != '-' && !(number[0] == '.' && lastHasPoint_);
    if (joins) text_ += ' ';
    text_ += number;
    last_ = number.back();
    lastHasPoint_ = number.find('.') != std::string::npos;
  }

  std::string text_;
  Tenths current_;
  Tenths contourStart_;
  char last_ = '\0';
  bool lastHasPoint_ = false;
};

}  // namespace

std::string SvgHexColor(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(color), GreenOf(color), BlueOf(color));
  return text;
}

std::string SvgNumber(double units) {
  const long tenths = std::lround(units * kTenths);
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "");
}

std::string SvgShapeElement(BackgroundShape shape, int side) {
  const std::string extent = std::to_string(side);
  if (shape == BackgroundShape::kCircle) {
    const std::string half = SvgNumber(side / 2.0);
    return "<circle cx=\"" + half + "\" cy=\"" + half + "\" r=\"" + half + "\"";
  }
  std::string rect = "<rect width=\"" + extent + "\" height=\"" + extent + "\"";
  if (shape == BackgroundShape::kRounded) rect += " rx=\"" + SvgNumber(kRoundedCornerShare * side) + "\"";
  return rect;
}

std::string SvgPathData(const GlyphPath& path) {
  PathData data;
  for (const PathSegment& segment : path.segments) data.Add(segment);
  data.Close();
  return data.Take();
}

Bytes EncodeSvg(const GlyphPath& path, int side, TColor glyphColor, std::optional<TColor> background,
                BackgroundShape shape, std::optional<TColor> darkGlyphColor) {
  const std::string extent = std::to_string(side);
  const bool cut = background && shape != BackgroundShape::kSquare;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + extent + " " + extent + "\">";
  // A style rule outranks the fill attribute, and only under a dark scheme.
  if (darkGlyphColor)
    svg += "<style>@media (prefers-color-scheme:dark){path{fill:" + SvgHexColor(*darkGlyphColor) + "}}</style>";
  // Ink the placement puts beyond a shaped background is cut off, as in the bitmaps.
  if (cut) svg += "<clipPath id=\"shape\">" + SvgShapeElement(shape, side) + "/></clipPath>";
  if (background) svg += SvgShapeElement(shape, side) + " fill=\"" + SvgHexColor(*background) + "\"/>";
  if (!path.segments.empty()) {
    svg += "<path fill=\"" + SvgHexColor(glyphColor) + "\"";
    if (cut) svg += " clip-path=\"url(#shape)\"";
    if (path.evenOdd) svg += " fill-rule=\"evenodd\"";
    svg += " d=\"" + SvgPathData(path) + "\"/>";
  }
  svg += "</svg>\n";
  return Bytes(svg.begin(), svg.end());
}

Bytes EncodeSvgIcon(FontLibrary& fonts, const PreviewOptions& look, std::optional<TColor> darkGlyphColor,
                    SvgBitmaps bitmaps) {
  if (const ColorGlyph* colour = ColorGlyphFor(fonts, look)) return EncodeColorSvg(*colour, look, bitmaps);
  const BackgroundShape shape = look.transparent ? BackgroundShape::kSquare : look.shape;
  const IconLayout layout{look.bold, look.center, ShapeMarginPercent(shape, look.marginPercent), kCanvasSide};
  const std::optional<TColor> background =
      look.transparent ? std::nullopt : std::optional<TColor>(look.chosenBackground);
  return EncodeSvg(TraceGlyphPath(fonts, look.character, layout, kSvgSide), kSvgSide, look.glyphColor, background, shape,
                   darkGlyphColor);
}

}  // namespace tolvane
