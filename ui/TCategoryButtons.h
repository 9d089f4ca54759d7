#pragma once
#include <QAbstractScrollArea>
#include <QColor>

#include <memory>
#include <vector>

#include "ui/PaletteGeometry.h"
#include "ui/PaletteKeyMoves.h"
#include "ui/PalettePainter.h"
#include "ui/PalettePosition.h"
#include "ui/TButtonCategory.h"

// A vertically scrolling palette of categories, each a band of square buttons
// with one short caption each. Categories and buttons are plain data; the
// palette paints them and answers mouse and keys itself.
//
// The selection is nothing, one button or one category. Selections made by
// the program never emit signals; those made by the user emit
// SelectedItemChanged, and a click on a button (or Enter on the selected
// button) emits ItemClicked after the selection is set. A press on a button
// selects it at once but reports the change only at the release, and only when
// the release is not a click: the click reports it, so a listener that redraws
// on either signal draws once per gesture.
class TCategoryButtons : public QAbstractScrollArea {
  Q_OBJECT
  Q_PROPERTY(QColor regularButtonColor READ RegularButtonColor WRITE SetRegularButtonColor)
  Q_PROPERTY(QColor selectedButtonColor READ SelectedButtonColor WRITE SetSelectedButtonColor)
  Q_PROPERTY(QColor hotButtonColor READ HotButtonColor WRITE SetHotButtonColor)
  Q_PROPERTY(QColor focusedFrameColor READ FocusedFrameColor WRITE SetFocusedFrameColor)
  Q_PROPERTY(QColor bandColorTop READ BandColorTop WRITE SetBandColorTop)
  Q_PROPERTY(QColor bandColorBottom READ BandColorBottom WRITE SetBandColorBottom)
  Q_PROPERTY(QColor captionColor READ CaptionColor WRITE SetCaptionColor)
  Q_PROPERTY(QColor frameColor READ FrameColor WRITE SetFrameColor)

 public:
  explicit TCategoryButtons(QWidget* parent = nullptr);
  ~TCategoryButtons() override;

  // Appends an empty, expanded category after the last one.
  TButtonCategory* AddCategory(const QString& caption);
  int CategoryCount() const;
  TButtonCategory* Category(int index) const;
  // The first button with this caption, or none.
  TButtonItem* ItemWithCaption(const QString& caption) const;

  void SetButtonSize(int width, int height);
  int ButtonWidth() const { return metrics_.buttonWidth; }
  int ButtonHeight() const { return metrics_.buttonHeight; }

  void SetCollapsed(TButtonCategory* category, bool collapsed);
  void ExpandAll();

  TButtonItem* SelectedButton() const;
  TButtonCategory* SelectedCategory() const;
  // Program-made selections: drawn at once, no signal.
  void SetSelectedItem(TButtonItem* item);
  void SetSelectedItem(TButtonCategory* category);
  void ClearSelection();
  // Chooses a button as a click does: its category opens, it becomes the
  // selection, its row scrolls into view and ItemClicked is emitted.
  void ChooseItem(TButtonItem* item);

  // When the button's row is not wholly visible, scrolls until that row is
  // the top row of the visible area (as far as the scroll range allows).
  void ScrollIntoView(TButtonItem* item);

  // Viewport coordinates. ItemRect is null while the button's category is collapsed.
  QRect ItemRect(TButtonItem* item) const;
  QRect CategoryCaptionRect(TButtonCategory* category) const;
  QRect CategoryRect(TButtonCategory* category) const;
  // What lies at a viewport point: exactly one of the two is set, or neither.
  TButtonItem* ButtonAt(QPoint point) const;
  TButtonCategory* CategoryAt(QPoint point) const;

  QColor RegularButtonColor() const { return colors_.regularButton; }
  QColor SelectedButtonColor() const { return colors_.selectedButton; }
  QColor HotButtonColor() const { return colors_.hotButton; }
  QColor FocusedFrameColor() const { return colors_.focusedFrame; }
  QColor BandColorTop() const { return colors_.bandTop; }
  QColor BandColorBottom() const { return colors_.bandBottom; }
  QColor CaptionColor() const { return colors_.caption; }
  QColor FrameColor() const { return colors_.frame; }
  void SetRegularButtonColor(const QColor& color) { SetColor(colors_.regularButton, color); }
  void SetSelectedButtonColor(const QColor& color) { SetColor(colors_.selectedButton, color); }
  void SetHotButtonColor(const QColor& color) { SetColor(colors_.hotButton, color); }
  void SetFocusedFrameColor(const QColor& color) { SetColor(colors_.focusedFrame, color); }
  void SetBandColorTop(const QColor& color) { SetColor(colors_.bandTop, color); }
  void SetBandColorBottom(const QColor& color) { SetColor(colors_.bandBottom, color); }
  void SetCaptionColor(const QColor& color) { SetColor(colors_.caption, color); }
  void SetFrameColor(const QColor& color) { SetColor(colors_.frame, color); }

 signals:
  void ItemClicked(TButtonItem* item);
  void SelectedItemChanged();
  // A context menu was asked for over a button (right button or menu key),
  // at `globalPos`. The selection stays as it is.
  void ItemContextMenuRequested(TButtonItem* item, QPoint globalPos);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend struct TButtonCategory;  // AddItem marks the layout stale

  using Position = tolvane::PalettePosition;

  // The layout is a cache of the categories at the current width; anything
  // that changes either marks it stale and the next use rebuilds it.
  void InvalidateLayout();
  const tolvane::PaletteGeometry& Geometry() const;
  void Relayout() const;
  void UpdateScrollRange() const;

  int ScrollY() const;
  QPoint ToContent(QPoint viewportPoint) const;
  QRect ToViewport(const QRect& contentRect) const;
  tolvane::PaletteHit HitAt(QPoint viewportPoint) const;

  Position PositionOf(const TButtonItem* item) const;
  TButtonItem* ItemAt(Position position) const;
  void Select(Position position);
  bool SelectByUser(Position position);  // true when the selection changed
  void SetHot(Position position);
  void UpdateHotFromCursor();
  void RepaintPosition(Position position);
  void ScrollRowToTop(Position position);
  void EnsureVisible(Position position);

  bool HandleCollapseKey(const QKeyEvent& event);
  bool HandleEnterKey(const QKeyEvent& event);
  void MoveSelection(tolvane::PaletteMove move);

  void SetColor(QColor& slot, const QColor& color);

  std::vector<std::unique_ptr<TButtonCategory>> categories_;
  tolvane::PaletteMetrics metrics_;
  tolvane::PaletteColors colors_;
  Position selection_;
  Position hot_;
  Position pressed_;  // where the left button went down, until it comes up
  bool pressChangedSelection_ = false;  // not yet reported: the release may be a click
  int wheelRemainder_ = 0;

  mutable tolvane::PaletteGeometry geometry_;
  mutable bool layoutStale_ = true;
  mutable bool relayingOut_ = false;
};
