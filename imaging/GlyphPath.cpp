/*
 * Turns a placed glyph outline into a list of move, line and curve segments. TraceGlyphPath has
 * WithPlacedOutline hand it the outline, and FreeType's decomposition then calls the Tracer's
 * callbacks in contour order, each appending one segment to the path. The outline is only borrowed
 * during that call, so whatever is kept is copied out as doubles.
 */
#include "imaging/GlyphPath.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "imaging/Failure.h"
#include "imaging/GlyphOutline.h"

namespace tolvane {
namespace {

constexpr double kSubpixel = 64.0;

// Collects FreeType's decomposition, turning its 26.6 y-up points into icon
// pixels with y down.
struct Tracer {
  GlyphPath* path;
  int size;

  // The y axis is flipped about the icon's height: in a 16-pixel icon the 26.6 point (96, 64)
  // becomes (1.5, 15).
  PathPoint Point(const FT_Vector* v) const { return {double(v->x) / kSubpixel, size - double(v->y) / kSubpixel}; }

  void Add(PathStep step, std::initializer_list<const FT_Vector*> points) {
    PathSegment segment;
    segment.step = step;
    segment.pointCount = int(points.size());
    int i = 0;
    for (const FT_Vector* v : points) segment.points[std::size_t(i++)] = Point(v);
    path->segments.push_back(segment);
  }

  static Tracer& Of(void* user) { return *static_cast<Tracer*>(user); }
  static int MoveTo(const FT_Vector* to, void* user) {
    Of(user).Add(PathStep::kMove, {to});
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    Of(user).Add(PathStep::kLine, {to});
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Of(user).Add(PathStep::kQuadratic, {control, to});
    return 0;
  }
  static int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    Of(user).Add(PathStep::kCubic, {control1, control2, to});
    return 0;
  }
};

}  // namespace

GlyphPath TraceGlyphPath(FontLibrary& fonts, char32_t character, const IconLayout& layout, int size) {
  GlyphPath path;
  WithPlacedOutline(fonts, character, layout, RenderMode::kSmooth, size, [&](const FT_Outline& outline) {
    Tracer tracer{&path, size};
    // The two zeros are FreeType's shift and delta, so points arrive in plain 26.6 units, as Point
    // expects.
    const FT_Outline_Funcs steps{&Tracer::MoveTo, &Tracer::LineTo, &Tracer::ConicTo, &Tracer::CubicTo, 0, 0};
    if (FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &steps, &tracer) != 0)
      throw Failure(FailureKind::kGlyphDraw);
    path.evenOdd = (outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
  });
  return path;
}

}  // namespace tolvane
