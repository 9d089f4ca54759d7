/*
 * Runs a scrolling palette whose buttons are plain data, so layout, hit testing, selection, hover
 * and repainting are handled here in terms of Position, a category index with an optional item
 * index. Changes to contents or sizes call InvalidateLayout, and queries go through Geometry(),
 * which lays out again when the result is stale or the viewport width differs. Mouse, wheel and
 * key handlers turn input into a Position for Select, SelectByUser or SetHot. Selecting from code
 * emits no SelectedItemChanged; selecting by the user does, at once or on mouse release.
 */
#include "ui/TCategoryButtons.h"

#include <QContextMenuEvent>
#include <QTimer>
#include <QCoreApplication>
#include <QCursor>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "ui/PaletteAccessible.h"

using tolvane::PaletteGeometry;
using tolvane::PaletteHit;
using tolvane::PaletteMove;

namespace {

// Light slate bands with an aqua accent; a style sheet may override each.
tolvane::PaletteColors DefaultColors() {
  return {
      .regularButton = QColor(0xFF, 0xFF, 0xFF),
      .selectedButton = QColor(0xE6, 0xE6, 0xE6),
      .hotButton = QColor(0xE0, 0xF3, 0xF7),
      .focusedFrame = QColor(0x2A, 0x9D, 0xBF),
      .bandTop = QColor(0xF2, 0xF5, 0xF7),
      .bandBottom = QColor(0xD5, 0xDD, 0xE4),
      .caption = QColor(0x27, 0x33, 0x3E),
      .frame = QColor(0x70, 0x80, 0x90),
  };
}

constexpr int kWheelNotch = 120;  // angle delta of one mouse-wheel step

}  // namespace

TCategoryButtons::TCategoryButtons(QWidget* parent)
    : QAbstractScrollArea(parent), colors_(DefaultColors()) {
  tolvane::InstallPaletteAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Without tracking, move events come only while a button is held, and hover would not follow the
  // mouse.
  viewport()->setMouseTracking(true);
}

TCategoryButtons::~TCategoryButtons() = default;

// ---- contents ----------------------------------------------------------------

TButtonCategory* TCategoryButtons::AddCategory(const QString& caption) {
  auto category = std::make_unique<TButtonCategory>();
  category->Caption = caption;
  // Must equal the place taken in categories_ below, because a Position finds its category by this
  // number.
  category->Index = int(categories_.size());
  category->Owner = this;
  categories_.push_back(std::move(category));
  InvalidateLayout();
  return categories_.back().get();
}

int TCategoryButtons::CategoryCount() const { return int(categories_.size()); }

TButtonCategory* TCategoryButtons::Category(int index) const {
  if (index < 0 || index >= CategoryCount()) return nullptr;
  return categories_[std::size_t(index)].get();
}

TButtonItem* TCategoryButtons::ItemWithCaption(const QString& caption) const {
  // Folded categories are searched too, and if two buttons share a caption the first in palette
  // order is returned.
  for (const auto& category : categories_)
    for (const auto& item : category->Items)
      if (item->Caption == caption) return item.get();
  return nullptr;
}

void TCategoryButtons::SetButtonSize(int width, int height) {
  // Clamped before the comparison, so asking for 0 by 20 stores 1 by 20, and asking again returns
  // early without a new layout.
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == metrics_.buttonWidth && height == metrics_.buttonHeight) return;
  metrics_.buttonWidth = width;
  metrics_.buttonHeight = height;
  InvalidateLayout();
}

void TCategoryButtons::SetCollapsed(TButtonCategory* category, bool collapsed) {
  if (!category || category->Owner != this || category->Collapsed == collapsed) return;
  category->Collapsed = collapsed;
  InvalidateLayout();
  UpdateHotFromCursor();  // the button under the mouse has moved or gone
  tolvane::NotifyAccessibleFold(*this, category->Index);
}

void TCategoryButtons::ExpandAll() {
  // The folds are announced only after every flag is cleared, so a screen reader that asks for the
  // layout on the first notice already sees the final state. Categories that were open are not
  // announced.
  std::vector<int> unfolded;
  for (const auto& category : categories_)
    if (std::exchange(category->Collapsed, false)) unfolded.push_back(category->Index);
  InvalidateLayout();
  UpdateHotFromCursor();
  for (int index : unfolded) tolvane::NotifyAccessibleFold(*this, index);
}

