// The window's icon sets against the command's: for both sets and every
// render setting (none kept, sample, crisp, smooth) and colour emoji kept on, the files the create
// button's menu writes are the very bytes `tolvane-cli --kit` writes for the
// same choices.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Startup.h"
#include "ui/TCategoryButtons.h"
#include "ui/UTolvaneMain.h"
#include "ui/WindowMessages.h"

namespace {

// Every file below `root`, by its path relative to it, with its bytes.
QMap<QString, QByteArray> Tree(const QString& root) {
  QMap<QString, QByteArray> files;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    // A file that cannot be opened is left out of the map, so it shows up later as a missing path
    // when the two key lists are compared.
    if (file.open(QIODevice::ReadOnly)) files.insert(QDir(root).relativeFilePath(path), file.readAll());
  }
  return files;
}

}  // namespace

class WindowSetsTest : public QObject {
  Q_OBJECT

 private:
  // Follows HOME, which main points at a temporary folder before the application exists; the test
  // deletes this folder recursively, so that order must hold.
  static QString savePath() { return QDir::homePath() + "/Pictures/Tolvane"; }
  static QString configPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tolvane/tolvane.conf";
  }

 private slots:
  void setsMatchTheCommand_data() {
    QTest::addColumn<QString>("kit");
    QTest::addColumn<QString>("render");  // empty: none kept
    QTest::addColumn<bool>("transparentBold");
    QTest::addColumn<bool>("colour");  // カラー絵文字 kept on: the snowman's colour picture
    // Nine rows a kit: four render settings times two for transparent bold, plus one colour row,
    // so 18 in all.
    for (const char* kit : {"web", "desktop"}) {
      for (const char* render : {"", "sample", "crisp", "smooth"})
        for (bool transparentBold : {false, true})
          QTest::addRow("%s %s%s", kit, *render ? render : "unset", transparentBold ? " transparent bold" : "")
              << kit << render << transparentBold << false;
      QTest::addRow("%s colour transparent bold", kit) << kit << QString() << true << true;
    }
  }

  void setsMatchTheCommand() {
    QFETCH(QString, kit);
    QFETCH(QString, render);
    QFETCH(bool, transparentBold);
    QFETCH(bool, colour);
    // The rows share one home, so files left by the previous row would appear in this row's tree
    // and break the comparison of paths.
    QDir(savePath()).removeRecursively();
    QFile::remove(configPath());
    {
      // The inner scope matters: QSettings writes its pending values when destroyed, so the file
      // is on disk before the form is constructed below.
      QSettings config(configPath(), QSettings::IniFormat);
      if (!render.isEmpty()) config.setValue("render", render);
      if (colour) config.setValue("color", "on");
    }
    {
      TForm1 form;
      auto* palette = form.findChild<TCategoryButtons*>("CategoryButtons1");
      palette->ChooseItem(palette->ItemWithCaption(QString(QChar(0x2603))));
      if (transparentBold) {
        // click() toggles, so this relies on both boxes starting unchecked in a new form.
        form.findChild<QCheckBox*>("cb_back")->click();
        form.findChild<QCheckBox*>("cb_bold")->click();
      }
      auto* create = form.findChild<QPushButton*>("B_CreateIcon");
      // Emitting the signal stands in for a right click. The handler has to return with the menu
      // still open, since the next line looks it up as the active popup.
      emit create->customContextMenuRequested(QPoint(2, 2));
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      const QString text = kit == "web" ? tolvane::WebKitActionText() : tolvane::DesktopKitActionText();
      QAction* action = nullptr;
      for (QAction* candidate : menu->actions())
        if (candidate->text() == text) action = candidate;
      QVERIFY(action);
      action->trigger();
      menu->close();
    }

    QTemporaryDir commandOut;
    QStringList arguments = {"-q", "--out=" + commandOut.path(), "--kit=" + kit};
    // With no render kept, the option is left out as well, so that row compares the defaults of
    // the two programs.
    if (!render.isEmpty()) arguments << "--render=" + render;
    if (transparentBold) arguments << "--transparent" << "--bold";
    if (colour) arguments << "--color=on";
    arguments << "2603";
    QProcess command;
    command.start(TOLVANE_CLI_PATH, arguments);
    QVERIFY(command.waitForFinished(60000));
    QCOMPARE(command.exitCode(), 0);

    const QMap<QString, QByteArray> window = Tree(savePath());
    const QMap<QString, QByteArray> expected = Tree(commandOut.path());
    // Two empty trees would compare equal, so an empty command output has to fail here.
    QVERIFY(!expected.isEmpty());
    // Paths are compared first, so a missing or extra file fails here and the loop below only has
    // to name the file whose bytes differ.
    QCOMPARE(window.keys(), expected.keys());
    for (const QString& path : expected.keys()) QVERIFY2(window[path] == expected[path], qPrintable(path));
  }
};

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
  // The platform plug-in is picked while QApplication is constructed, so this must be set before
  // it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tolvane::PrepareApplication(app);
  WindowSetsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_sets_test.moc"
