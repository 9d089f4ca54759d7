// Tolvane: the window. Start-up in order: the application, the visual style,
// the one window (whose creation sets up the output folder, the palette and
// the first preview), then the event loop until the window is closed.
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "imaging/FontLibrary.h"
#include "ui/UTolvaneMain.h"
#include "ui/VisualStyle.h"

namespace {

constexpr const char* kStyleName = "Aqua Light Slate";

// Both spellings of the window's face name resolve to the installed stand-in,
// in Qt's text and in the icons' glyph renderer alike.
void SubstituteFaces() {
  tolvane::FontLibrary::registerFaceAlias();
  QFont::insertSubstitution(tolvane::kWindowFaceName, tolvane::kGlyphFaceStandIn);
  QFont::insertSubstitution(tolvane::kGlyphFaceName, tolvane::kGlyphFaceStandIn);
}

// Qt's own dialogs (colour dialog, message boxes) speak Japanese like the window.
void LoadQtTranslation(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tolvane");
  QApplication::setApplicationVersion(TOLVANE_VERSION);
  RegisterProgramResources();
  QApplication::setWindowIcon(QIcon(":/icons/tolvane.png"));
  SubstituteFaces();
  LoadQtTranslation(app);
  TrySetStyle(app, kStyleName);

  TForm1 form;
  form.show();
  return app.exec();
}