// ---- layout ------------------------------------------------------------------

void TCategoryButtons::InvalidateLayout() {
  layoutStale_ = true;
  // While hidden (the palette is filled that way) nothing is laid out until it
  // is shown or asked about; once visible, one posted request serves a burst of changes.
  if (isVisible()) {
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    viewport()->update();
  }
}

const PaletteGeometry& TCategoryButtons::Geometry() const {
  // A const query may therefore lay out and move the scroll bar. During Relayout itself the guard
  // there returns at once, and the caller gets the geometry as it stands.
  if (layoutStale_ || geometry_.width() != viewport()->width()) Relayout();
  return geometry_;
}

void TCategoryButtons::Relayout() const {
  // Setting the range can show or hide the bar, which comes back through resizeEvent, and setting
  // the value comes back through scrollContentsBy. The guard keeps those calls from starting a
  // nested layout.
  if (relayingOut_) return;
  const QScopedValueRollback guard(relayingOut_, true);
  // Whatever row is at the top stays there, so a resize, a collapse or the
  // first real layout after showing keeps the user's place.
  const tolvane::TopRowAnchor anchor = geometry_.anchorAt(ScrollY());

  tolvane::PaletteMetrics metrics = metrics_;
  // The caption height follows the widget's font. It goes into a copy, so metrics_ keeps only what
  // was set on the palette.
  metrics.captionLine = std::max(1, QFontInfo(font()).pixelSize());
  // Showing or hiding the scroll bar changes the width, and the width the rows;
  // the second pass settles it, and the third stops a bar that would flip
  // back and forth at a width where the rows just fit either way.
  for (int pass = 0; pass < 3; ++pass) {
    geometry_.layout(categories_, viewport()->width(), metrics);
    // Comes after layout, because the range depends on the content height, and before the width
    // check, because a new range may show or hide the bar.
    UpdateScrollRange();
    if (geometry_.width() == viewport()->width()) break;
  }
  layoutStale_ = false;
  // The anchor was taken from the old geometry before layout overwrote it; here it becomes a
  // scroll position in the new one, which setValue clamps to the new range.
  verticalScrollBar()->setValue(geometry_.anchorTop(anchor));
  viewport()->update();
}

void TCategoryButtons::UpdateScrollRange() const {
  QScrollBar* bar = verticalScrollBar();
  const int visible = viewport()->height();
  bar->setSingleStep(metrics_.buttonHeight);
  bar->setPageStep(std::max(1, visible));
  // Content of 1000 pixels in a viewport of 300 gives a range of 0 to 700. Content that fits gives
  // 0 to 0, and the bar hides.
  bar->setRange(0, std::max(0, geometry_.contentHeight() - visible));
}

bool TCategoryButtons::event(QEvent* event) {
  // If a query has already laid out since the request was posted, the flag is clear and nothing is
  // done twice.
  if (event->type() == QEvent::LayoutRequest && layoutStale_) Relayout();
  return QAbstractScrollArea::event(event);
}

void TCategoryButtons::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // This resize comes from the bar appearing or going inside Relayout, whose loop checks the new
  // width itself.
  if (relayingOut_) return;
  // The rows depend on the width but not on the height, so a change of height alone needs only a
  // new scroll range.
  if (layoutStale_ || geometry_.width() != viewport()->width())
    Relayout();
  else
    UpdateScrollRange();
}

void TCategoryButtons::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  // Called for its side effect: a palette filled while hidden gets its layout here.
  Geometry();
}

void TCategoryButtons::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) InvalidateLayout();
}

// ---- coordinates ---------------------------------------------------------------

int TCategoryButtons::ScrollY() const { return verticalScrollBar()->value(); }

QPoint TCategoryButtons::ToContent(QPoint viewportPoint) const {
  // Content coordinates start at the top of the first band: with the bar at 120, viewport y 30 is
  // content y 150. ToViewport is the reverse.
  return viewportPoint + QPoint(0, ScrollY());
}

QRect TCategoryButtons::ToViewport(const QRect& contentRect) const {
  return contentRect.translated(0, -ScrollY());
}

PaletteHit TCategoryButtons::HitAt(QPoint viewportPoint) const {
  // Fetched before ToContent, because a fresh layout may move the scroll bar and the point must be
  // converted with the new value.
  const PaletteGeometry& geometry = Geometry();
  return geometry.hitTest(ToContent(viewportPoint));
}

