#include "imaging/StemPhase.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include FT_BBOX_H
#include FT_OUTLINE_H

#include "imaging/OutlineColumns.h"

namespace tolvane {
namespace {

constexpr FT_Pos kPixel = 64;  // 26.6
constexpr FT_Pos kStep = kPixel / 8;
constexpr FT_Pos kMostMove = kPixel / 2;
// Strokes thinner than a pixel stay grey wherever they sit: they are grown,
// each side alike, by these steps (26.6) until one pixel is dark enough.
constexpr FT_Pos kGrowthSteps[] = {kPixel / 8, kPixel / 4, 3 * kPixel / 8};

// How sharp an icon is: whether it has a dark enough pixel, and then the
// least move that gives it one (each move takes the icon further from the
// outline's own place), else its darkest pixel; last, how much of its ink
// is dark (the sum of squared coverage grows as grey pairs merge).
struct Sharpness {
  int darkest = 0;
  FT_Pos moved = 0;  // |dx| + |dy|, 26.6
  std::int64_t squares = 0;
  bool sharp() const { return darkest >= kSharpCoverage; }
  bool operator<(const Sharpness& other) const {
    if (sharp() != other.sharp()) return other.sharp();
    if (sharp() && moved != other.moved) return moved > other.moved;
    if (!sharp() && darkest != other.darkest) return darkest < other.darkest;
    return squares < other.squares;
  }
};

Sharpness SharpnessOf(const Coverage& coverage) {
  Sharpness sharpness;
  for (const std::uint8_t value : coverage) {
    sharpness.darkest = std::max<int>(sharpness.darkest, value);
    sharpness.squares += std::int64_t(value) * value;
  }
  return sharpness;
}

bool InsideIcon(const FT_BBox& box, FT_Pos dx, FT_Pos dy, int size) {
  const FT_Pos limit = FT_Pos(size) * kPixel;
  return box.xMin + dx >= 0 && box.xMax + dx <= limit && box.yMin + dy >= 0 && box.yMax + dy <= limit;
}

// The move of at most half a pixel each way that makes `outline` sharpest,
// with its drawing in `coverage` and its sharpness in `best`, where some
// move beats `best`; false where none does.
// `box` is the ink the moves must keep inside the icon: a grown outline's
// growth may be clipped at the icon's edge.
bool SharpestMove(FT_Library library, FT_Outline& outline, const FT_BBox& box, int size, Sharpness& best,
                  Coverage& coverage, FT_Vector& move) {
  bool found = false;
  Coverage trial(coverage.size());
  for (FT_Pos dy = -kMostMove; dy <= kMostMove; dy += kStep)
    for (FT_Pos dx = -kMostMove; dx <= kMostMove; dx += kStep) {
      if (!InsideIcon(box, dx, dy, size)) continue;
      std::fill(trial.begin(), trial.end(), 0);
      FT_Outline_Translate(&outline, dx, dy);
      const FT_Error error = DrawOutlineInColumns(library, outline, size, size, trial);
      FT_Outline_Translate(&outline, -dx, -dy);
      if (error != 0) continue;
      Sharpness sharpness = SharpnessOf(trial);
      sharpness.moved = std::abs(dx) + std::abs(dy);
      if (best < sharpness) {
        best = sharpness;
        coverage.swap(trial);
        trial.resize(coverage.size());
        move = FT_Vector{dx, dy};
        found = true;
      }
    }
  return found;
}

// `outline` grown by `growth` on every side, in an outline of its own.
class GrownOutline {
 public:
  GrownOutline(FT_Library library, const FT_Outline& outline, FT_Pos growth) : library_(library) {
    ok_ = FT_Outline_New(library, FT_UInt(outline.n_points), outline.n_contours, &outline_) == 0;
    ok_ = ok_ && FT_Outline_Copy(&outline, &outline_) == 0 && FT_Outline_EmboldenXY(&outline_, growth, growth) == 0;
    if (ok_) FT_Outline_Translate(&outline_, -growth / 2, -growth / 2);
  }
  ~GrownOutline() { FT_Outline_Done(library_, &outline_); }
  GrownOutline(const GrownOutline&) = delete;
  GrownOutline& operator=(const GrownOutline&) = delete;

  bool ok() const { return ok_; }
  FT_Outline& outline() { return outline_; }

 private:
  FT_Library library_;
  FT_Outline outline_{};
  bool ok_ = false;
};

}  // namespace

bool SharpenFaintStrokes(FT_Library library, FT_Outline& outline, int size, Coverage& coverage) {
  // Most icons have a dark enough pixel, found long before the end.
  const bool sharp = std::any_of(coverage.begin(), coverage.end(), [](std::uint8_t v) { return v >= kSharpCoverage; });
  if (sharp || outline.n_points == 0) return false;
  Sharpness best = SharpnessOf(coverage);
  FT_BBox box;
  FT_Outline_Get_BBox(&outline, &box);
  FT_Vector move{};
  bool sharpened = SharpestMove(library, outline, box, size, best, coverage, move);
  if (sharpened) {
    FT_Outline_Translate(&outline, move.x, move.y);
    FT_Outline_Get_BBox(&outline, &box);
  }
  for (const FT_Pos growth : kGrowthSteps) {
    if (best.sharp()) break;
    GrownOutline grown(library, outline, growth);
    // Only a darkest pixel that reaches the mark is worth the heavier strokes.
    Sharpness reached{kSharpCoverage - 1, 0, INT64_MAX};
    Coverage drawn(coverage.size());
    if (!grown.ok() || !SharpestMove(library, grown.outline(), box, size, reached, drawn, move)) continue;
    best = reached;
    coverage.swap(drawn);
    sharpened = true;
  }
  return sharpened;
}

}  // namespace tolvane
