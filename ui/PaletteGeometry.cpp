/*
 * Works out where category bands, captions and buttons lie, and turns points and heights back into
 * positions. layout() stores the bands that the other methods read, so it has to run before them
 * and again when the width, metrics, items or folding change. Bands are stacked from 0 downwards
 * without gaps, and coordinates count from the top of the whole content, not of the scrolled view.
 */
#include "ui/PaletteGeometry.h"

#include <algorithm>

namespace tolvane {

void PaletteGeometry::layout(const std::vector<std::unique_ptr<TButtonCategory>>& categories,
                             int width, const PaletteMetrics& metrics) {
  metrics_ = metrics;
  width_ = width;
  // At least one column, however narrow the width, because columns_ is a divisor below.
  columns_ = std::max(1, (width - buttonsLeft()) / metrics.buttonWidth);
  bands_.clear();
  bands_.reserve(categories.size());
  int top = 0;
  for (const auto& category : categories) {
    BandLayout band;
    band.top = top;
    band.itemCount = int(category->Items.size());
    band.collapsed = category->Collapsed;
    // Rounds up: 9 items in 4 columns give 12 / 4 = 3 rows, and no items give 3 / 4 = 0.
    band.rows = (band.itemCount + columns_ - 1) / columns_;
    // An empty expanded band still needs room for its caption strip.
    const int body = band.collapsed ? metrics.captionLine
                                    : std::max(band.rows * metrics.buttonHeight, metrics.captionLine);
    band.height = body + kPadTop + kPadBottom;
    top += band.height;
    bands_.push_back(band);
  }
  contentHeight_ = top;
}

QRect PaletteGeometry::bandRect(int category) const {
  const BandLayout& b = band(category);
  return {0, b.top, width_, b.height};
}

QRect PaletteGeometry::captionRect(int category) const {
  const QRect rect = bandRect(category);
  // A folded band is caption over its full width.
  if (band(category).collapsed) return rect;
  return {rect.left(), rect.top(), buttonsLeft(), rect.height()};
}

QRect PaletteGeometry::itemRect(int category, int item) const {
  if (band(category).collapsed) return {};
  // With 4 columns, item 9 lies in column 1 of row 2, both counted from 0.
  return {buttonsLeft() + (item % columns_) * metrics_.buttonWidth,
          rowsTop(category) + (item / columns_) * metrics_.buttonHeight, metrics_.buttonWidth,
          metrics_.buttonHeight};
}

QRect PaletteGeometry::rowRect(int category, int row) const {
  return {0, rowsTop(category) + row * metrics_.buttonHeight, width_, metrics_.buttonHeight};
}

QRect PaletteGeometry::rowOf(PalettePosition position) const {
  if (position.isNone()) return {};
  if (!position.isButton() || band(position.category).collapsed) return bandRect(position.category);
  return rowRect(position.category, position.item / columns_);
}

QRect PaletteGeometry::visibleRectOf(PalettePosition position) const {
  if (position.isNone()) return {};
  const BandLayout& b = band(position.category);
  if (b.collapsed) return bandRect(position.category);
  if (position.isButton()) return itemRect(position.category, position.item);
  // For the header of an open band only a strip one row high counts, as the whole band may be
  // taller than the view.
  return {0, b.top, width_, std::min(b.height, kPadTop + metrics_.buttonHeight)};
}

int PaletteGeometry::categoryAt(int y) const {
  if (y < 0 || y >= contentHeight_) return -1;
  // Finds the first band that starts below y; the one before it holds y. With tops 0, 50 and 90, y
  // = 50 finds index 2 and returns 1.
  const auto after = std::upper_bound(bands_.begin(), bands_.end(), y,
                                      [](int value, const BandLayout& b) { return value < b.top; });
  return int(after - bands_.begin()) - 1;
}

PaletteHit PaletteGeometry::hitTest(QPoint point) const {
  if (point.x() < 0 || point.x() >= width_) return {};
  const int category = categoryAt(point.y());
  if (category < 0) return {};
  const BandLayout& b = band(category);
  const PaletteHit onBand{PalettePosition::Header(category), false};
  if (b.collapsed || point.x() < buttonsLeft()) return {PalettePosition::Header(category), true};

  const int dx = point.x() - buttonsLeft();
  const int dy = point.y() - rowsTop(category);
  // Must come before the division, which rounds towards zero: -3 / 24 is 0 and would pass for the
  // first row.
  if (dy < 0) return onBand;
  const int column = dx / metrics_.buttonWidth;
  const int row = dy / metrics_.buttonHeight;
  // A strip too narrow for a button can remain on the right; without this test its column would
  // yield the first item of the next row.
  if (column >= columns_ || row >= b.rows) return onBand;
  const int item = row * columns_ + column;
  if (item >= b.itemCount) return onBand;
  return {PalettePosition::Button(category, item), false};
}

PalettePosition PaletteGeometry::nearestSlot(int y, int column) const {
  if (bands_.empty()) return {};
  const int category = categoryAt(std::clamp(y, 0, contentHeight_ - 1));
  const BandLayout& b = band(category);
  if (b.collapsed || b.itemCount == 0) return PalettePosition::Header(category);
  const int row = std::clamp((y - rowsTop(category)) / metrics_.buttonHeight, 0, b.rows - 1);
  // A short last row gives its last item: with 9 items in 4 columns, row 2 and column 3 ask for
  // item 11 and get 8.
  return PalettePosition::Button(category, std::min(row * columns_ + column, b.itemCount - 1));
}

int PaletteGeometry::columnOf(PalettePosition position) const {
  return position.isButton() ? position.item % columns_ : 0;
}

TopRowAnchor PaletteGeometry::anchorAt(int y) const {
  const int category = categoryAt(y);
  if (category < 0) return {};
  const BandLayout& b = band(category);
  const int dy = y - rowsTop(category);
  if (b.collapsed || b.rows == 0 || dy < 0) return {category, -1, y - b.top};
  // The padding under the last row counts as part of that row, so the offset may exceed the row's
  // height; anchorTop caps it.
  const int row = std::min(dy / metrics_.buttonHeight, b.rows - 1);
  return {category, row * columns_, y - rowRect(category, row).top()};
}

int PaletteGeometry::anchorTop(const TopRowAnchor& anchor) const {
  if (anchor.category < 0 || anchor.category >= categoryCount()) return 0;
  const BandLayout& b = band(anchor.category);
  // The cap keeps the result inside the band if it has become shorter since the anchor was taken.
  if (anchor.firstItem < 0) return b.top + std::min(anchor.offset, b.height - 1);
  // The row folded away with its band: show the band from its top.
  if (b.collapsed || anchor.firstItem >= b.itemCount) return b.top;
  // The anchor names an item, not a row, so it survives a new column count: item 8 is in row 2 of
  // 4 columns, but in row 1 of 6.
  const QRect row = rowRect(anchor.category, anchor.firstItem / columns_);
  return row.top() + std::min(anchor.offset, row.height() - 1);
}

}  // namespace tolvane