QRect TCategoryButtons::ItemRect(TButtonItem* item) const {
  const Position position = PositionOf(item);
  if (position.isNone()) return {};
  const QRect rect = Geometry().itemRect(position.category, position.item);
  return rect.isNull() ? rect : ToViewport(rect);
}

QRect TCategoryButtons::CategoryCaptionRect(TButtonCategory* category) const {
  if (!category || category->Owner != this) return {};
  return ToViewport(Geometry().captionRect(category->Index));
}

QRect TCategoryButtons::CategoryRect(TButtonCategory* category) const {
  if (!category || category->Owner != this) return {};
  return ToViewport(Geometry().bandRect(category->Index));
}

TButtonItem* TCategoryButtons::ButtonAt(QPoint point) const {
  return ItemAt(HitAt(point).position);
}

TButtonCategory* TCategoryButtons::CategoryAt(QPoint point) const {
  const Position position = HitAt(point).position;
  return position.isHeader() ? Category(position.category) : nullptr;
}

// ---- selection -----------------------------------------------------------------

TCategoryButtons::Position TCategoryButtons::PositionOf(const TButtonItem* item) const {
  // The item must still exist, since it is read here. Null or another palette's item gives the
  // none position, which the callers treat as nothing to act on or as no selection.
  if (!item || !item->Category || item->Category->Owner != this) return {};
  return Position::Button(item->Category->Index, item->Index);
}

TButtonItem* TCategoryButtons::ItemAt(Position position) const {
  // The indexes are not checked against the sizes, so a button position must come from the current
  // contents. Headers and none give null.
  if (!position.isButton()) return nullptr;
  return categories_[std::size_t(position.category)]->Items[std::size_t(position.item)].get();
}

TButtonItem* TCategoryButtons::SelectedButton() const { return ItemAt(selection_); }

TButtonCategory* TCategoryButtons::SelectedCategory() const {
  return selection_.isHeader() ? Category(selection_.category) : nullptr;
}

// An item that is null or belongs to another palette clears the selection.
void TCategoryButtons::SetSelectedItem(TButtonItem* item) { Select(PositionOf(item)); }

void TCategoryButtons::SetSelectedItem(TButtonCategory* category) {
  Select(category && category->Owner == this ? Position::Header(category->Index) : Position{});
}

void TCategoryButtons::ClearSelection() { Select({}); }

void TCategoryButtons::ChooseItem(TButtonItem* item) {
  const Position position = PositionOf(item);
  if (position.isNone()) return;
  // Unfolded before scrolling, so that EnsureVisible aims at the button's own place in the new
  // layout. The position stays valid, since folding changes no index.
  SetCollapsed(item->Category, false);
  Select(position);
  EnsureVisible(position);
  emit ItemClicked(item);
}

void TCategoryButtons::Select(Position position) {
  // selection_ changes first, so the repaint and the accessibility notice both read the new value.
  // Selecting the same position again repaints it but announces nothing.
  const Position previous = std::exchange(selection_, position);
  RepaintPosition(previous);
  RepaintPosition(position);
  if (previous != position) tolvane::NotifyAccessibleSelection(*this);
}

bool TCategoryButtons::SelectByUser(Position position) {
  // A move that ends where it began is not reported as a change.
  if (position == selection_) return false;
  Select(position);
  emit SelectedItemChanged();
  return true;
}

void TCategoryButtons::SetHot(Position position) {
  if (position == hot_) return;
  RepaintPosition(std::exchange(hot_, position));
  RepaintPosition(position);
}

void TCategoryButtons::UpdateHotFromCursor() {
  // Scrolling and folding move the content under a still mouse with no move event to tell of it,
  // so hover is worked out from the cursor's place.
  const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
  const bool inside = viewport()->underMouse() && viewport()->rect().contains(cursor);
  const Position under = inside ? HitAt(cursor).position : Position{};
  SetHot(under.isButton() ? under : Position{});
}

void TCategoryButtons::RepaintPosition(Position position) {
  if (position.isNone()) return;
  const PaletteGeometry& geometry = Geometry();
  // A header's frame or a hidden button's frame covers the whole band.
  const QRect rect = position.isButton() && !geometry.band(position.category).collapsed
                         ? geometry.itemRect(position.category, position.item)
                         : geometry.bandRect(position.category);
  viewport()->update(ToViewport(rect));
}

