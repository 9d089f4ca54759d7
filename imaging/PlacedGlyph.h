#pragma once
#include <cstdint>
#include <vector>

#include "imaging/Bitmap.h"
#include "imaging/BlendTable.h"
#include "imaging/Color.h"
#include "imaging/GlyphBounds.h"

namespace tolvane {

// A glyph drawn on a square canvas, kept as its antialiasing coverage rather
// than painted: every canvas pixel is the background except where the glyph
// covers it, and there it is the blend of the two colours by the coverage. Its
// pixels and its ink box are exactly those of the painted canvas, at a
// fraction of the cost of filling, blending and scanning a whole canvas.
class PlacedGlyph {
 public:
  PlacedGlyph(int side, TColor foreground, TColor background);

  int side() const { return side_; }
  TColor background() const { return background_; }

  // The canvas pixel at (x, y), 0 <= x, y < side: blue, green, red.
  const std::uint8_t* Pixel(int x, int y) const {
    const unsigned cx = unsigned(x - left_);
    const unsigned cy = unsigned(y - top_);
    if (cx < unsigned(width_) && cy < unsigned(height_)) return table_.bgr[coverage_[cy * width_ + cx]].data();
    return table_.bgr[0].data();
  }

  // The box of every pixel that differs from the background; the whole canvas
  // when none does.
  const GlyphBounds& Ink() const { return ink_; }
  bool HasInk() const { return hasInk_; }
  // The first pixel, in row order, that differs from the background; only
  // meaningful when HasInk().
  int FirstInkX() const { return firstInkX_; }

  // The canvas itself: filled with the background, the glyph blended over it.
  void PaintOnto(Bitmap24& canvas) const;

  // Takes the glyph's coverage for canvas columns [left, left + width) and
  // rows [top, top + height), which lie inside the canvas, row by row.
  void SetCoverage(int left, int top, int width, int height, std::vector<std::uint8_t> coverage);

 private:
  void MeasureInk();

  int side_;
  TColor background_;
  BlendTable table_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::vector<std::uint8_t> coverage_;
  GlyphBounds ink_;
  bool hasInk_ = false;
  int firstInkX_ = 0;
};

}  // namespace tolvane
