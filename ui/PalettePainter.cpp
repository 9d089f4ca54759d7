/*
 * Draws the palette's bands that meet an exposed rectangle, taking positions from PaletteGeometry.
 * paint() picks the bands, and paintBand() draws each from back to front: gradient, collapse mark,
 * caption, the exposed rows of buttons, then the selection frame on top. The geometry must have
 * been laid out from the same categories that are passed to paint(), because their indices are
 * used to look up bands and items. Geometry, colours and state are held by reference and must
 * outlive the object.
 */
#include "ui/PalettePainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace tolvane {
namespace {

constexpr int kCaptionIndent = 5;  // button captions start this far in from the left edge
// Space between the mark and the band's edges, used again between the mark and the caption.
constexpr int kMarkInset = 3;

}  // namespace

// The font metrics are taken once here, so the caption font has to be set on the painter
// beforehand; a later change would leave eliding and centring measured with the old font.
PalettePainter::PalettePainter(QPainter& painter, const PaletteGeometry& geometry,
                               const PaletteColors& colors, const PaletteState& state)
    : painter_(painter),
      geometry_(geometry),
      colors_(colors),
      state_(state),
      metrics_(painter.fontMetrics()) {}

void PalettePainter::paint(const std::vector<std::unique_ptr<TButtonCategory>>& categories,
                           const QRect& exposed) {
  // A negative top is raised to 0, since categoryAt() gives -1 above the first band and nothing
  // would be drawn.
  const int first = geometry_.categoryAt(std::max(exposed.top(), 0));
  if (first < 0) return;
  for (int c = first; c < geometry_.categoryCount() && geometry_.band(c).top <= exposed.bottom(); ++c)
    paintBand(*categories[std::size_t(c)], exposed);
}

void PalettePainter::paintBand(const TButtonCategory& category, const QRect& exposed) {
  const int c = category.Index;
  const BandLayout& band = geometry_.band(c);
  const QRect rect = geometry_.bandRect(c);

  // Spans the whole band rather than its exposed part, so that partial repaints join without a
  // seam.
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, colors_.bandTop);
  gradient.setColorAt(1, colors_.bandBottom);
  painter_.fillRect(rect, gradient);
  painter_.setPen(colors_.bandBottom.darker(115));
  painter_.drawLine(rect.bottomLeft(), rect.bottomRight());

  paintMark(rect, band.collapsed);
  const int markEnd = kMarkInset + markSize();
  if (band.collapsed) {
    paintHorizontalCaption(category.Caption, rect, rect.left() + markEnd);
  } else {
    paintVerticalCaption(category.Caption, geometry_.captionRect(c), rect.top() + markEnd);
    const int rowHeight = geometry_.metrics().buttonHeight;
    const int rowsTop = rect.top() + PaletteGeometry::kPadTop;
    // With rowsTop 2, rows 50 high and an exposed range of 60 to 130, these give 58 / 50 = 1 and
    // 128 / 50 = 2. The limits keep the range within the band's rows when the exposed rectangle
    // reaches beyond them.
    const int firstRow = std::max(0, (exposed.top() - rowsTop) / rowHeight);
    const int lastRow = std::min(band.rows - 1, (exposed.bottom() - rowsTop) / rowHeight);
    const int columns = geometry_.columns();
    for (int row = firstRow; row <= lastRow; ++row)
      for (int i = row * columns; i < std::min((row + 1) * columns, band.itemCount); ++i)
        paintButton(*category.Items[std::size_t(i)], geometry_.itemRect(c, i));
  }

  // A band is framed while it is the selection, or while it hides the selected button.
  const bool framed = state_.selected.category == c && (state_.selected.isHeader() || band.collapsed);
  if (framed) paintFrame(rect, 2);
}

// A captionLine of 16 would give 4 and is raised to 7; one of 40 gives 10.
int PalettePainter::markSize() const { return std::max(7, geometry_.metrics().captionLine / 4); }

int PalettePainter::captionBaseline(int lineTop) const {
  // Centre the digits, not the line box: the strip is only a character high.
  return lineTop + (geometry_.metrics().captionLine + metrics_.capHeight()) / 2;
}