// ---- scrolling -----------------------------------------------------------------

void TCategoryButtons::ScrollIntoView(TButtonItem* item) { ScrollRowToTop(PositionOf(item)); }

void TCategoryButtons::ScrollRowToTop(Position position) {
  if (position.isNone()) return;
  const QRect row = Geometry().rowOf(position);
  const int top = ScrollY();
  // QRect::bottom() is the last pixel inside, hence the strict comparison: a row from 200 to 239
  // just fits a viewport of 240 scrolled to 0.
  const bool whollyVisible = row.top() >= top && row.bottom() < top + viewport()->height();
  if (!whollyVisible) verticalScrollBar()->setValue(row.top());
}

void TCategoryButtons::EnsureVisible(Position position) {
  if (position.isNone()) return;
  const QRect rect = Geometry().visibleRectOf(position);
  const int top = ScrollY();
  const int visible = viewport()->height();
  // Scrolls no further than needed. With 240 pixels visible from 0, a rectangle from 300 to 339
  // gives min(300, 100), so the view moves to 100 and the rectangle ends at its lower edge. For
  // one taller than the viewport the minimum picks its top.
  if (rect.top() < top)
    verticalScrollBar()->setValue(rect.top());
  else if (rect.bottom() >= top + visible)
    verticalScrollBar()->setValue(std::min(rect.top(), rect.bottom() + 1 - visible));
}

void TCategoryButtons::scrollContentsBy(int dx, int dy) {
  // Shifts the pixels already drawn, so only the uncovered strip needs painting.
  viewport()->scroll(dx, dy);
  UpdateHotFromCursor();
}

// ---- painting ------------------------------------------------------------------

void TCategoryButtons::paintEvent(QPaintEvent* event) {
  // Fetched before the painter is translated, because a fresh layout may change the scroll
  // position used below. Painting is done in content coordinates, so the exposed rectangle is
  // shifted to match.
  const PaletteGeometry& geometry = Geometry();
  QPainter painter(viewport());
  painter.setFont(font());
  painter.translate(0, -ScrollY());
  const tolvane::PaletteState state{selection_, hot_, hasFocus()};
  tolvane::PalettePainter(painter, geometry, colors_, state)
      .paint(categories_, event->rect().translated(0, ScrollY()));
}

void TCategoryButtons::SetColor(QColor& slot, const QColor& color) {
  slot = color;
  viewport()->update();
}

void TCategoryButtons::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The focus is part of the painted state, so the selected place is redrawn when it comes and
  // again when it goes.
  RepaintPosition(selection_);
  // After Qt has announced the palette itself taking the focus, so a screen
  // reader ends on the selected symbol rather than on the list.
  QTimer::singleShot(0, this, [this] { tolvane::NotifyAccessibleSelection(*this); });
}

void TCategoryButtons::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  RepaintPosition(selection_);
}

// ---- mouse ---------------------------------------------------------------------

void TCategoryButtons::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;  // right and middle buttons do nothing
  const PaletteHit hit = HitAt(event->position().toPoint());
  pressed_ = hit.position;
  pressChangedSelection_ = false;
  if (hit.position.isNone()) return;
  if (!hit.position.isButton()) {
    // A header's selection is reported at once. A button's is held back in pressChangedSelection_
    // until the release shows whether the press became a click.
    SelectByUser(hit.position);
  } else if (hit.position != selection_) {
    Select(hit.position);
    pressChangedSelection_ = true;
  }
}

void TCategoryButtons::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Both members are reset before anything is emitted, so a slot that runs during the signals
  // finds no press pending.
  const Position pressed = std::exchange(pressed_, {});
  const bool unreported = std::exchange(pressChangedSelection_, false);
  if (pressed.isNone()) return;
  const PaletteHit hit = HitAt(event->position().toPoint());
  if (hit.position != pressed) {
    // Released elsewhere, the press is no click, but the selection it made stays and is reported
    // now.
    if (unreported) emit SelectedItemChanged();
    return;
  }
  if (pressed.isButton()) {
    // A completed click is told by ItemClicked alone, even if the press changed the selection.
    emit ItemClicked(ItemAt(pressed));
  } else if (hit.onCaption) {
    // A header position can also be hit off the caption strip; such a click selects the category
    // without folding it.
    TButtonCategory* category = Category(pressed.category);
    SetCollapsed(category, !category->Collapsed);
  }
}

