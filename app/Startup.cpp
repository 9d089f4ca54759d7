#include "app/Startup.h"

#include <QApplication>
#include <QDirIterator>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "imaging/FontSource.h"
#include "imaging/FontStack.h"
#include "ui/VisualStyle.h"

namespace tolvane {
namespace {

constexpr const char* kStyleName = "Aqua Light Slate";

// Both spellings of the window's face name resolve to the installed stand-in,
// in Qt's text and in the icons' glyph renderer alike.
void SubstituteFaces() {
  // Qt draws with fontconfig's current configuration; the icons' own
  // sources carry the alias already. Without it the window's text falls
  // back to another face, which is no reason not to start.
  RegisterFaceAlias(FcConfigGetCurrent());
  QFont::insertSubstitution(kWindowFaceName, kGlyphFaceStandIn);
  QFont::insertSubstitution(kGlyphFaceName, kGlyphFaceStandIn);
}

// Qt's own dialogs (colour dialog, message boxes) speak Japanese like the window.
void LoadQtTranslation(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
}

// Every size of the application icon the program carries, so that the window
// manager and the task bar each find a sharp one.
QIcon ApplicationIcon() {
  QIcon icon;
  QDirIterator files(QStringLiteral(":/icons/hicolor"), {QStringLiteral("tolvane.png")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext())
    icon.addFile(files.next());
  return icon;
}

}  // namespace

void PrepareApplication(QApplication& app) {
  QApplication::setApplicationName("Tolvane");
  QApplication::setApplicationVersion(TOLVANE_VERSION);
  // Names the installed tolvane.desktop as the window's entry, which a Wayland
  // compositor needs to find the program's name and icon.
  QApplication::setDesktopFileName(QStringLiteral("tolvane"));
  RegisterProgramResources();
  QApplication::setWindowIcon(ApplicationIcon());
  SubstituteFaces();
  LoadQtTranslation(app);
  TrySetStyle(app, kStyleName);
}

}  // namespace tolvane