void PalettePainter::paintMark(const QRect& band, bool collapsed) {
  const int size = markSize();
  const QPoint origin = band.topLeft() + QPoint(kMarkInset, kMarkInset);
  QPolygon triangle;
  if (collapsed)  // points right: there is more inside
    triangle << origin << origin + QPoint(size, size / 2) << origin + QPoint(0, size);
  else  // points down: the band is open
    triangle << origin << origin + QPoint(size, 0) << origin + QPoint(size / 2, size);
  // Restoring also takes the brush away again; otherwise the later drawRect() calls in
  // paintButton() would fill the buttons with the caption colour.
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(colors_.caption);
  painter_.drawPolygon(triangle);
  painter_.restore();
}

void PalettePainter::paintVerticalCaption(const QString& caption, const QRect& strip, int markBottom) {
  // QRect::bottom() is the last pixel inside the rectangle, so 1 is added to get its lower edge.
  const int bottom = strip.bottom() + 1 - PaletteGeometry::kPadBottom;
  const int length = bottom - markBottom - kMarkInset;
  // A band too short to have room below the mark shows no caption.
  if (length <= 0) return;
  const QString text = metrics_.elidedText(caption, Qt::ElideRight, length);
  painter_.save();
  // A quarter turn anticlockwise: x now runs up the strip, y across it.
  painter_.translate(strip.left(), bottom);
  painter_.rotate(-90);
  painter_.setPen(colors_.caption);
  // Written upward and ending just below the mark, so it reads as the band's heading.
  painter_.drawText(QPoint(length - metrics_.horizontalAdvance(text), captionBaseline(0)), text);
  painter_.restore();
}

void PalettePainter::paintHorizontalCaption(const QString& caption, const QRect& band, int markRight) {
  const int left = markRight + kMarkInset + 2;
  const QString text = metrics_.elidedText(caption, Qt::ElideRight, band.right() - left - kMarkInset);
  painter_.setPen(colors_.caption);
  painter_.drawText(QPoint(left, captionBaseline(band.top() + PaletteGeometry::kPadTop)), text);
}

void PalettePainter::paintButton(const TButtonItem& item, const QRect& cell) {
  // Rebuilt from the item's own indices, so these must agree with its place in the category for
  // the right button to be highlighted.
  const PalettePosition position = PalettePosition::Button(item.Category->Index, item.Index);
  const bool selected = state_.selected == position;
  const bool hot = state_.hot == position;
  const QRect face = cell.adjusted(1, 1, -1, -1);

  // Selected wins over hot, here and for the outline below.
  painter_.fillRect(face, selected ? colors_.selectedButton : hot ? colors_.hotButton : colors_.regularButton);
  painter_.setPen(selected ? colors_.frame : hot ? colors_.focusedFrame : colors_.bandBottom.darker(115));
  // An outline one pixel wide reaches one pixel past the rectangle's width and height, so it is
  // shrunk to stay on the face.
  painter_.drawRect(face.adjusted(0, 0, -1, -1));
  if (selected && state_.focused) {
    painter_.setPen(QPen(colors_.focusedFrame, 2));
    painter_.drawRect(face.adjusted(2, 2, -2, -2));
  }

  const QRect textRect = cell.adjusted(kCaptionIndent, 0, -2, 0);
  painter_.setPen(colors_.caption);
  painter_.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                    metrics_.elidedText(item.Caption, Qt::ElideRight, textRect.width()));
}

void PalettePainter::paintFrame(const QRect& rect, int width) {
  painter_.save();
  painter_.setPen(QPen(state_.focused ? colors_.focusedFrame : colors_.frame, width));
  painter_.setBrush(Qt::NoBrush);
  // The pen is centred on the outline. Moving it in by half its width, and one pixel more on the
  // right and bottom, keeps the stroke inside `rect`, where the neighbouring bands don't paint
  // over it.
  const int inset = width / 2;
  painter_.drawRect(rect.adjusted(inset, inset, -inset - 1, -inset - 1));
  painter_.restore();
}

}  // namespace tolvane
