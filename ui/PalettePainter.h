#pragma once
#include <QColor>
#include <QFontMetrics>
#include <QRect>

#include <memory>
#include <vector>

#include "ui/PaletteGeometry.h"
#include "ui/PalettePosition.h"
#include "ui/TButtonCategory.h"

class QPainter;

namespace tolvane {

struct PaletteColors {
  QColor regularButton;
  QColor selectedButton;
  QColor hotButton;
  QColor focusedFrame;
  QColor bandTop;
  QColor bandBottom;
  QColor caption;
  QColor frame;
};

// The states things are drawn in.
struct PaletteState {
  PalettePosition selected;
  PalettePosition hot;  // a button under the mouse, or none
  bool focused = false;
};

// Draws the bands and buttons that meet an exposed rectangle. The painter is
// expected in content coordinates, with the caption font set.
class PalettePainter {
 public:
  PalettePainter(QPainter& painter, const PaletteGeometry& geometry, const PaletteColors& colors,
                 const PaletteState& state);

  void paint(const std::vector<std::unique_ptr<TButtonCategory>>& categories, const QRect& exposed);

 private:
  void paintBand(const TButtonCategory& category, const QRect& exposed);
  void paintMark(const QRect& band, bool collapsed);
  void paintVerticalCaption(const QString& caption, const QRect& strip, int markBottom);
  void paintHorizontalCaption(const QString& caption, const QRect& band, int markRight);
  void paintButton(const TButtonItem& item, const QRect& cell);
  void paintFrame(const QRect& rect, int width);
  int markSize() const;
  int captionBaseline(int lineTop) const;

  QPainter& painter_;
  const PaletteGeometry& geometry_;
  const PaletteColors& colors_;
  const PaletteState& state_;
  QFontMetrics metrics_;
};

}  // namespace tolvane
