#pragma once
#include <array>
#include <vector>

#include "imaging/OutlineIcons.h"

namespace tolvane {
class FontLibrary;
}

namespace tolvane {

// A point in icon pixels, y down, as an image's rows run.
struct PathPoint {
  double x = 0;
  double y = 0;
};

enum class PathStep { kMove, kLine, kQuadratic, kCubic };

// One step of a contour: the control points it needs, then where it ends.
struct PathSegment {
  PathStep step = PathStep::kMove;
  std::array<PathPoint, 3> points{};
  int pointCount = 1;
};

// A glyph's outline as closed contours. Each contour begins with kMove and
// returns to where it began; the inside is where the winding is not zero,
// or odd where `evenOdd`.
struct GlyphPath {
  std::vector<PathSegment> segments;
  bool evenOdd = false;
};

// The outline of `character` in `fonts` placed in an icon of `size` pixels exactly as
// the smooth icons of that size place it: cropped and centred or not, margin
// and bold as `layout` says. Empty for a blank character.
GlyphPath TraceGlyphPath(FontLibrary& fonts, char32_t character, const IconLayout& layout, int size);

}  // namespace tolvane
