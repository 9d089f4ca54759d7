#include "ui/SpokenNotice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tolvane {
namespace {

// Named by the message it holds, in the notification role that Orca speaks
// when one appears.
class NoticeInterface : public QAccessibleWidget {
 public:
  explicit NoticeInterface(SpokenNotice* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? static_cast<const SpokenNotice*>(widget())->Text() : QString();
  }
};

QAccessibleInterface* NoticeFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("tolvane::SpokenNotice") && object && object->isWidgetType())
    return new NoticeInterface(static_cast<SpokenNotice*>(object));
  return nullptr;
}

}  // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent) {
  static const bool installed = (QAccessible::installFactory(NoticeFactory), true);
  (void)installed;
  setObjectName("SpokenNotice");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 1, 1);  // a place of its own for the bus; nothing is drawn there
  hide();
}

void SpokenNotice::Say(const QString& text) {
  // Hidden and shown again, so that the same message twice is said twice.
  hide();
  text_ = text;
  QAccessibleEvent renamed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
  show();
}

}  // namespace tolvane
