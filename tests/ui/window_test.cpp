// The window on Qt's offscreen platform: start-up state, layout, tab order,
// every refresh trigger, and the create button writing real files.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <sys/stat.h>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QUrl>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <unistd.h>

#include "tests/support/TestFonts.h"
#include "app/Startup.h"
#include "imaging/FontLibrary.h"
#include "imaging/PreviewComposer.h"
#include "ui/CaptionFontWarmer.h"
#include "ui/ImageConversion.h"
#include "ui/ConfigFile.h"
#include "ui/KeptChoices.h"
#include "ui/SymbolTransfer.h"
#include "ui/TCategoryButtons.h"
#include "ui/TColorBox.h"
#include "ui/TImage.h"
#include "ui/TRadioGroup.h"
#include "ui/UTolvaneMain.h"

namespace {

template <typename T>
T* Find(QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(name);
  if (!widget) qFatal("no control named %s", name);
  return widget;
}

// Chooses entry `index` as a user does: open the list, move to it, press Enter.
void ChooseFromList(QComboBox& box, int index) {
  box.showPopup();
  box.view()->setCurrentIndex(box.model()->index(index, 0));
  QTest::keyClick(box.view(), Qt::Key_Return);
}

// Answers the next modal message box, returning its text and icon.
struct ErrorBox {
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool shown = false;
};
std::shared_ptr<ErrorBox> AnswerNextMessageBox() {
  auto seen = std::make_shared<ErrorBox>();
  QTimer::singleShot(0, [seen] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      *seen = {box->text(), box->icon(), true};
      box->done(0);
    }
  });
  return seen;
}

// The controls the form places in the panel, by name.
QList<QWidget*> PanelControls(QWidget& window) {
  QList<QWidget*> controls;
  for (QWidget* w : window.findChild<QWidget*>("Panel1")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->objectName().isEmpty()) controls << w;
  return controls;
}

// How many pixels differ between two grabs of the same widget.
int ChangedPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) changed += a.pixel(x, y) != b.pixel(x, y);
  return changed;
}

