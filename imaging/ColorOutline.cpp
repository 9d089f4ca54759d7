/*
 * Takes glyph outlines and boxes in font units through an affine map into either a coverage mask
 * or SVG path text. Callers fetch an outline from the face or build one from a box, then hand it
 * with its map to one of the two converters, which leave the outline itself unchanged. Masks count
 * rows from the top while FreeType counts scan lines from the bottom, so rendering turns y over
 * when placing points and the span callback turns it back.
 */
#include "imaging/ColorOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include FT_OUTLINE_H

namespace tolvane {
namespace {

// Points are held to this many pixels about the origin: far beyond any
// raster, near enough for FreeType's rasteriser, which refuses outlines that
// reach much further. Only a shape reaching beyond it is bent by the hold.
constexpr double kPixelLimit = 1 << 14;

struct SpanTarget {
  CoverageMask* mask;
  int rasterHeight;
};

void AddSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* target = static_cast<SpanTarget*>(user);
  CoverageMask& mask = *target->mask;
  const int row = target->rasterHeight - 1 - y;
  if (row < mask.y0 || row >= mask.y1) return;
  for (int i = 0; i < count; ++i) {
    const int from = std::max<int>(spans[i].x, mask.x0);
    const int to = std::min<int>(spans[i].x + spans[i].len, mask.x1);
    for (int x = from; x < to; ++x) mask.at(x, row) = spans[i].coverage / 255.0f;
  }
}

struct PathWriter {
  const Affine& m;
  std::string text;
  bool open = false;
  // Cleared by any bad point and not set again; OutlinePathData then drops all the text.
  bool finite = true;

  void Point(const FT_Vector* v) {
    const double x = m.xx * v->x + m.xy * v->y + m.dx;
    const double y = m.yx * v->x + m.yy * v->y + m.dy;
    if (!std::isfinite(x) || !std::isfinite(y)) finite = false;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %.3f %.3f", x, y);
    text += buffer;
  }
};

PathWriter& Writer(void* user) { return *static_cast<PathWriter*>(user); }

// A contour is closed when the next one begins, and OutlinePathData closes the last, so a second
// contour follows the first as "Z M". Returning 0 tells FreeType to go on.
int MoveTo(const FT_Vector* to, void* user) {
  PathWriter& w = Writer(user);
  w.text += w.open ? "Z M" : "M";
  w.open = true;
  w.Point(to);
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  Writer(user).text += "L";
  Writer(user).Point(to);
  return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  Writer(user).text += "Q";
  Writer(user).Point(control);
  Writer(user).Point(to);
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Writer(user).text += "C";
  Writer(user).Point(c1);
  Writer(user).Point(c2);
  Writer(user).Point(to);
  return 0;
}

}  // namespace

bool LoadFontUnitOutline(FT_Face face, FT_UInt glyph, const FT_Outline*& outline) {
  outline = nullptr;
  // FT_LOAD_NO_SCALE keeps the points in the font's design units; scaled points would depend on
  // the face's current size and not fit maps that start from font units.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return false;
  if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0)
    outline = &face->glyph->outline;
  return true;
}

// The outline points into this object's own arrays, so a plain copy would still refer to the
// original's points. Clamping to 1e9 keeps each coordinate within even a 32-bit FT_Pos.
BoxOutline::BoxOutline(const FontBox& box) {
  // The box's corners; FreeType's fixed points carry the fraction-free units.
  const double xs[] = {box.xMin, box.xMin, box.xMax, box.xMax};
  const double ys[] = {box.yMin, box.yMax, box.yMax, box.yMin};
  for (int i = 0; i < 4; ++i) {
    points[i].x = FT_Pos(std::llround(std::clamp(xs[i], -1e9, 1e9)));
    points[i].y = FT_Pos(std::llround(std::clamp(ys[i], -1e9, 1e9)));
    tags[i] = FT_CURVE_TAG_ON;
  }
  outline.n_points = 4;
  outline.n_contours = 1;
  outline.points = points;
  outline.tags = tags;
  outline.contours = &contour;
}

void RenderCoverage(FT_Library library, const FT_Outline& outline, const Affine& m, int rasterHeight,
                    CoverageMask& mask) {
  // Zeroed before anything can return, so every early exit leaves a blank mask of the right size.
  mask.alpha.assign(std::size_t(std::max(0, mask.width())) * std::max(0, mask.y1 - mask.y0), 0.0f);
  if (mask.empty() || outline.n_points <= 0) return;
  FT_Outline placed;
  if (FT_Outline_New(library, outline.n_points, outline.n_contours, &placed) != 0) return;
  FT_Outline_Copy(&outline, &placed);
  bool finite = true;
  for (int i = 0; i < placed.n_points; ++i) {
    const double x = outline.points[i].x, y = outline.points[i].y;
    const double px = m.xx * x + m.xy * y + m.dx;
    const double py = m.yx * x + m.yy * y + m.dy;
    if (!std::isfinite(px) || !std::isfinite(py)) finite = false;
    if (!finite) break;
    placed.points[i].x = FT_Pos(std::llround(std::clamp(px, -kPixelLimit, kPixelLimit) * 64));
    placed.points[i].y = FT_Pos(std::llround(std::clamp(rasterHeight - py, -kPixelLimit, kPixelLimit) * 64));
  }
  if (finite) {
    SpanTarget target{&mask, rasterHeight};
    FT_Raster_Params params{};
    params.source = &placed;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = AddSpans;
    params.user = &target;
    // The window is turned over as well: rows 2 to 5 of 32 become 27 to 30. The clip flag makes
    // FreeType use this box, and the direct flag sends spans to the callback instead of a bitmap.
    params.clip_box = FT_BBox{mask.x0, rasterHeight - mask.y1, mask.x1, rasterHeight - mask.y0};
    FT_Outline_Render(library, &placed, &params);
  }
  FT_Outline_Done(library, &placed);
}

std::string OutlinePathData(const FT_Outline& outline, const Affine& toUser) {
  PathWriter writer{toUser, {}, false, true};
  FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  FT_Outline copy = outline;
  if (FT_Outline_Decompose(&copy, &funcs, &writer) != 0 || !writer.finite) return {};
  if (writer.open) writer.text += "Z";
  return writer.text;
}

FontBox OutlineBox(const FT_Outline& outline) {
  FT_BBox box;
  FT_Outline copy = outline;
  // The control box counts off-curve points too, so it can be larger than the filled shape.
  FT_Outline_Get_CBox(&copy, &box);
  return FontBox{double(box.xMin), double(box.yMin), double(box.xMax), double(box.yMax)};
}

}  // namespace tolvane
