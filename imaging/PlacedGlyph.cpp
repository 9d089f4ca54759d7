/*
 * Keeps a glyph as a rectangle of coverage bytes, turned into colours through the blend table only
 * when painted or read. Each new coverage is measured at once, so the ink box always matches it.
 * Before the first one the rectangle is empty and the box is the whole canvas.
 */
#include "imaging/PlacedGlyph.h"

#include <algorithm>
#include <cstring>

namespace tolvane {

PlacedGlyph::PlacedGlyph(int side, TColor foreground, TColor background)
    : side_(side), background_(background), table_(foreground, background) {
  MeasureInk();
}

// `coverage` must hold width * height bytes, since the loops below index it unchecked.
void PlacedGlyph::SetCoverage(int left, int top, int width, int height, std::vector<std::uint8_t> coverage) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  coverage_ = std::move(coverage);
  MeasureInk();
}

// The box of the pixels whose blend differs from the background: per row,
// the first and the last such pixel, found from each end.
void PlacedGlyph::MeasureInk() {
  int least = side_ - 1, leastRow = side_ - 1, greatest = 0, greatestRow = 0;
  hasInk_ = false;
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = coverage_.data() + std::size_t(y) * width_;
    int first = 0;
    while (first < width_ && !table_.inks[row[first]]) ++first;
    if (first == width_) continue;
    // Needs no bound: the pixel found from the left stops it.
    int last = width_ - 1;
    while (!table_.inks[row[last]]) --last;
    // Rows run downwards, so only the first inked one sets this.
    if (!hasInk_) firstInkX_ = left_ + first;
    hasInk_ = true;
    // With left_ 3, a row inked at 1 and 2 spans canvas columns 4 to 5.
    least = std::min(least, left_ + first);
    greatest = std::max(greatest, left_ + last);
    leastRow = std::min(leastRow, top_ + y);
    greatestRow = std::max(greatestRow, top_ + y);
  }
  ink_ = hasInk_ ? GlyphBounds{least, leastRow, greatest, greatestRow} : GlyphBounds{0, 0, side_ - 1, side_ - 1};
}

void PlacedGlyph::PaintOnto(Bitmap24& canvas) const {
  canvas = Bitmap24(side_, side_);
  canvas.fill(background_);
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = coverage_.data() + std::size_t(y) * width_;
    std::uint8_t* target = canvas.row(top_ + y) + std::size_t(left_) * Bitmap24::kBytesPerPixel;
    for (int x = 0; x < width_; ++x)
      if (row[x] != 0) std::memcpy(target + x * Bitmap24::kBytesPerPixel, table_.bgr[row[x]].data(), 3);
  }
}

}  // namespace tolvane
