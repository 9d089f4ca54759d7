/*
 * Builds the tree that screen readers walk: the palette, its categories and their buttons. Qt gets
 * the root from PaletteFactory once InstallPaletteAccessibility has run; the parts below it are
 * made when first asked for and kept by index in a ChildInterfaces, so a part keeps its identity
 * between calls. Parts store indices and look their data up through the palette when asked, so
 * their answers follow its present state. The Notify functions find the affected part in the same
 * tree and send Qt an event for it.
 */
#include "ui/PaletteAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>

#include <map>

#include "ui/SymbolNames.h"
#include "ui/TCategoryButtons.h"

namespace tolvane {
namespace {

// Qt keeps one interface per object, so repeated calls reach the one that already holds the
// children. It belongs to Qt and must not be deleted by the caller.
QAccessibleInterface* InterfaceOf(TCategoryButtons* palette) {
  return QAccessible::queryAccessibleInterface(palette);
}

QRect ToScreen(TCategoryButtons& palette, const QRect& viewportRect) {
  // A part without a place in the viewport gets a default rectangle, not an empty one at some
  // point of the screen.
  if (viewportRect.isNull()) return {};
  return QRect(palette.viewport()->mapToGlobal(viewportRect.topLeft()), viewportRect.size());
}

// Child interfaces made on first request and registered with Qt, which
// hands out their ids; they go when their parent's interface goes.
class ChildInterfaces {
 public:
  ChildInterfaces() = default;
  // A copy would hold the same ids, and both destructors would then delete the same interfaces.
  ChildInterfaces(const ChildInterfaces&) = delete;
  ChildInterfaces& operator=(const ChildInterfaces&) = delete;
  ~ChildInterfaces() {
    for (const auto& [index, id] : ids_) QAccessible::deleteAccessibleInterface(id);
  }

  template <typename Make>
  QAccessibleInterface* At(int index, Make make) {
    auto found = ids_.find(index);
    // make() runs only when the index is new. Registering passes the interface to Qt and returns
    // its id, and the map keeps that id, not the pointer.
    if (found == ids_.end()) found = ids_.emplace(index, QAccessible::registerAccessibleInterface(make())).first;
    return QAccessible::accessibleInterface(found->second);
  }
  int IndexOf(const QAccessibleInterface* child) const {
    for (const auto& [index, id] : ids_)
      if (QAccessible::accessibleInterface(id) == child) return index;
    // Also the answer for a part that was never requested through At, since only those are in the
    // map.
    return -1;
  }

 private:
  std::map<int, QAccessible::Id> ids_;
};

// The parts of a palette are plain data, not objects: their interfaces hold
// the palette and their indices, and are valid while the palette lives.
class PalettePart : public QAccessibleInterface {
 public:
  explicit PalettePart(TCategoryButtons* palette) : palette_(palette) {}
  // The QPointer turns null when the widget is destroyed, so an interface a client still holds
  // reports itself invalid instead of following a dangling pointer.
  bool isValid() const override { return !palette_.isNull(); }
  // With no QObject behind a part, events about it have to be built from its interface.
  QObject* object() const override { return nullptr; }
  // The handle belongs to the top-level widget and is null until its native window has been
  // created.
  QWindow* window() const override { return palette_ ? palette_->window()->windowHandle() : nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessibleInterface* focusChild() const override { return nullptr; }

 protected:
  QPointer<TCategoryButtons> palette_;
};

// One button of a category. Pressing it is offered through the action interface, the second base
// class.
class SymbolButtonInterface : public PalettePart, public QAccessibleActionInterface {
 public:
  SymbolButtonInterface(TCategoryButtons* palette, int category, int item)
      : PalettePart(palette), category_(category), item_(item) {}

