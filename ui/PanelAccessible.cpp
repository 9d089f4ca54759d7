#include "ui/PanelAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace tolvane {
namespace {

// Qt asks factories for each class from the most derived one up, so this
// serves only frames that no more specific interface claims.
QAccessibleInterface* PanelFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("QFrame") && object && object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
  return nullptr;
}

}  // namespace

void InstallPanelAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(PanelFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace tolvane
