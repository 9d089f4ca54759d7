#include "app/Startup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "imaging/FontLibrary.h"
#include "ui/VisualStyle.h"

namespace tolvane {
namespace {

constexpr const char* kStyleName = "Aqua Light Slate";

// Both spellings of the window's face name resolve to the installed stand-in,
// in Qt's text and in the icons' glyph renderer alike.
void SubstituteFaces() {
  FontLibrary::registerFaceAlias();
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

}  // namespace

void PrepareApplication(QApplication& app) {
  QApplication::setApplicationName("Tolvane");
  QApplication::setApplicationVersion(TOLVANE_VERSION);
  RegisterProgramResources();
  QApplication::setWindowIcon(QIcon(":/icons/tolvane.png"));
  SubstituteFaces();
  LoadQtTranslation(app);
  TrySetStyle(app, kStyleName);
}

}  // namespace tolvane