  QAccessibleInterface* parent() const override;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::Button; }
  // "目覚まし時計 U+23F0", the English name as the description; a symbol
  // without a Japanese name goes by "U+2504 BOX DRAWINGS LIGHT TRIPLE DASH
  // HORIZONTAL".
  QString text(QAccessible::Text t) const override {
    if (!item()) return {};
    const char32_t c = item()->Caption.at(0).unicode();
    if (t == QAccessible::Name) return SpokenSymbolName(c);
    // A spoken name that already consists of code and Unicode name leaves nothing to add, so the
    // description stays empty and is not read out twice.
    if (t == QAccessible::Description && SpokenSymbolName(c) != CodeAndName(c)) return UnicodeName(c);
    return {};
  }
  QRect rect() const override { return palette_ ? ToScreen(*palette_, palette_->ItemRect(item())) : QRect(); }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.focusable = s.selectable = true;
    const bool selected = palette_ && palette_->SelectedButton() == item();
    s.selected = selected;
    s.focused = selected && palette_->hasFocus();
    const QRect shown = palette_ ? palette_->ItemRect(item()) : QRect();
    // A null rectangle sets both this flag and offscreen; a button that is merely scrolled out of
    // view still has a rectangle and sets offscreen alone.
    s.invisible = shown.isNull();
    s.offscreen = !palette_ || !palette_->viewport()->rect().intersects(shown);
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The result travels as a void pointer, so the cast to the second base must happen here, where
    // the compiler can still adjust the address.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& name) override {
    // Other action names are ignored, and so is a press that arrives after the palette has gone.
    if (name == pressAction() && palette_) palette_->ChooseItem(item());
  }

 private:
  TButtonItem* item() const {
    TButtonCategory* category = palette_ ? palette_->Category(category_) : nullptr;
    return category ? category->Items[std::size_t(item_)].get() : nullptr;
  }

  int category_;
  int item_;
};

// One category as a group. It makes its button interfaces on demand and owns their registration,
// so they go when it goes.
class CategoryInterface : public PalettePart {
 public:
  CategoryInterface(TCategoryButtons* palette, int category) : PalettePart(palette), category_(category) {}

  QAccessibleInterface* parent() const override { return palette_ ? InterfaceOf(palette_) : nullptr; }
  int childCount() const override { return category() ? int(category()->Items.size()) : 0; }
  QAccessibleInterface* child(int index) const override {
    // childCount is 0 when the palette or the category cannot be found, so no index passes and no
    // button is made for it.
    if (index < 0 || index >= childCount()) return nullptr;
    return buttons_.At(index, [&] { return new SymbolButtonInterface(palette_, category_, index); });
  }
  int indexOfChild(const QAccessibleInterface* child) const override { return buttons_.IndexOf(child); }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!palette_) return nullptr;
    const QPoint at = palette_->viewport()->mapFromGlobal(QPoint(x, y));
    TButtonItem* item = palette_->ButtonAt(at);
    // The point may lie on a button of another category, which is no child of this one; a point on
    // no button also gives null.
    return item && item->Category == category() ? child(item->Index) : nullptr;
  }
  QAccessible::Role role() const override { return QAccessible::Grouping; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && category() ? category()->Caption : QString();
  }
  QRect rect() const override { return palette_ ? ToScreen(*palette_, palette_->CategoryRect(category())) : QRect(); }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.expandable = true;
    // Without a category both this and collapsed stay false, so the group claims neither state.
    s.expanded = category() && !category()->Collapsed;
    s.collapsed = category() && category()->Collapsed;
    s.focusable = s.selectable = true;
    s.selected = palette_ && palette_->SelectedCategory() == category();
    s.focused = s.selected && palette_->hasFocus();
    s.offscreen = !palette_ || !palette_->viewport()->rect().intersects(palette_->CategoryRect(category()));
    return s;
  }

 private:
  TButtonCategory* category() const { return palette_ ? palette_->Category(category_) : nullptr; }

  int category_;
  // Mutable because child() is const in Qt's interface and yet adds entries on first request.
  mutable ChildInterfaces buttons_;
};

