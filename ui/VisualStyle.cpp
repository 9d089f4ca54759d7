/*
 * Looks up a style sheet by name among the compiled-in resources and applies it to the whole
 * application. The lookup goes through AvailableStyles, which registers the resources before
 * listing them. A failed lookup or open is reported through the presenter and leaves the current
 * look untouched.
 */
#include "ui/VisualStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

// Resources compiled into a static library are only registered on request.
void RegisterProgramResources() {
  // The static initialiser runs once, so repeated calls cost nothing; Q_INIT_RESOURCE must stay
  // outside any namespace.
  static const bool registered = [] {
    Q_INIT_RESOURCE(resources);
    return true;
  }();
  Q_UNUSED(registered);
}

namespace {

const QString kStyleFolder = QStringLiteral(":/styles");

QString StyleSheetPath(const QString& name) {
  return kStyleFolder + QLatin1Char('/') + name + QStringLiteral(".qss");
}

// The carried name that matches `requested` without regard to case, or none.
QString FindStyle(const QString& requested) {
  for (const QString& name : AvailableStyles()) {
    if (name.compare(requested, Qt::CaseInsensitive) == 0)
      return name;
  }
  return {};
}

void ShowModally(QMessageBox& box) { box.exec(); }

}  // namespace

QStringList AvailableStyles() {
  RegisterProgramResources();
  QStringList names;
  const QFileInfoList sheets =
      QDir(kStyleFolder).entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
  // Only the last suffix is dropped: "a.b.qss" gives "a.b", from which StyleSheetPath rebuilds the
  // same path.
  for (const QFileInfo& sheet : sheets)
    names << sheet.completeBaseName();
  return names;
}

bool TrySetStyle(QApplication& app, const QString& name, QWidget* dialogParent) {
  return TrySetStyle(app, name, dialogParent, ShowModally);
}

bool TrySetStyle(QApplication& app, const QString& name, QWidget* dialogParent,
                 const StyleErrorPresenter& presentError) {
  // Resource paths are case-sensitive, so the path uses the listed spelling, not the caller's.
  const QString found = FindStyle(name);
  QFile sheet(StyleSheetPath(found));
  if (found.isEmpty() || !sheet.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    QStringLiteral("スタイル '%1' が見つかりません").arg(name),
                    QMessageBox::Close, dialogParent);
    // The box lives on the stack, so a presenter must not keep it after returning.
    presentError(box);
    return false;
  }
  QApplication::setStyle(QStringLiteral("Fusion"));
  app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
  return true;
}
