#include "ui/ColorBoxAccessible.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QAccessibleWidget>

#include "ui/TColorBox.h"

namespace tolvane {
namespace {

class ColorBoxInterface final : public QAccessibleWidget {
 public:
  explicit ColorBoxInterface(TColorBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  // The name comes from the accessible name or the label whose buddy the box
  // is; the chosen colour's name is the value and, for screen readers that
  // read no value of a combo box (Orca), the description.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return box()->currentText();
    if (t == QAccessible::Description && box()->accessibleDescription().isEmpty()) return box()->currentText();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = box()->view() && box()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
  }
  QStringList actionNames() const override { return QStringList{showMenuAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override {
    if (name == showMenuAction() || name == pressAction())
      box()->showPopup();
    else
      QAccessibleWidget::doAction(name);
  }

 private:
  TColorBox* box() const { return static_cast<TColorBox*>(widget()); }
};

QAccessibleInterface* ColorBoxFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TColorBox") && object && object->isWidgetType())
    return new ColorBoxInterface(static_cast<TColorBox*>(object));
  return nullptr;
}

}  // namespace

void InstallColorBoxAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(ColorBoxFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace tolvane
