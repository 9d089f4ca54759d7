/*
 * Joins the outlines of a text's pieces into one FT_Outline. A size must be set before Load, which
 * turns each piece's font-unit offsets and advance into 26.6 pixels by its face's current scale.
 * Each piece is copied into the run's own vectors before the next is loaded, because a face has
 * one glyph slot and the next load overwrites it.
 */
#include "imaging/GlyphRun.h"

#include <limits>
#include <set>

#include FT_OUTLINE_H

#include "imaging/SyntheticBold.h"

namespace tolvane {
namespace {

constexpr FT_Pos kPixel = 64;  // 26.6

// Rounds to the nearest whole pixel, halves upward: 95 gives 64, 96 gives 128.
FT_Pos WholePixel(FT_Pos value) { return (value + kPixel / 2) & ~(kPixel - 1); }

template <typename Use>
void ForEachFace(const std::vector<RunPiece>& pieces, Use use) {
  // Pieces may share a face, and its size need be set only once.
  std::set<FT_Face> done;
  for (const RunPiece& piece : pieces)
    if (done.insert(piece.face).second) use(piece.face);
}

}  // namespace

void GlyphRun::SetPixelSize(int pixels) const {
  ForEachFace(pieces_, [pixels](FT_Face face) { FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)); });
}

void GlyphRun::SetCharSize(FT_F26Dot6 height) const {
  ForEachFace(pieces_, [height](FT_Face face) { FT_Set_Char_Size(face, 0, height, 72, 72); });
}

bool GlyphRun::Load(FT_Int32 loadFlags) {
  points_.clear();
  tags_.clear();
  contours_.clear();
  const bool hinted = (loadFlags & FT_LOAD_NO_HINTING) == 0;
  FT_Pos pen = 0;
  int flags = 0;
  for (const RunPiece& piece : pieces_) {
    FT_Face face = piece.face;
    if (FT_Load_Glyph(face, piece.glyphIndex, FT_LOAD_NO_BITMAP | loadFlags) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
      return false;
    if (piece.emboldenShare != 0) EmboldenEvenly(face, piece.emboldenShare);
    const FT_Fixed xScale = face->size->metrics.x_scale, yScale = face->size->metrics.y_scale;
    FT_Pos dx = pen + FT_MulFix(piece.xOffset, xScale), dy = FT_MulFix(piece.yOffset, yScale);
    // Only the piece's position is rounded; the pen keeps its fraction, so rounding errors do not
    // add up along the text.
    if (hinted) {
      dx = WholePixel(dx);
      dy = WholePixel(dy);
    }
    const FT_Outline& outline = face->glyph->outline;
    if (points_.size() + std::size_t(outline.n_points) >
        std::size_t(std::numeric_limits<decltype(outline_.n_points)>::max()))
      return false;
    if (points_.empty()) flags = outline.flags;
    Append(outline, dx, dy);
    pen += FT_MulFix(piece.xAdvance, xScale);
  }
  // Set only after the last Append, since a growing vector may move its storage and leave earlier
  // pointers dangling.
  outline_.n_points = static_cast<decltype(outline_.n_points)>(points_.size());
  outline_.n_contours = static_cast<decltype(outline_.n_contours)>(contours_.size());
  outline_.points = points_.data();
  outline_.tags = tags_.data();
  outline_.contours = contours_.data();
  // Winding is nonzero for every piece alike; the first piece's direction
  // and precision flags stand for the run.
  outline_.flags = flags & ~FT_OUTLINE_OWNER;
  return true;
}

void GlyphRun::Append(const FT_Outline& piece, FT_Pos dx, FT_Pos dy) {
  // Contour ends are point indices within the piece, so they shift by the points already held:
  // after 10 points, an end of 3 becomes 13. Taken before the loop below adds more.
  const auto base = static_cast<decltype(outline_.n_points)>(points_.size());
  for (int i = 0; i < piece.n_points; ++i) {
    points_.push_back(FT_Vector{piece.points[i].x + dx, piece.points[i].y + dy});
    tags_.push_back(piece.tags[i]);
  }
  for (int i = 0; i < piece.n_contours; ++i)
    contours_.push_back(static_cast<decltype(contours_)::value_type>(piece.contours[i] + base));
}

}  // namespace tolvane