QString Text(QWidget& w, const char* name) {
  if (auto* label = w.findChild<QLabel*>(name)) return label->text();
  return Find<QLineEdit>(w, name)->text();
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;
  TForm1& form() { return *form_; }
  TCategoryButtons* palette() { return Find<TCategoryButtons>(form(), "CategoryButtons1"); }
  QImage preview(const char* name) { return Find<TImage>(form(), name)->Picture(); }
  QString savePath() { return QDir::homePath() + "/Pictures/Tolvane"; }
  QStringList statusLines() {
    const QString text = Find<QPlainTextEdit>(form(), "M_Status")->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
  }
  void click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(form(), name), Qt::LeftButton); }
  // A radio button takes clicks on its circle and text only: click the circle.
  void choose(TRadioGroup* group, int index) {
    QRadioButton* button = group->Button(index);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  }
  void clickPaletteButton(TButtonItem* item) {
    palette()->ScrollIntoView(item);
    QTest::mouseClick(palette()->viewport(), Qt::LeftButton, {}, palette()->ItemRect(item).center());
  }
  // Opens the context menu of a palette button (given by its code), of a
  // preview or of a button of the form.
  QMenu* openContextMenu(const QString& target) {
    if (target.startsWith("im") || target.startsWith("B_")) {
      QWidget* widget = Find<QWidget>(form(), target.toUtf8());
      QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(widget, &event);
    } else {
      TButtonItem* item = button(char16_t(target.toInt(nullptr, 16)));
      palette()->ScrollIntoView(item);
      const QPoint at = palette()->ItemRect(item).center();
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, palette()->viewport()->mapToGlobal(at));
      QApplication::sendEvent(palette()->viewport(), &event);
    }
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  void triggerMenuAction(QMenu* menu, const QString& text) {
    QVERIFY(menu);
    for (QAction* action : menu->actions())
      if (action->text() == text) {
        action->trigger();
        menu->close();
        return;
      }
    QFAIL(qPrintable("no menu entry " + text));
  }
  TButtonItem* button(char16_t c) {
    const int block = c / 16;
    for (int i = 0; i < palette()->CategoryCount(); ++i) {
      TButtonCategory* category = palette()->Category(i);
      if (category->Caption == QString::asprintf("%04X", block * 16)) return category->Items[c % 16].get();
    }
    return nullptr;
  }

 private slots:
  static QString configPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tolvane/tolvane.conf";
  }
  static QString readConfig() {
    QFile file(configPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  QStringList menuTexts(QMenu* menu) {
    QStringList texts;
    if (menu)
      for (QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text();
    return texts;
  }

  void init() {
    QDir(savePath()).removeRecursively();
    QFile::remove(configPath());  // each test starts with no settings, favourites or recent symbols
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void startUpState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("title") << "" << "TolvaneVodadav";
    QTest::newRow("l48") << "l48" << "23F0_48.png";
    QTest::newRow("l32") << "l32" << "23F0_32.png";
    QTest::newRow("l16") << "l16" << "23F0_16.png";
    QTest::newRow("cl_fore") << "cl_fore" << "黒色";
    QTest::newRow("cl_back") << "cl_back" << "白色";
    QTest::newRow("file type") << "RG_FileType" << ".png";
    QTest::newRow("centre") << "cb_center" << "checked";
    QTest::newRow("transparent") << "cb_back" << "unchecked enabled";
    QTest::newRow("bold") << "cb_bold" << "unchecked enabled";
    QTest::newRow("status") << "M_Status" << "";
    QTest::newRow("folder") << "E_SavePath" << "$SAVE";
  }
  void startUpState() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    expected.replace("$SAVE", savePath());
    QString actual;
    if (name.isEmpty()) actual = form().windowTitle();
    else if (auto* box = form().findChild<TColorBox*>(name)) actual = box->currentText();
    else if (auto* group = form().findChild<TRadioGroup*>(name)) actual = group->Items().value(group->ItemIndex());
    else if (auto* check = form().findChild<QCheckBox*>(name))
      actual = QString(check->isChecked() ? "checked" : "unchecked") + (name == "cb_center" ? "" : check->isEnabled() ? " enabled" : " disabled");
    else if (auto* memo = form().findChild<QPlainTextEdit*>(name)) actual = memo->toPlainText();
    else actual = Text(form(), name.toUtf8());
    QCOMPARE(actual, expected);
  }

  void startUpPreviewsAndPalette() {
    QVERIFY(QFileInfo(savePath()).isDir());
    QCOMPARE(form().size(), QSize(784, 528));
    QCOMPARE(palette()->geometry(), QRect(0, 0, 292, 528));
    QCOMPARE(palette()->CategoryCount(), 233);
    int buttons = 0;
    for (int i = 0; i < palette()->CategoryCount(); ++i) buttons += int(palette()->Category(i)->Items.size());
    QCOMPARE(buttons, 3719);
    TButtonItem* selected = palette()->SelectedButton();
    QVERIFY(selected);
    QCOMPARE(selected->Caption, QString(QChar(0x23F0)));
    QCOMPARE(selected->Category->Index, 47);
    QCOMPARE(palette()->ItemRect(selected).top(), 0);  // its row is the top row

    const tolvane::Preview expected = tolvane::ComposePreview(tolvane::InstalledFonts(), tolvane::PreviewOptions{});
    const char* names[] = {"im48", "im32", "im16"};
    for (int i = 0; i < 3; ++i) QCOMPARE(preview(names[i]), tolvane::ToQImage(expected.images[i]));
  }

  void layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("Panel1") << "Panel1" << QRect(292, 0, 492, 528);
    QTest::newRow("cl_fore") << "cl_fore" << QRect(145, 16, 145, 22);
    QTest::newRow("cl_back") << "cl_back" << QRect(145, 44, 145, 22);
    QTest::newRow("cb_back") << "cb_back" << QRect(296, 46, 97, 17);
    QTest::newRow("cb_center") << "cb_center" << QRect(24, 72, 145, 17);
    QTest::newRow("cb_bold") << "cb_bold" << QRect(24, 93, 417, 17);
    QTest::newRow("E_SavePath") << "E_SavePath" << QRect(24, 142, 369, 24);
    QTest::newRow("B_OpenPath") << "B_OpenPath" << QRect(399, 142, 43, 25);
    QTest::newRow("im48") << "im48" << QRect(121, 172, 48, 48);
    QTest::newRow("im32") << "im32" << QRect(242, 172, 32, 32);
    QTest::newRow("im16") << "im16" << QRect(354, 172, 16, 16);
    QTest::newRow("RG_FileType") << "RG_FileType" << QRect(16, 281, 337, 53);
    QTest::newRow("B_CreateIcon") << "B_CreateIcon" << QRect(16, 340, 337, 25);
    QTest::newRow("M_Status") << "M_Status" << QRect(16, 440, 425, 73);
    QTest::newRow("Label7 at") << "Label7" << QRect(16, 371, -1, -1);
    QTest::newRow("l32 at") << "l32" << QRect(242, 246, -1, -1);
  }
  void layout() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QWidget* widget = Find<QWidget>(form(), name.toUtf8());
    if (place.width() < 0) QCOMPARE(widget->pos(), place.topLeft());
    else QCOMPARE(widget->geometry(), place);
  }

  // The fonts as the program runs, under its style sheet.
  void fonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    for (const char* name : {"Label1", "cl_fore", "cl_back", "cb_back", "cb_center", "cb_bold", "Label3", "E_SavePath",
                             "B_OpenPath", "Label10", "Label4", "l48", "RG_FileType", "B_CreateIcon", "Label8", "M_Status"})
      QTest::newRow(name) << name << 16;
    QTest::newRow("a radio button") << "RG_FileType/0" << 16;
    QTest::newRow("Label7") << "Label7" << 12;
    QTest::newRow("Label9") << "Label9" << 12;
    QTest::newRow("palette") << "CategoryButtons1" << 40;
  }
  void fonts() {
    QFETCH(QString, name);
    QFETCH(int, pixels);
    QWidget* control = name.endsWith("/0") ? Find<TRadioGroup>(form(), "RG_FileType")->Button(0)
                                           : Find<QWidget>(form(), name.toUtf8());
    QCOMPARE(control->font().pixelSize(), pixels);
    QCOMPARE(QFontInfo(control->font()).family(), QFontInfo(form().font()).family());
    QCOMPARE(QFontInfo(control->font()).pixelSize(), pixels);
  }

  void labelsSizeToTheWindowFont() {
    QCOMPARE(Find<QLabel>(form(), "Label1")->width(), 48);  // three full-width characters at 16 px
    QCOMPARE(Find<QLabel>(form(), "Label8")->width(), 96);
  }

  // At both densities: no two placed controls overlap, every check box shows
  // its whole text, and nothing leaves the panel.
  void nothingOverlaps_data() {
    QTest::addColumn<int>("dotsPerInch");
    QTest::newRow("96") << 96;
    QTest::newRow("144") << 144;
    QTest::newRow("192") << 192;
  }
  void nothingOverlaps() {
    QFETCH(int, dotsPerInch);
    TForm1 window(nullptr, dotsPerInch);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QWidget*> controls = PanelControls(window);
    QCOMPARE(controls.size(), 27);
    const QRect panel = Find<QWidget>(window, "Panel1")->rect();
    for (QWidget* a : controls) {
      QVERIFY2(panel.contains(a->geometry()), qPrintable(a->objectName()));
      for (QWidget* b : controls)
        if (a != b && a->geometry().intersects(b->geometry()))
          QFAIL(qPrintable(a->objectName() + " overlaps " + b->objectName()));
      if (auto* box = qobject_cast<QCheckBox*>(a)) QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(a->objectName()));
    }
  }

  // At 192 dots per inch with the platform's scaling off, the form is drawn
  // twice as large: every place, size and font doubled.
  void doubleDensityDoublesTheForm() {
    TForm1 dense(nullptr, 192);
    QCOMPARE(dense.size(), QSize(1568, 1056));
    QCOMPARE(Find<QWidget>(dense, "CategoryButtons1")->width(), 584);
    const struct {
      const char* name;
      QRect place;
    } places[] = {{"cl_fore", {145, 16, 145, 22}},     {"cb_center", {24, 72, 145, 17}},
                  {"E_SavePath", {24, 142, 369, 24}},  {"B_OpenPath", {399, 142, 43, 25}},
                  {"im32", {242, 172, 32, 32}},        {"RG_FileType", {16, 281, 337, 53}},
                  {"B_CreateIcon", {16, 340, 337, 25}}, {"M_Status", {16, 440, 425, 73}}};
    for (const auto& [name, place] : places) {
      const QRect doubled(place.topLeft() * 2, place.size() * 2);
      QCOMPARE(Find<QWidget>(dense, name)->geometry(), doubled);
    }
    QCOMPARE(Find<QWidget>(dense, "Label4")->pos(), QPoint(242, 448));
    QCOMPARE(Find<QWidget>(dense, "cb_bold")->font().pixelSize(), 32);
    QCOMPARE(Find<QWidget>(dense, "Label7")->font().pixelSize(), 24);
  }

  // Tabbing onto a control changes how it looks: an outline along its edge,
  // not only a recoloured border that may already have that colour.
  void focusIsVisible_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"B_OpenPath", "RG_FileType", "cl_fore", "cl_back", "cb_back", "E_SavePath",
                             "B_CreateIcon", "cb_center", "M_Status", "cb_bold"})
      QTest::newRow(name) << name;
  }
  void focusIsVisible() {
    QFETCH(QString, name);
    QWidget* control = Find<QWidget>(form(), name.toUtf8());
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    palette()->setFocus();
    const QImage unfocused = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()));
    const QImage focused = control->grab().toImage();
    const int perimeter = 2 * (control->width() + control->height());
    QVERIFY2(ChangedPixels(unfocused, focused) >= perimeter / 2,
             qPrintable(QString("%1 of %2").arg(ChangedPixels(unfocused, focused)).arg(perimeter)));
  }

  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::newRow("create, Return") << "B_CreateIcon" << int(Qt::Key_Return);
    QTest::newRow("create, keypad Enter") << "B_CreateIcon" << int(Qt::Key_Enter);
    QTest::newRow("folder, Return") << "B_OpenPath" << int(Qt::Key_Return);
    QTest::newRow("create, Space") << "B_CreateIcon" << int(Qt::Key_Space);
  }
  void enterPressesTheFocusedButton() {
    QFETCH(QString, name);
    QFETCH(int, key);
    auto* button = Find<QPushButton>(form(), name.toUtf8());
    // Nothing opens a folder during the test: no opener is found.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    std::shared_ptr<ErrorBox> seen;
    if (name == "B_OpenPath") seen = AnswerNextMessageBox();  // it says no opener was found
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    button->setFocus(Qt::TabFocusReason);
    QSignalSpy pressed(button, &QPushButton::clicked);
    QTest::keyClick(button, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    qputenv("PATH", path);
    QCOMPARE(pressed.count(), 1);
    if (name == "B_CreateIcon") QCOMPARE(statusLines().size(), 3);
  }

  // When nothing can open the folder, an error box in the window says why.
  void folderButtonWithoutOpenerSaysWhy() {
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    auto seen = AnswerNextMessageBox();
    click("B_OpenPath");
    qputenv("PATH", path);
    QVERIFY(seen->shown);
    QCOMPARE(seen->icon, QMessageBox::Critical);
    QCOMPARE(seen->text, "保存先フォルダ " + savePath() +
                             " を開けません。フォルダを開く xdg-open がインストールされていません（xdg-utils パッケージ）。");

    QDir(savePath()).removeRecursively();
    seen = AnswerNextMessageBox();
    click("B_OpenPath");
    QVERIFY(seen->shown);
    QCOMPARE(seen->text, "保存先フォルダ " + savePath() + " がないため、開けません。");
  }

  // What a screen reader is told: the palette's categories and buttons, and
  // each field named by its label.
  void accessibleTree() {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(palette());
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QString("記号パレット"));
    // Plain frames are panels: as "client areas" they reach Orca as frames,
    // windows of their own whose focus it ignores.
    for (const char* frame : {"Panel1", "SymbolSearch"})
      QCOMPARE(QAccessible::queryAccessibleInterface(Find<QWidget>(form(), frame))->role(), QAccessible::Pane);
    QCOMPARE(QAccessible::queryAccessibleInterface(Find<QWidget>(form(), "cl_back"))->text(QAccessible::Description),
             QString("白色"));
    QCOMPARE(list->childCount(), 233);
    int buttons = 0;
    for (int i = 0; i < list->childCount(); ++i) {
      QAccessibleInterface* category = list->child(i);
      QCOMPARE(category->role(), QAccessible::Grouping);
      QCOMPARE(category->parent(), list);
      buttons += category->childCount();
    }
    QCOMPARE(buttons, 3719);
    QAccessibleInterface* category = list->child(47);
    QCOMPARE(category->text(QAccessible::Name), QString("23F0"));
    QCOMPARE(list->indexOfChild(category), 47);
    QAccessibleInterface* alarm = category->child(0);
    QCOMPARE(alarm->role(), QAccessible::Button);
    QCOMPARE(alarm->text(QAccessible::Name), QString("目覚まし時計 U+23F0"));
    QCOMPARE(alarm->text(QAccessible::Description), QString("ALARM CLOCK"));
    QVERIFY(alarm->state().selected);
    QCOMPARE(alarm->parent(), category);
    QCOMPARE(list->childAt(alarm->rect().center().x(), alarm->rect().center().y()), alarm);

    const struct {
      char16_t code;
      const char* name;
    } names[] = {{0x2603, "雪だるまと雪 U+2603"}, {0x2100, "U+2100 ACCOUNT OF"},  // no Japanese name: the English
                 {0x2605, "星 U+2605"}, {0x3012, "郵便 U+3012"},  // no CLDR name: the first everyday word
                 {0x33FF, "U+33FF SQUARE GAL"}, {0x218C, "U+218C"}};  // unassigned: the code alone
    for (const auto& [code, name] : names) {
      TButtonItem* item = button(code);
      QCOMPARE(list->child(item->Category->Index)->child(item->Index)->text(QAccessible::Name), QString(name));
    }

    const struct {
      const char* control;
      const char* name;
      const char* value;
    } fields[] = {{"cl_fore", "前景色", "黒色"},        {"cl_back", "背景色", "白色"},
                  {"E_SavePath", "保存先フォルダ：", nullptr}, {"M_Status", "ステータス：", nullptr},
                  {"im48", "48×48", nullptr},           {"im32", "32×32", nullptr},
                  {"im16", "16×16", nullptr}};
    for (const auto& [control, name, value] : fields) {
      QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Find<QWidget>(form(), control));
      QCOMPARE(field->text(QAccessible::Name), QString(name));
      if (value) QCOMPARE(field->text(QAccessible::Value), QString(value));
    }
  }

  // A screen reader's press on a symbol button chooses it, as a click does.
  void accessiblePressChoosesTheSymbol() {
    TButtonItem* snowman = button(0x2603);
    QAccessibleInterface* target = QAccessible::queryAccessibleInterface(palette())
                                       ->child(snowman->Category->Index)->child(snowman->Index);
    target->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(palette()->SelectedButton(), snowman);
    QCOMPARE(Text(form(), "l48"), QString("2603_48.png"));
    QVERIFY(!palette()->ItemRect(snowman).isNull());
    palette()->setFocus();
    QCOMPARE(QAccessible::queryAccessibleInterface(palette())->focusChild(), target);
  }

  // Hexadecimal digits typed on the palette go to that symbol after a pause.
  void goToByTyping_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selected");
    QTest::newRow("digits") << "2603" << 0x2603;
    QTest::newRow("U+ and digits") << "U+2603" << 0x2603;
    QTest::newRow("lower case") << "u+33ff" << 0x33FF;
    QTest::newRow("into a collapsed category") << "2604" << 0x2604;
    QTest::newRow("backspace takes a digit back") << "2605\b3" << 0x2603;
    QTest::newRow("not in the palette") << "2430" << 0x23F0;
    QTest::newRow("too long") << "26030" << 0x23F0;
    QTest::newRow("a plus in the middle is not typed") << "26+03" << 0x2603;
  }
  void goToByTyping() {
    QFETCH(QString, typed);
    QFETCH(int, selected);
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    palette()->setFocus();
    palette()->SetCollapsed(button(0x2604)->Category, true);
    for (const QString& part : typed.split("\\b")) {
      if (part != typed.split("\\b").front()) QTest::keyClick(palette(), Qt::Key_Backspace);
      QTest::keyClicks(palette(), part);
    }
    QCOMPARE(palette()->SelectedButton()->Caption, QString(QChar(0x23F0)));  // nothing before the pause
    // The pause, then as long as a busy machine needs for the timer to fire.
    QTest::qWait(QApplication::keyboardInputInterval() + 20);
    QTRY_COMPARE(palette()->SelectedButton()->Caption, QString(QChar(char16_t(selected))));
    QCOMPARE(Text(form(), "l48"), QString::asprintf("%04X_48.png", selected));
    QVERIFY(palette()->hasFocus());
    QVERIFY(!palette()->ItemRect(palette()->SelectedButton()).isNull());  // its category opened
  }

  // Ctrl+F: a search box over the palette finds symbols as one types, by
  // English or Japanese name or keyword, decomposition, character or code.
  void searchFindsByName_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("atLeast");
    QTest::newRow("alarm") << "alarm" << "⏰  U+23F0  ALARM CLOCK  目覚まし時計" << 1;
    QTest::newRow("snowman") << "snowman" << "☃  U+2603  SNOWMAN  雪だるまと雪" << 3;
    QTest::newRow("words in any order") << "clock alarm" << "⏰  U+23F0  ALARM CLOCK  目覚まし時計" << 1;
    QTest::newRow("a code") << "U+2603" << "☃  U+2603  SNOWMAN  雪だるまと雪" << 1;
    QTest::newRow("an HTML reference") << "&#x2603;" << "☃  U+2603  SNOWMAN  雪だるまと雪" << 1;
    QTest::newRow("arrow") << "arrow" << "←  U+2190  LEFTWARDS ARROW  左向矢印" << 400;
    QTest::newRow("Japanese keyword") << "雪だるま" << "⛄  U+26C4  SNOWMAN WITHOUT SNOW  雪だるま" << 2;
    QTest::newRow("decomposition") << "平成" << "㍻  U+337B  SQUARE ERA NAME HEISEI" << 1;
    QTest::newRow("katakana as hiragana") << "きろ" << "㌔  U+3314  SQUARE KIRO" << 1;
    QTest::newRow("hiragana reading") << "ほし" << "★  U+2605  BLACK STAR" << 2;
    QTest::newRow("romaji reading") << "hoshi" << "★  U+2605  BLACK STAR" << 2;
    QTest::newRow("everyday word") << "摂氏" << "℃  U+2103  DEGREE CELSIUS" << 1;
    QTest::newRow("one slip") << "snwoman" << "☃  U+2603  SNOWMAN  雪だるまと雪" << 1;
    QTest::newRow("nothing") << "zzzz" << "" << 0;
  }
  void searchFindsByName() {
    QFETCH(QString, query);
    QFETCH(QString, first);
    QFETCH(int, atLeast);
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    QTest::keyClick(&form(), Qt::Key_F, Qt::ControlModifier);
    auto* box = Find<QWidget>(form(), "SymbolSearch");
    QVERIFY(box->isVisible());
    QVERIFY(palette()->geometry().contains(box->geometry()));
    auto* field = Find<QLineEdit>(form(), "SymbolSearchField");
    QVERIFY(field->hasFocus());
    // Japanese comes through an input method, which commits whole text.
    bool ascii = true;
    for (QChar c : query) ascii = ascii && c.unicode() < 0x80;
    if (ascii)
      QTest::keyClicks(field, query);
    else
      field->insert(query);
    auto* results = Find<QAbstractItemView>(form(), "SymbolSearchResults");
    const int count = results->model()->rowCount();
    QVERIFY2(count >= atLeast, qPrintable(QString::number(count)));
    if (atLeast == 0) QCOMPARE(count, 0);
    if (!first.isEmpty()) QCOMPARE(results->model()->index(0, 0).data().toString(), first);
    // An empty result says so; otherwise the count is shown.
    auto* message = Find<QLabel>(form(), "SymbolSearchMessage");
    QCOMPARE(message->text(), count == 0 ? QString("該当する記号はありません") : QString("%1 件").arg(count));
    QVERIFY(message->isVisible());
    QTest::keyClick(field, Qt::Key_Escape);
  }

  // What is told to screen readers without moving the focus: a search that
  // finds nothing, files created, a favourite added. Each is a notification
  // named by its message, shown afresh.
  void noticesAreToldWithoutMovingTheFocus() {
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    QTest::keyClick(&form(), Qt::Key_F, Qt::ControlModifier);
    auto* box = Find<QWidget>(form(), "SymbolSearch");
    auto* field = Find<QLineEdit>(form(), "SymbolSearchField");
    QTest::keyClicks(field, "zzqxj");
    auto* searchNotice = box->findChild<QWidget*>("SpokenNotice", Qt::FindDirectChildrenOnly);
    QVERIFY(searchNotice && searchNotice->isVisible());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(searchNotice);
    QCOMPARE(spoken->role(), QAccessible::Notification);
    QCOMPARE(spoken->text(QAccessible::Name), QString("該当する記号はありません"));
    QVERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!searchNotice->isVisible());  // not said again as the box reopens

    auto* notice = form().findChild<QWidget*>("SpokenNotice", Qt::FindDirectChildrenOnly);
    QVERIFY(notice);
    auto* create = Find<QAbstractButton>(form(), "B_CreateIcon");
    create->setFocus();
    QTest::keyClick(create, Qt::Key_Space);
    QCOMPARE(statusLines().size(), 3);
    QVERIFY(notice->isVisible());
    QCOMPARE(QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name), QString("3 個のファイルを作成しました"));
    QVERIFY(create->hasFocus());
    triggerMenuAction(openContextMenu("2603"), "お気に入りに追加");
    QCOMPARE(QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name),
             QString("雪だるまと雪 U+2603 をお気に入りに追加しました"));
    QVERIFY(notice->isVisible());
  }

  // A settings folder that cannot be written: the first change that cannot
  // be saved says so in a box in the window, once; the favourites live on.
  void aSettingsFileThatCannotBeWrittenIsToldOnce() {
    const QString folder = QFileInfo(configPath()).absolutePath();
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto first = AnswerNextMessageBox();
    triggerMenuAction(openContextMenu("2603"), "お気に入りに追加");
    QTRY_VERIFY(first->shown);
    QCOMPARE(first->icon, QMessageBox::Warning);
    QVERIFY2(first->text.contains("書き込めません"), qPrintable(first->text));
    const auto second = AnswerNextMessageBox();
    triggerMenuAction(openContextMenu("2604"), "お気に入りに追加");
    QTest::qWait(50);
    QVERIFY(!second->shown);
    QVERIFY(!QApplication::activeModalWidget());
    QFile::remove(folder);
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    QTest::keyClick(&form(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(Find<QAbstractItemView>(form(), "SymbolSearchResults")->model()->rowCount(), 2);
  }

  void searchChoosesOrCloses() {
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    QTest::keyClick(&form(), Qt::Key_F, Qt::ControlModifier);
    auto* field = Find<QLineEdit>(form(), "SymbolSearchField");
    QTest::keyClicks(field, "snowman");
    QTest::keyClick(field, Qt::Key_Down);  // the second result
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!Find<QWidget>(form(), "SymbolSearch")->isVisible());
    QCOMPARE(palette()->SelectedButton()->Caption, QString(QChar(0x26C4)));  // SNOWMAN WITHOUT SNOW
    QCOMPARE(Text(form(), "l48"), QString("26C4_48.png"));
    QVERIFY(palette()->hasFocus());

    QTest::keyClick(&form(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(field->selectedText(), QString("snowman"));  // ready to type anew
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!Find<QWidget>(form(), "SymbolSearch")->isVisible());
    QCOMPARE(palette()->SelectedButton()->Caption, QString(QChar(0x26C4)));
  }

  // A code typed in the search box finds any character some font draws; the
  // palette keeps its range and loses its selection while the previews show
  // the character, and the create button writes it. A code no font draws
  // finds nothing; choosing a palette symbol again takes its place.
  void searchShowsAndWritesACharacterBeyondThePalette() {
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    const QImage before = preview("im48");
    QTest::keyClick(&form(), Qt::Key_F, Qt::ControlModifier);
    auto* field = Find<QLineEdit>(form(), "SymbolSearchField");
    QTest::keyClicks(field, "U+0378");  // unassigned
    QCOMPARE(Find<QLabel>(form(), "SymbolSearchMessage")->text(), QString("該当する記号はありません"));
    field->clear();
    QTest::keyClicks(field, "U+1F680");  // ROCKET
    auto* results = Find<QAbstractItemView>(form(), "SymbolSearchResults");
    QVERIFY2(results->model()->index(0, 0).data().toString().contains("U+1F680"),
             qPrintable(results->model()->index(0, 0).data().toString()));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(palette()->SelectedButton() == nullptr);
    QCOMPARE(Text(form(), "l48"), QString("1F680_48.png"));
    QVERIFY(preview("im48") != before);
    click("B_CreateIcon");
    QStringList expected;
    for (const char* name : {"1F680_48.png", "1F680_32.png", "1F680_16.png"}) expected << savePath() + "/" + name + " 作成";
    QCOMPARE(statusLines(), expected);
    QCOMPARE(QImage(savePath() + "/1F680_48.png"), preview("im48").convertToFormat(QImage(savePath() + "/1F680_48.png").format()));

    palette()->ChooseItem(button(0x2603));
    QCOMPARE(Text(form(), "l48"), QString("2603_48.png"));
  }

  // The box closes on Escape wherever the focus is, and on a click outside
  // it, which still reaches what was clicked; a click inside keeps it open.
  void searchClosesOnEscapeAndOnAClickOutside() {
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    auto* box = Find<QWidget>(form(), "SymbolSearch");
    QTest::keyClick(&form(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(box->isVisible());
    QTest::mouseClick(Find<QLineEdit>(form(), "SymbolSearchField"), Qt::LeftButton);
    QVERIFY(box->isVisible());
    palette()->setFocus();
    QTest::keyClick(palette(), Qt::Key_Escape);
    QVERIFY(!box->isVisible());

    QTest::keyClick(&form(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(box->isVisible());
    auto* bold = Find<QCheckBox>(form(), "cb_bold");
    const bool wasBold = bold->isChecked();
    QTest::mouseClick(bold, Qt::LeftButton, {}, QPoint(5, bold->height() / 2));
    QVERIFY(!box->isVisible());
    QCOMPARE(bold->isChecked(), !wasBold);
    QTest::mouseClick(bold, Qt::LeftButton, {}, QPoint(5, bold->height() / 2));
  }

  void ctrlCCopiesTheCharacter() {
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    palette()->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(palette(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("⏰"));
  }

  // The context menu of a palette button copies that button's character or
  // code and leaves the selection alone; a preview's also copies its image.
  void contextMenusCopy_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("copied");
    QTest::newRow("button, character") << "2603" << "文字をコピー" << "☃";
    QTest::newRow("button, code") << "2603" << "U+2603 をコピー" << "U+2603";
    QTest::newRow("preview, character") << "im32" << "文字をコピー" << "⏰";
    QTest::newRow("preview, code") << "im16" << "U+23F0 をコピー" << "U+23F0";
  }
  void contextMenusCopy() {
    QFETCH(QString, target);
    QFETCH(QString, action);
    QFETCH(QString, copied);
    QGuiApplication::clipboard()->clear();
    QMenu* menu = openContextMenu(target);
    QVERIFY(menu);
    triggerMenuAction(menu, action);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(palette()->SelectedButton()->Caption, QString(QChar(0x23F0)));
  }

  // Favourites come and go through the palette's context menu; files created
  // and symbols copied become recent ones. Both are kept in the settings
  // file, and after a restart the empty search box offers them to choose.
  void favouritesAndRecentKeptAcrossARestart() {
    QMenu* menu = openContextMenu("2603");
    QVERIFY(menuTexts(menu).contains("お気に入りに追加"));
    triggerMenuAction(menu, "お気に入りに追加");
    palette()->setFocus();
    QTest::keyClick(palette(), Qt::Key_C, Qt::ControlModifier);  // copies ⏰
    palette()->ChooseItem(button(0x2602));
    click("B_CreateIcon");
    QVERIFY(readConfig().contains("[symbols]"));
    QVERIFY2(readConfig().contains("favourites=2603"), qPrintable(readConfig()));
    QVERIFY2(readConfig().contains("recent=2602 23F0"), qPrintable(readConfig()));

    form_.reset();  // the restart
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(palette()->SelectedButton()->Caption, QString(QChar(0x23F0)));  // the controls are not kept
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    QTest::keyClick(&form(), Qt::Key_F, Qt::ControlModifier);
    auto* field = Find<QLineEdit>(form(), "SymbolSearchField");
    QVERIFY(field->text().isEmpty());
    auto* results = Find<QAbstractItemView>(form(), "SymbolSearchResults");
    QCOMPARE(results->model()->rowCount(), 3);
    QCOMPARE(results->model()->index(0, 0).data().toString(), QString("★ ☃  U+2603  SNOWMAN  雪だるまと雪"));
    QCOMPARE(results->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
             QString("お気に入り ☃  U+2603  SNOWMAN  雪だるまと雪"));
    QCOMPARE(results->model()->index(1, 0).data().toString(), QString("☂  U+2602  UMBRELLA  傘"));
    QCOMPARE(results->model()->index(2, 0).data().toString(), QString("⏰  U+23F0  ALARM CLOCK  目覚まし時計"));
    QCOMPARE(Find<QLabel>(form(), "SymbolSearchMessage")->text(), QString("お気に入りと最近使った記号"));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(palette()->SelectedButton()->Caption, QString(QChar(0x2602)));

    menu = openContextMenu("2603");
    QVERIFY(menuTexts(menu).contains("お気に入りから削除"));
    triggerMenuAction(menu, "お気に入りから削除");
    QVERIFY2(readConfig().contains("favourites=\n"), qPrintable(readConfig()));
    QVERIFY2(readConfig().contains("recent=2602 23F0"), qPrintable(readConfig()));  // choosing is not using
  }

  // "文字の情報" (palette and preview menus, Ctrl+I) shows what the symbol is,
  // each value in a field that names itself and can be copied.
  void symbolDetailsDialog() {
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    triggerMenuAction(openContextMenu("2603"), "文字の情報");
    auto* dialog = qobject_cast<QDialog*>(form().findChild<QDialog*>("SymbolDetails"));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("文字の情報 U+2603"));
    QCOMPARE(Find<QLabel>(*dialog, "SymbolDetailsGlyph")->text(), QString("☃"));
    QMap<QString, QString> values;
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
      QVERIFY(field->isReadOnly());
      values[field->accessibleName()] = field->text();
    }
    const QMap<QString, QString> expected = {
        {"コードポイント", "U+2603"},   {"英語名", "SNOWMAN"},        {"日本語名", "雪だるまと雪"},
        {"ブロック", "Miscellaneous Symbols"}, {"Unicode バージョン", "1.1"}, {"一般カテゴリ", "So Other Symbol"},
        {"UTF-8", "E2 98 83"},         {"UTF-16", "2603"},            {"HTML 実体参照", "&#x2603;"},
        {"分解", "なし"}};
    for (auto it = expected.begin(); it != expected.end(); ++it) QCOMPARE(values.value(it.key()), it.value());
    QVERIFY(!values.value("アイコンのフォント").isEmpty());
    QVERIFY2(QFileInfo(values.value("フォントファイル")).isFile(), qPrintable(values.value("フォントファイル")));
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->accessibleName() == "UTF-8をコピー") button->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("E2 98 83"));
    dialog->close();

    // Ctrl+I for the selected symbol, the preview menu for the same.
    palette()->setFocus();
    QTest::keyClick(palette(), Qt::Key_I, Qt::ControlModifier);
    dialog = nullptr;
    for (QDialog* open : form().findChildren<QDialog*>("SymbolDetails"))
      if (open->isVisible()) dialog = open;
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("文字の情報 U+23F0"));
    dialog->close();
    QVERIFY(menuTexts(openContextMenu("im32")).contains("文字の情報"));
    QApplication::activePopupWidget()->close();
  }

  // With a category selected there is no current character: the preview
  // menu offers no copy of a character or code, only the image (and the
  // render modes, which do not depend on the character).
  void previewMenuWithACategorySelected() {
    palette()->SetSelectedItem(palette()->Category(0));
    const QStringList texts = menuTexts(openContextMenu("im48"));
    QCOMPARE(texts.first(), QString("画像をコピー"));
    QCOMPARE(texts.filter("コピー").size(), 1);
    QCOMPARE(texts.filter("描画:").size(), 4);
    QApplication::activePopupWidget()->close();
  }

  // Shift+F10 opens the focused control's context menu, as the Menu key does;
  // the palette's menu reaches the previews' images too.
  void shiftF10OpensTheContextMenu() {
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    palette()->setFocus();
    QTest::keyClick(palette(), Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menuTexts(menu), (QStringList{"文字をコピー", "U+23F0 をコピー", "文字の情報", "48×48 の画像をコピー",
                                           "32×32 の画像をコピー", "16×16 の画像をコピー", "お気に入りに追加"}));
    QGuiApplication::clipboard()->clear();
    triggerMenuAction(menu, "16×16 の画像をコピー");
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(16, 16));
  }

  // The copied image is the preview, transparent exactly where the key is.
  void previewImageCopiesWithTransparency_data() {
    QTest::addColumn<bool>("transparent");
    QTest::newRow("opaque background") << false;
    QTest::newRow("transparent background") << true;
  }
  void previewImageCopiesWithTransparency() {
    QFETCH(bool, transparent);
    if (transparent) click("cb_back");
    triggerMenuAction(openContextMenu("im48"), "画像をコピー");
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(48, 48));
    QVERIFY(copied.hasAlphaChannel() || !transparent);
    const QImage shown = preview("im48");
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        const bool key = tolvane::ToTColor(shown.pixelColor(x, y)) == tolvane::kTransColor;
        QCOMPARE(copied.pixelColor(x, y).alpha(), key ? 0 : 255);
        if (!key) QCOMPARE(copied.pixelColor(x, y).rgb(), shown.pixelColor(x, y).rgb());
      }
  }

  // Dragging a preview carries a PNG of its size, as data and as a file
  // named like the file the create button writes.
  void previewDragCarriesAPng() {
    auto* image = Find<TImage>(form(), "im32");
    QSignalSpy asked(image, &TImage::DragRequested);
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 25), image->mapToGlobal(QPointF(25, 25)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &move);
    QCOMPARE(asked.count(), 1);
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(25, 25));

    click("cb_back");
    QTemporaryDir folder;
    std::unique_ptr<QMimeData> data(tolvane::PreviewDragData(image->Picture(), tolvane::kTransColor, "23F0_32.png", folder.path()));
    const QImage png = QImage::fromData(data->data("image/png"), "PNG");
    QCOMPARE(png.size(), QSize(32, 32));
    QCOMPARE(png.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(data->urls().size(), 1);
    QCOMPARE(data->urls().front().toLocalFile(), folder.filePath("23F0_32.png"));
    QFile file(folder.filePath("23F0_32.png"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), data->data("image/png"));
  }

  // Once the window has painted, idle time draws every caption off screen.
  void captionFontsWarmWhileIdle() {
    auto* warmer = form().findChild<tolvane::CaptionFontWarmer*>();
    QVERIFY(warmer);
    QTRY_VERIFY_WITH_TIMEOUT(warmer->Done(), 20000);
    TForm1 unshown;
    QVERIFY(!unshown.findChild<tolvane::CaptionFontWarmer*>()->Done());  // nothing before the first paint
    QTest::qWait(50);
    QVERIFY(!unshown.findChild<tolvane::CaptionFontWarmer*>()->Done());
  }

  void resizingWidensThePanelOnly() {
    QWidget* button = Find<QWidget>(form(), "B_CreateIcon");
    const QRect before = button->geometry();
    form().resize(1000, 700);
    QTRY_COMPARE(palette()->size(), QSize(292, 700));
    QCOMPARE(Find<QWidget>(form(), "Panel1")->geometry(), QRect(292, 0, 708, 700));
    QCOMPARE(button->geometry(), before);
  }

  void hints() {
    QCOMPARE(Find<QWidget>(form(), "B_OpenPath")->toolTip(), QString("保存先フォルダを開く"));
    QCOMPARE(Find<QWidget>(form(), "cb_bold")->toolTip(), QString("太字のない文字は、四角形で表示されますす"));
    int withHints = 0;
    for (QWidget* w : form().findChildren<QWidget*>()) withHints += !w->toolTip().isEmpty();
    QCOMPARE(withHints, 2);
  }

  void tabOrder() {
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    palette()->setFocus();
    const QStringList expected = {"B_OpenPath", "RG_FileType", "cl_fore",  "cl_back", "cb_back",          "E_SavePath",
                                  "B_CreateIcon", "cb_center", "M_Status", "cb_bold", "CategoryButtons1"};
    for (const QString& name : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      // The radio group's stop is its checked button.
      while (focus && focus->objectName().isEmpty()) focus = focus->parentWidget();
      QVERIFY(focus);
      QCOMPARE(focus->objectName(), name);
    }
  }

  void everyTriggerRefreshes() {
    auto corner = [&] { return preview("im48").pixelColor(0, 0); };
    click("cb_back");
    QCOMPARE(tolvane::ToTColor(corner()), tolvane::kTransColor);
    click("cb_back");
    QCOMPARE(corner(), QColor(Qt::white));

    ChooseFromList(*Find<TColorBox>(form(), "cl_back"), 13);  // 青色
    QCOMPARE(corner(), QColor(Qt::blue));
    const QImage blueBack = preview("im48");
    ChooseFromList(*Find<TColorBox>(form(), "cl_fore"), 10);  // 赤色
    QVERIFY(preview("im48") != blueBack);

    const QImage centred = preview("im48");
    click("cb_center");
    QVERIFY(preview("im48") != centred);
    const QImage regular = preview("im48");
    click("cb_bold");
    QVERIFY(preview("im48") != regular);
  }

  void fileTypeDisablesTransparencyForBitmaps() {
    auto* group = Find<TRadioGroup>(form(), "RG_FileType");
    auto* transparent = Find<QCheckBox>(form(), "cb_back");
    click("cb_back");
    choose(group, 1);
    QCOMPARE(Text(form(), "l48"), QString("23F0_48.bmp"));
    QVERIFY(!transparent->isEnabled());
    QVERIFY(transparent->isChecked());
    QCOMPARE(preview("im48").pixelColor(0, 0), QColor(Qt::white));
    choose(group, 2);
    QVERIFY(transparent->isEnabled());
    QCOMPARE(tolvane::ToTColor(preview("im48").pixelColor(0, 0)), tolvane::kTransColor);
    choose(group, 0);
    QCOMPARE(Text(form(), "l16"), QString("23F0_16.ico"));
  }

  void previewsFollowTheSelectionWhateverMovesIt() {
    clickPaletteButton(button(0x2603));
    QCOMPARE(Text(form(), "l48"), QString("2603_48.png"));
    QTest::keyClick(palette(), Qt::Key_Right);
    QCOMPARE(palette()->SelectedButton()->Caption, QString(QChar(0x2604)));
    QCOMPARE(Text(form(), "l48"), QString("2604_48.png"));
    tolvane::PreviewOptions options;
    options.character = 0x2604;
    QCOMPARE(preview("im16"), tolvane::ToQImage(tolvane::ComposePreview(tolvane::InstalledFonts(), options).images[2]));

    // Pressed on one button and released over another: no click, yet the
    // pressed button is the current character and the previews show it.
    QTest::mousePress(palette()->viewport(), Qt::LeftButton, {}, palette()->ItemRect(button(0x2606)).center());
    QTest::mouseRelease(palette()->viewport(), Qt::LeftButton, {}, palette()->ItemRect(button(0x2607)).center());
    QCOMPARE(Text(form(), "l48"), QString("2606_48.png"));
  }

  void aSelectedCategoryRefreshesAndWritesNothing() {
    TButtonCategory* category = palette()->Category(47);
    QTest::mouseClick(palette()->viewport(), Qt::LeftButton, {}, palette()->CategoryCaptionRect(category).center());
    QCOMPARE(palette()->SelectedCategory(), category);
    const QImage before = preview("im48");
    click("cb_bold");
    QCOMPARE(preview("im48"), before);
    click("B_CreateIcon");
    QVERIFY(statusLines().isEmpty());
    QVERIFY(QDir(savePath()).isEmpty());
  }

  void createButtonWritesAndLogsEachFile() {
    click("B_CreateIcon");
    const QStringList names = {"23F0_48.png", "23F0_32.png", "23F0_16.png"};
    QStringList expected;
    for (const QString& name : names) expected << savePath() + "/" + name + " 作成";
    QCOMPARE(statusLines(), expected);
    for (const QString& name : names) {
      QImage written(savePath() + "/" + name);
      QCOMPARE(written.size(), preview(qPrintable("im" + name.mid(5, 2))).size());
    }
    click("B_CreateIcon");
    QCOMPARE(statusLines(), expected + expected);
  }

  void anUnwritableFolderShowsTheErrorAndLogsNothing() {
    QFile(savePath()).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const auto error = AnswerNextMessageBox();
    click("B_CreateIcon");
    QFile(savePath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(error->shown);
    QCOMPARE(error->icon, QMessageBox::Critical);
    QCOMPARE(error->text, "ファイル " + savePath() + "/23F0_48.png を作成できません。Permission denied");
    QVERIFY(statusLines().isEmpty());
    QVERIFY(QDir(savePath()).isEmpty());
  }

  // The folder as the file system names it, bytes that are not UTF-8
  // included, and the reason at the first export when there is no home.
  void homeFoldersAsBytes_data() {
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("error");
    QTest::newRow("not UTF-8") << QByteArray("/home-\xff\xfe") << true << QString();
    QTest::newRow("missing") << QByteArray("/gone") << false << QString("ホームフォルダ");
  }
  void homeFoldersAsBytes() {
    QFETCH(QByteArray, home);
    QFETCH(bool, exists);
    QFETCH(QString, error);
    const QByteArray original = qgetenv("HOME");
    const QByteArray path = original + home;
    if (exists) QVERIFY(::mkdir(path.constData(), 0700) == 0);
    qputenv("HOME", path);
    TForm1 window;
    qputenv("HOME", original);
    const auto box = AnswerNextMessageBox();
    QTest::mouseClick(Find<QAbstractButton>(window, "B_CreateIcon"), Qt::LeftButton);
    const QByteArray folder = path + "/Pictures/Tolvane";
    struct stat status;
    if (error.isEmpty()) {
      QVERIFY(!box->shown);
      for (const char* name : {"/23F0_48.png", "/23F0_32.png", "/23F0_16.png"})
        QVERIFY2(::stat((folder + name).constData(), &status) == 0, name);
      QCOMPARE(Text(window, "E_SavePath"), QFile::decodeName(folder));
    } else {
      QVERIFY(box->shown);
      QVERIFY2(box->text.contains(error), qPrintable(box->text));
      QVERIFY(::stat(path.constData(), &status) != 0);
    }
  }

  // The previews' context menu chooses the render mode: the previews show it,
  // the files carry it pixel for pixel (real alpha for smooth on a transparent
  // background), and the next window starts with it.
  void renderModeIsChosenDrawnWrittenAndRemembered_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("mode");
    QTest::newRow("crisp") << "描画: くっきり (各サイズでヒンティング、2 色)" << int(tolvane::RenderMode::kCrisp);
    QTest::newRow("smooth") << "描画: なめらか (各サイズでアンチエイリアス)" << int(tolvane::RenderMode::kSmooth);
    QTest::newRow("auto") << "描画: 自動 (アイコンごとに くっきり か なめらか)" << int(tolvane::RenderMode::kAuto);
  }
  void renderModeIsChosenDrawnWrittenAndRemembered() {
    QFETCH(QString, choice);
    QFETCH(int, mode);
    click("cb_back");
    triggerMenuAction(openContextMenu("im32"), choice);
    tolvane::PreviewOptions options;
    options.transparent = true;
    options.render = tolvane::RenderMode(mode);
    const tolvane::Preview expected = tolvane::ComposePreview(tolvane::InstalledFonts(), options);
    QCOMPARE(preview("im16"), tolvane::ToPreviewImage(expected.images[2], expected.alpha[2]));
    QCOMPARE(preview("im48").hasAlphaChannel(), tolvane::Antialiases(options.render));

    click("B_CreateIcon");
    for (const char* size : {"48", "32", "16"}) {
      const QImage written = QImage(savePath() + "/23F0_" + size + ".png").convertToFormat(QImage::Format_ARGB32);
      const QImage shown = tolvane::ToQImage(tolvane::ToBitmap32(preview(qPrintable(QString("im") + size)), tolvane::kTransColor));
      QCOMPARE(written, shown);
    }
    QSettings settings(configPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("render").toString(), QString::fromUtf8(tolvane::RenderModeName(options.render).data()));

    TForm1 next;
    QCOMPARE(Find<TImage>(next, "im48")->Picture(),
             tolvane::ToPreviewImage(tolvane::ComposePreview(tolvane::InstalledFonts(), {.render = options.render}).images[0], {}));
  }

  // The previews' context menu chooses the background's shape: the previews
  // show it (clear corners), the files carry it, the next window starts with
  // it, and a .bmp file type, which has no transparency, shows squares.
  void shapeIsChosenDrawnWrittenAndRemembered() {
    triggerMenuAction(openContextMenu("im48"), "背景の形: 円");
    const tolvane::Preview expected = tolvane::ComposePreview(tolvane::InstalledFonts(), {.shape = tolvane::BackgroundShape::kCircle});
    QCOMPARE(preview("im48"), tolvane::ToPreviewImage(expected.images[0], expected.alpha[0]));
    QCOMPARE(qAlpha(preview("im32").pixel(0, 0)), 0);
    QCOMPARE(qAlpha(preview("im32").pixel(16, 16)), 255);

    click("B_CreateIcon");
    const QImage written = QImage(savePath() + "/23F0_48.png").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(written.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(written.pixel(24, 24)), 255);
    QSettings settings(configPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("shape").toString(), QString("circle"));

    TForm1 next;
    QCOMPARE(qAlpha(Find<TImage>(next, "im16")->Picture().pixel(0, 0)), 0);
    QMenu* menu = openContextMenu("im16");
    QVERIFY(menu);
    QVERIFY(menu->findChild<QAction*>("shape-circle")->isChecked());
    menu->close();

    choose(Find<TRadioGroup>(form(), "RG_FileType"), 1);  // .bmp
    QVERIFY(!preview("im48").hasAlphaChannel());
    QCOMPARE(preview("im48"), tolvane::ToQImage(tolvane::ComposePreview(tolvane::InstalledFonts(), {}).images[0]));
  }

  // Colour emoji from the create button's menu: the alarm clock's colour
  // picture in the previews and the files, kept for the next window, and
  // off again gives the glyph colour.
  void colourEmojiIsChosenDrawnWrittenAndRemembered() {
    triggerMenuAction(openContextMenu("B_CreateIcon"), "カラー絵文字");
    tolvane::PreviewOptions colour;
    colour.color = tolvane::ColorChoice::kOn;
    const tolvane::Preview expected = tolvane::ComposePreview(tolvane::InstalledFonts(), colour);
    QCOMPARE(preview("im48"), tolvane::ToPreviewImage(expected.images[0], expected.alpha[0]));
    int vivid = 0;  // the red bells and frame
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) vivid += preview("im48").pixelColor(x, y).saturation() > 100;
    QVERIFY2(vivid > 100, qPrintable(QString::number(vivid)));

    click("B_CreateIcon");
    QCOMPARE(QImage(savePath() + "/23F0_48.png").convertToFormat(QImage::Format_RGB32),
             preview("im48").convertToFormat(QImage::Format_RGB32));
    QSettings settings(configPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("color").toString(), QString("on"));

    TForm1 next;
    QCOMPARE(Find<TImage>(next, "im48")->Picture(), tolvane::ToPreviewImage(expected.images[0], expected.alpha[0]));
    triggerMenuAction(openContextMenu("im48"), "カラー絵文字");
    QCOMPARE(preview("im48"), tolvane::ToPreviewImage(tolvane::ComposePreview(tolvane::InstalledFonts(), {}).images[0], {}));
    QCOMPARE(QSettings(configPath(), QSettings::IniFormat).value("color").toString(), QString("off"));
  }

  // A font file dropped on the window draws first, is kept for the next
  // run, and the previews' menu goes back to the standard fonts.
  void aDroppedFontDrawsFirstIsKeptAndCanBeDropped() {
    palette()->ChooseItem(palette()->ItemWithCaption(QString(QChar(0x2192))));  // →, DejaVu's own arrow
    tolvane::PreviewOptions arrow;
    arrow.character = 0x2192;
    const QImage standard = tolvane::ToQImage(tolvane::ComposePreview(tolvane::InstalledFonts(), arrow).images[0]);
    const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    tolvane::FontSource chosenSource(tolvane::FontChoice{file, true, std::nullopt, {}});
    tolvane::FontLibrary chosenFonts(chosenSource);
    const QImage chosen = tolvane::ToQImage(tolvane::ComposePreview(chosenFonts, arrow).images[0]);
    QVERIFY(chosen != standard);
    QCOMPARE(preview("im48"), standard);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &drop);
    QCOMPARE(preview("im48"), chosen);
    QVERIFY2(readConfig().contains("font=file:/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"), qPrintable(readConfig()));

    {
      TForm1 next;
      auto* nextPalette = Find<TCategoryButtons>(next, "CategoryButtons1");
      nextPalette->ChooseItem(nextPalette->ItemWithCaption(QString(QChar(0x2192))));
      QCOMPARE(Find<TImage>(next, "im48")->Picture(), chosen);
    }
    QMenu* menu = openContextMenu("im48");
    QVERIFY(menu);
    QVERIFY(menu->findChild<QAction*>("font-standard")->isEnabled());
    triggerMenuAction(menu, "標準のフォントに戻す");
    QCOMPARE(preview("im48"), standard);
    QVERIFY(!readConfig().contains("font="));
  }

  // The create button's context menu writes a web set, a desktop set or an
  // SVG file of the selected symbol into the save folder, one status line a
  // file, and the form stays as it is.
  void createMenuWritesSetsOneLineAFile_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("web") << "Web 用アイコン一式を作成"
                         << QStringList{"23F0-web/favicon.ico", "23F0-web/favicon.svg", "23F0-web/apple-touch-icon.png",
                                        "23F0-web/icon-192.png", "23F0-web/icon-512.png",
                                        "23F0-web/icon-maskable-192.png", "23F0-web/icon-maskable-512.png",
                                        "23F0-web/icon-monochrome-512.png", "23F0-web/site.webmanifest",
                                        "23F0-web/head.html", "23F0-web/preview.html"};
    QStringList desktop{"23F0-desktop/23F0.ico", "23F0-desktop/23F0.icns"};
    for (int side : {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 256, 512})
      desktop << QString("23F0-desktop/hicolor/%1x%1/apps/23F0.png").arg(side);
    desktop << "23F0-desktop/hicolor/scalable/apps/23F0.svg" << "23F0-desktop/hicolor/symbolic/apps/23F0-symbolic.svg"
            << "23F0-desktop/23F0.desktop" << "23F0-desktop/INSTALL.txt" << "23F0-desktop/preview.html";
    QTest::newRow("desktop") << "デスクトップ用アイコン一式を作成" << desktop;
    QTest::newRow("svg") << "SVG ファイルを作成" << QStringList{"23F0.svg"};
  }
  void createMenuWritesSetsOneLineAFile() {
    QFETCH(QString, choice);
    QFETCH(QStringList, files);
    QWidget* create = Find<QWidget>(form(), "B_CreateIcon");
    const QRect before = create->geometry();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4), create->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(create, &event);
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The sets first; then the render and shape choices, which the keyboard
    // reaches only here.
    QCOMPARE(menuTexts(menu).mid(0, 3),
             (QStringList{"Web 用アイコン一式を作成", "デスクトップ用アイコン一式を作成", "SVG ファイルを作成"}));
    QVERIFY(menuTexts(menu).contains("描画: くっきり (各サイズでヒンティング、2 色)"));
    QVERIFY(menuTexts(menu).contains("背景の形: 円"));
    triggerMenuAction(menu, choice);
    QStringList expected;
    for (const QString& file : files) {
      expected << savePath() + "/" + file + " 作成";
      QVERIFY2(QFileInfo(savePath() + "/" + file).isFile(), qPrintable(file));
    }
    QCOMPARE(statusLines(), expected);
    QCOMPARE(create->geometry(), before);
    QCOMPARE(Find<QPushButton>(form(), "B_CreateIcon")->text(), QString("アイコン画像作成"));
  }

  // A render value that names no mode draws the specified way, and the file,
  // with whatever else it holds, stays as it was.
  void aMalformedRenderSettingFallsBackAndKeepsTheFile() {
    const QString path = configPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray content = "[General]\nrender=soft\nother=1\n";
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    TForm1 window;
    QCOMPARE(Find<TImage>(window, "im48")->Picture(), tolvane::ToQImage(tolvane::ComposePreview(tolvane::InstalledFonts(), {}).images[0]));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    tolvane::ConfigFile config(path);
    tolvane::KeptSetting<tolvane::RenderMode> render(config, tolvane::kKeptRenderMode);
    QVERIFY(!render.Chosen());
    QCOMPARE(render.Value(), tolvane::RenderMode::kSample);
    QVERIFY(render.Choose(tolvane::RenderMode::kCrisp));
    QSettings saved(path, QSettings::IniFormat);
    QCOMPARE(saved.value("render").toString(), QString("crisp"));
    QCOMPARE(saved.value("other").toString(), QString("1"));
  }

  void doubleDensityDoublesPreviewsAndPalette() {
    TForm1 dense(nullptr, 192);
    QCOMPARE(dense.Scale(), 2);
    const QSize sizes[] = {{96, 96}, {64, 64}, {32, 32}};
    const char* names[] = {"im48", "im32", "im16"};
    for (int i = 0; i < 3; ++i) {
      TImage* image = Find<TImage>(dense, names[i]);
      QCOMPARE(image->size(), sizes[i]);
      QCOMPARE(image->Picture().size(), sizes[i] / 2);
    }
    auto* densePalette = Find<TCategoryButtons>(dense, "CategoryButtons1");
    QCOMPARE(densePalette->ButtonWidth(), 108);
    QCOMPARE(densePalette->font().pixelSize(), 80);
    QCOMPARE(TForm1(nullptr, 72).Scale(), 1);  // below 96 dots per inch still 1
  }
};

int main(int argc, char** argv) {
  // The window writes below the Pictures folder of a home of its own. An
  // administrator writes through read-only folders, so the window runs as an
  // ordinary user, as on a desktop.
  QTemporaryDir home;
  home.setAutoRemove(geteuid() != 0);
  if (geteuid() == 0) {
    if (chown(qPrintable(home.path()), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 3;
  }
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("LC_ALL", "C.UTF-8");  // the system's reasons in error boxes, as the checks expect them
  QApplication app(argc, argv);
  tolvane::PrepareApplication(app);  // the style sheet, fonts and texts the program runs with
  // A shorter typing pause than the desktop's, so going to a code by typing
  // settles quickly, yet long enough that typing a code never outlasts it.
  QApplication::setKeyboardInputInterval(250);
  WindowTest test;
  const int failures = QTest::qExec(&test, argc, argv);
  if (geteuid() != 0) QDir(home.path()).removeRecursively();
  return failures;
}

#include "window_test.moc"
