#pragma once
#include <QPoint>
#include <QRect>

#include <memory>
#include <vector>

#include "ui/PalettePosition.h"
#include "ui/TButtonCategory.h"

namespace tolvane {

// The sizes a layout is computed from.
struct PaletteMetrics {
  int buttonWidth = 50;
  int buttonHeight = 50;
  int captionLine = 16;  // character height of the caption font
};

// One category's band, in content coordinates (y = 0 at the top of the first band).
struct BandLayout {
  int top = 0;
  int height = 0;
  int rows = 0;
  int itemCount = 0;
  bool collapsed = false;
};

// What lies under a point: a button, a band outside its buttons, or nothing.
struct PaletteHit {
  PalettePosition position;
  bool onCaption = false;  // releasing here toggles the band's collapse
};

// The row shown at the top of the viewport, remembered by its first button so
// that it can be put back at the top after a relayout changes the columns.
struct TopRowAnchor {
  int category = -1;
  int firstItem = -1;  // -1: the band's own top (padding or a collapsed band)
  int offset = 0;      // pixels the viewport top lies below the row's top
};

// Every position in the palette is computed here, once per relayout: bands
// stacked top to bottom, each expanded band a caption strip on the left and
// rows of buttons to its right, as many per row as the width allows.
// Finding what lies at a point is arithmetic on this table.
class PaletteGeometry {
 public:
  static constexpr int kPadTop = 2;     // above a band's first row
  static constexpr int kPadBottom = 3;  // below its last row; with kPadTop the
                                        // band is 5 px taller than its rows

  void layout(const std::vector<std::unique_ptr<TButtonCategory>>& categories, int width,
              const PaletteMetrics& metrics);

  const PaletteMetrics& metrics() const { return metrics_; }
  int width() const { return width_; }
  int columns() const { return columns_; }
  int contentHeight() const { return contentHeight_; }
  int categoryCount() const { return int(bands_.size()); }
  const BandLayout& band(int category) const { return bands_[std::size_t(category)]; }
  int buttonsLeft() const { return metrics_.captionLine; }

  QRect bandRect(int category) const;
  // The caption strip of an expanded band, or the whole of a collapsed one.
  QRect captionRect(int category) const;
  // Null while the category is collapsed.
  QRect itemRect(int category, int item) const;
  // The full-width strip of one row of buttons.
  QRect rowRect(int category, int row) const;
  // The row holding a position's button, or the band itself when the button
  // is hidden in a collapsed band or the position is a header.
  QRect rowOf(PalettePosition position) const;
  // What must be on screen for the position to count as visible: the button,
  // a collapsed band, or the first row of an expanded band for its header.
  QRect visibleRectOf(PalettePosition position) const;

  int categoryAt(int y) const;  // -1 above or below every band
  PaletteHit hitTest(QPoint point) const;
  // The button in the given column of the row at y (the last one if the row
  // is short), or the header of a collapsed or empty band; y is clamped into
  // the content.
  PalettePosition nearestSlot(int y, int column) const;
  int columnOf(PalettePosition position) const;

  TopRowAnchor anchorAt(int y) const;
  int anchorTop(const TopRowAnchor& anchor) const;

 private:
  int rowsTop(int category) const { return band(category).top + kPadTop; }

  PaletteMetrics metrics_;
  int width_ = 0;
  int columns_ = 1;
  int contentHeight_ = 0;
  std::vector<BandLayout> bands_;
};

}  // namespace tolvane