QAccessibleInterface* SymbolButtonInterface::parent() const {
  // Asks the palette's interface for the category instead of making a new one, so that parent()
  // and the palette's child() return the same pointer.
  QAccessibleInterface* palette = palette_ ? InterfaceOf(palette_) : nullptr;
  return palette ? palette->child(category_) : nullptr;
}

// The palette itself: a list whose children are its categories.
class PaletteInterface final : public QAccessibleWidget {
 public:
  explicit PaletteInterface(TCategoryButtons* palette) : QAccessibleWidget(palette, QAccessible::List) {}

  // Named "記号パレット" unless given a name of its own, so a screen reader
  // says more than "list" as the palette takes the focus.
  QString text(QAccessible::Text t) const override {
    const QString own = QAccessibleWidget::text(t);
    return t == QAccessible::Name && own.isEmpty() ? QStringLiteral("記号パレット") : own;
  }

  // Replaces the base class's count of child widgets, so the viewport and scroll bars do not
  // appear among the categories.
  int childCount() const override { return palette()->CategoryCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return categories_.At(index, [&] { return new CategoryInterface(palette(), index); });
  }
  int indexOfChild(const QAccessibleInterface* child) const override { return categories_.IndexOf(child); }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = palette()->viewport()->mapFromGlobal(QPoint(x, y));
    // The button is tried first so that the innermost part is returned; the category answers only
    // where no button lies.
    if (TButtonItem* item = palette()->ButtonAt(at)) return child(item->Category->Index)->child(item->Index);
    if (TButtonCategory* category = palette()->CategoryAt(at)) return child(category->Index);
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    // Keyboard focus belongs to the widget as a whole, so the selected part stands in for it, and
    // only while the widget has the focus.
    if (!palette()->hasFocus()) return nullptr;
    if (TButtonItem* item = palette()->SelectedButton()) return child(item->Category->Index)->child(item->Index);
    if (TButtonCategory* category = palette()->SelectedCategory()) return child(category->Index);
    return nullptr;
  }

 private:
  TCategoryButtons* palette() const { return static_cast<TCategoryButtons*>(widget()); }

  mutable ChildInterfaces categories_;
};

QAccessibleInterface* PaletteFactory(const QString& className, QObject* object) {
  // Qt tries an object's class name and then those of its base classes, so a subclass of the
  // palette arrives here under this name too. Null lets other factories answer.
  if (className == QLatin1String("TCategoryButtons") && object && object->isWidgetType())
    return new PaletteInterface(static_cast<TCategoryButtons*>(object));
  return nullptr;
}

}  // namespace

void InstallPaletteAccessibility() {
  // The initialiser of a local static runs once, however many palettes call this.
  static const bool installed = [] {
    QAccessible::installFactory(PaletteFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

void NotifyAccessibleSelection(TCategoryButtons& palette) {
  // While no assistive client is active, nothing is built or sent.
  if (!QAccessible::isActive() || !palette.hasFocus()) return;
  QAccessibleInterface* focused = InterfaceOf(&palette)->focusChild();
  if (!focused) return;
  // The newly selected part reports its selected state, then takes the focus.
  QAccessible::State selected;
  // The state in this event marks which flags changed, not their new values.
  selected.selected = true;
  QAccessibleStateChangeEvent selection(focused, selected);
  QAccessible::updateAccessibility(&selection);
  QAccessibleEvent event(focused, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

void NotifyAccessibleFold(TCategoryButtons& palette, int index) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* category = InterfaceOf(&palette)->child(index);
  if (!category) return;
  QAccessible::State folded;
  // Both flags are marked because folding flips both. The listener reads the new values from
  // CategoryInterface::state(), so the category must already be folded or unfolded when this is
  // called.
  folded.expanded = folded.collapsed = true;
  QAccessibleStateChangeEvent event(category, folded);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tolvane