// The second press of a double click is a press like any other, so each
// click of it counts: two clicks on a button, two toggles on a caption strip.
void TCategoryButtons::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TCategoryButtons::mouseMoveEvent(QMouseEvent* event) {
  const Position under = HitAt(event->position().toPoint()).position;
  SetHot(under.isButton() ? under : Position{});
}

bool TCategoryButtons::viewportEvent(QEvent* event) {
  // No move event tells that the mouse has left, so the last hot button would stay lit.
  if (event->type() == QEvent::Leave) SetHot({});
  return QAbstractScrollArea::viewportEvent(event);
}

void TCategoryButtons::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  // Some platforms turn Shift+wheel into a horizontal wheel.
  wheelRemainder_ += angle.y() != 0 ? angle.y() : angle.x();
  // Fine wheels and touchpads send parts of a step: three deltas of 50 add up to 150, which gives
  // one notch and leaves 30 for the next event. Division rounds toward zero, so turning the other
  // way works alike.
  const int notches = wheelRemainder_ / kWheelNotch;
  wheelRemainder_ -= notches * kWheelNotch;
  // Accepted even before a full notch is reached, so the parent does not scroll on the small
  // deltas.
  event->accept();
  if (notches == 0) return;

  if (event->modifiers() & Qt::ShiftModifier) {
    const PaletteMove move = notches > 0 ? PaletteMove::Up : PaletteMove::Down;
    // One move per notch, each reported as a selection change of its own if it gets anywhere.
    for (int i = 0; i < std::abs(notches); ++i) MoveSelection(move);
    return;
  }
  QScrollBar* bar = verticalScrollBar();
  const int step = event->modifiers() & Qt::ControlModifier ? bar->pageStep() : bar->singleStep();
  // A positive delta means turning away from the user, which scrolls up and so lowers the value;
  // setValue stops at the ends.
  bar->setValue(bar->value() - notches * step);
}

// By mouse, the menu is for the button under the pointer; by keyboard, for
// the selected button.
void TCategoryButtons::contextMenuEvent(QContextMenuEvent* event) {
  const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
  // Mouse menus arrive through the viewport, in its coordinates.
  TButtonItem* item = byMouse ? ButtonAt(event->pos()) : SelectedButton();
  if (!item) return;
  const QPoint at = byMouse ? event->globalPos() : viewport()->mapToGlobal(ItemRect(item).center());
  emit ItemContextMenuRequested(item, at);
}

// ---- keys ----------------------------------------------------------------------

void TCategoryButtons::keyPressEvent(QKeyEvent* event) {
  // Folding is tried before moving: it looks at Ctrl and the keypad as well as the key, while
  // MoveForKey sees the key alone, so a key that fits both folds.
  if (HandleCollapseKey(*event) || HandleEnterKey(*event)) return;
  if (const auto move = tolvane::MoveForKey(event->key())) {
    MoveSelection(*move);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

bool TCategoryButtons::HandleCollapseKey(const QKeyEvent& event) {
  const bool ctrl = event.modifiers() & Qt::ControlModifier;
  const bool keypad = event.modifiers() & Qt::KeypadModifier;
  const auto command = tolvane::CollapseCommandForKey(event.key(), ctrl, keypad, selection_, Geometry());
  if (!command) return false;
  if (command->action == tolvane::CollapseAction::ExpandAll)
    ExpandAll();
  else
    SetCollapsed(Category(command->category), command->action == tolvane::CollapseAction::Collapse);
  // Folding shifts the rows below it, so the view is brought back to the selection.
  EnsureVisible(selection_);
  return true;
}

bool TCategoryButtons::HandleEnterKey(const QKeyEvent& event) {
  if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) return false;
  if (TButtonItem* item = SelectedButton()) {
    SetCollapsed(item->Category, false);
    EnsureVisible(selection_);
    emit ItemClicked(item);
  }
  // Enter is used up even when a header or nothing is selected, and then does nothing.
  return true;
}

void TCategoryButtons::MoveSelection(PaletteMove move) {
  const Position target = tolvane::ApplyMove(Geometry(), selection_, move, viewport()->height());
  SelectByUser(target);
  // Done even if the selection did not change, so a key press brings back a selection that was
  // scrolled out of view.
  EnsureVisible(target);
}
