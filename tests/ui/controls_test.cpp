/*
 * Exercises a colour combo box, a radio group and the application's style sheet loader through Qt
 * Test, with real key and mouse events. Slots ending in _data fill a table, and the slot of the
 * same name without the suffix runs once per row, fetching the columns by name. Setters and user
 * actions are checked apart: signal spies must stay at zero for the first and count reports for
 * the second. The style sheet belongs to the one application object that the tests share, so it is
 * cleared after each run. main gives Qt an empty configuration folder before the application
 * exists.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <initializer_list>

#include "ui/TColorBox.h"
#include "ui/TRadioGroup.h"
#include "ui/VisualStyle.h"

namespace {

// Stands in for the symbol palette: a widget of the same class name with the
// colour properties that the palette reads from the style sheet.
class TCategoryButtons : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor regularButtonColor MEMBER regularButtonColor)
  Q_PROPERTY(QColor selectedButtonColor MEMBER selectedButtonColor)
  Q_PROPERTY(QColor hotButtonColor MEMBER hotButtonColor)
  Q_PROPERTY(QColor focusedFrameColor MEMBER focusedFrameColor)
  Q_PROPERTY(QColor bandColorTop MEMBER bandColorTop)
  Q_PROPERTY(QColor bandColorBottom MEMBER bandColorBottom)
  Q_PROPERTY(QColor captionColor MEMBER captionColor)
  Q_PROPERTY(QColor frameColor MEMBER frameColor)

 public:
  // A default QColor is invalid, and the MEMBER properties write straight into these fields. A
  // field that is valid later was therefore set by the style sheet.
  QColor regularButtonColor, selectedButtonColor, hotButtonColor, focusedFrameColor;
  QColor bandColorTop, bandColorBottom, captionColor, frameColor;
};

// Chooses entry `index` the way a user does: open the list, move to the
// entry, press Enter.
void ChooseFromList(QComboBox& box, int index) {
  // The list view takes the key only while the popup is open. Setting the view's current index
  // merely highlights the entry; the box changes when Return arrives. For the custom entry the
  // colour picker runs inside that keyClick, so the call returns only after the picker has.
  box.showPopup();
  QAbstractItemView* list = box.view();
  list->setCurrentIndex(box.model()->index(index, 0));
  QTest::keyClick(list, Qt::Key_Return);
}

// Renders the icon at the size the box shows it and reads the middle pixel, which keeps clear of a
// border drawn round the swatch.
QColor SwatchColor(const TColorBox& box, int index) {
  const QImage swatch = box.itemIcon(index).pixmap(box.iconSize()).toImage();
  return swatch.pixelColor(swatch.rect().center());
}

// Relative position of two values: -1, 0 or 1.
int Order(int a, int b) { return (a > b) - (a < b); }

// The two routes differ on the custom entry: choosing it from the open list asks for a colour,
// while stepping onto it with a key only selects it.
enum class ColorBoxAction { ChooseFromList, StepUpWithKey };

}  // namespace

// Lets the test table carry the enum as a column type. It specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ColorBoxAction)

class ControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();

  void colorBoxEntries_data();
  void colorBoxEntries();
  void colorBoxStartsOnBlack();
  void setSelectedIsSilentAndPrefersStandardEntries_data();
  void setSelectedIsSilentAndPrefersStandardEntries();
  void userChoiceInColorBox_data();
  void userChoiceInColorBox();
  void customEntryWithRealColorDialog();

  void radioItemsFillColumnsFirst_data();
  void radioItemsFillColumnsFirst();
  void setItemIndexIsSilent_data();
  void setItemIndexIsSilent();
  void userChoiceInRadioGroup_data();
  void userChoiceInRadioGroup();
  void radioGroupIsOneTabStop_data();
  void radioGroupIsOneTabStop();

  void styleFoundWhateverTheCase_data();
  void styleFoundWhateverTheCase();
  void unknownStyleShowsErrorBox();
  void styleSheetParsesAndColoursThePalette();
};

// Qt Test calls this after each test function and each data row. unknownStyleShowsErrorBox expects
// an empty style sheet at its end, which holds only if a sheet set by an earlier test is gone.
void ControlsTest::cleanup() { qApp->setStyleSheet(QString()); }

// --- TColorBox --------------------------------------------------------------

void ControlsTest::colorBoxEntries_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QColor>("color");
  // The position in this table is the expected index in the box, so the order matters. Entries 0
  // and 1 are both black: the custom entry starts with that colour, and only the index tells the
  // two apart.
  const struct {
    const char* name;
    QRgb rgb;
  } entries[] = {
      {"カスタム...", 0x000000}, {"黒色", 0x000000},   {"栗色", 0x800000},
      {"緑色", 0x008000},        {"オリーブ", 0x808000}, {"ネイビー", 0x000080},
      {"紫色", 0x800080},        {"ティール", 0x008080}, {"灰色", 0x808080},
      {"銀色", 0xC0C0C0},        {"赤色", 0xFF0000},   {"ライム", 0x00FF00},
      {"黄色", 0xFFFF00},        {"青色", 0x0000FF},   {"赤紫色", 0xFF00FF},
      {"アクア", 0x00FFFF},      {"白色", 0xFFFFFF},
  };
  int index = 0;
  for (const auto& entry : entries) {
    // fromRgb(QRgb) ignores the alpha byte, so 0x800000 becomes an opaque colour although its top
    // byte is zero.
    QTest::addRow("%d %s", index, entry.name)
        << index << QString::fromUtf8(entry.name) << QColor::fromRgb(entry.rgb);
    ++index;
  }
}

void ControlsTest::colorBoxEntries() {
  QFETCH(int, index);
  QFETCH(QString, name);
  QFETCH(QColor, color);
  TColorBox box;
  // Each row looks at one index, so an extra entry at the end would go unnoticed without this
  // count.
  QCOMPARE(box.count(), 17);
  QCOMPARE(box.itemText(index), name);
  QCOMPARE(SwatchColor(box, index), color);

  box.setCurrentIndex(index);
  QCOMPARE(box.Selected(), color);
}

void ControlsTest::colorBoxStartsOnBlack() {
  TColorBox box;
  QCOMPARE(box.currentIndex(), TColorBox::kBlackIndex);
  QCOMPARE(box.currentText(), QStringLiteral("黒色"));
  QCOMPARE(box.Selected(), QColor(Qt::black));
  QCOMPARE(box.CustomColor(), QColor(Qt::black));
}

// Index 0 is the custom entry and is expected only when no standard entry matches. Red must land
// on 10 even though the custom entry holds red too. The custom colour changes only in the row that
// needs it: 0x123456 replaces the red there, while choosing white leaves the custom entry black.
void ControlsTest::setSelectedIsSilentAndPrefersStandardEntries_data() {
  QTest::addColumn<QColor>("customBefore");  // invalid: left as it starts
  QTest::addColumn<QColor>("requested");
  QTest::addColumn<int>("expectedIndex");
  QTest::addColumn<QColor>("expectedCustom");
  const QColor untouched;
  const QColor red(0xFF, 0, 0);
  const QColor odd(0x12, 0x34, 0x56);
  QTest::newRow("black while the custom entry holds black")
      << untouched << QColor(Qt::black) << 1 << QColor(Qt::black);
  QTest::newRow("red while the custom entry holds red") << red << red << 10 << red;
  QTest::newRow("white") << untouched << QColor(Qt::white) << 16 << QColor(Qt::black);
  QTest::newRow("a colour no standard entry holds") << red << odd << 0 << odd;
  QTest::newRow("alpha is ignored")
      << untouched << QColor(0x80, 0, 0, 0x40) << 2 << QColor(Qt::black);
}

void ControlsTest::setSelectedIsSilentAndPrefersStandardEntries() {
  QFETCH(QColor, customBefore);
  QFETCH(QColor, requested);
  QFETCH(int, expectedIndex);
  QFETCH(QColor, expectedCustom);
  TColorBox box;
  // Red can't be put into the custom entry with SetSelected, which would pick standard entry 10
  // and leave the custom colour alone. The picker route stores it whatever the standard entries
  // hold.
  if (customBefore.isValid()) {
    box.SetColorPicker([&](const QColor&, QWidget*) { return customBefore; });
    ChooseFromList(box, TColorBox::kCustomIndex);
    QCOMPARE(box.CustomColor(), customBefore);
  }
  box.setCurrentIndex(8);  // start away from every expected entry
  // Attached after the setup, because the choice from the list above sends OnChange itself.
  QSignalSpy changes(&box, &TColorBox::OnChange);

  box.SetSelected(requested);

  QCOMPARE(box.currentIndex(), expectedIndex);
  QCOMPARE(box.CustomColor(), expectedCustom);
  // Selected() is expected to be opaque: a request of 0x800000 with alpha 0x40 comes back as plain
  // 0x800000.
  QCOMPARE(box.Selected(), QColor::fromRgb(requested.rgb()));
  QCOMPARE(changes.count(), 0);
}

void ControlsTest::userChoiceInColorBox_data() {
  QTest::addColumn<ColorBoxAction>("action");
  QTest::addColumn<int>("entry");
  QTest::addColumn<QColor>("dialogAnswer");  // invalid: Cancel
  QTest::addColumn<int>("expectedDialogs");
  QTest::addColumn<int>("expectedReports");
  QTest::addColumn<int>("expectedIndex");
  QTest::addColumn<QColor>("expectedSelected");
  const QColor previous(0xAB, 0xCD, 0xEF);
  const QColor picked(0x13, 0x57, 0x9B);
  const QColor cancel;
  QTest::newRow("standard entry from the list")
      << ColorBoxAction::ChooseFromList << 10 << cancel << 0 << 1 << 10 << QColor(0xFF, 0, 0);
  // Choosing the entry that is already current still counts as a user's choice and is reported
  // once. The radio group differs here: clicking its checked item reports nothing.
  QTest::newRow("the current entry again from the list")
      << ColorBoxAction::ChooseFromList << 1 << cancel << 0 << 1 << 1 << QColor(Qt::black);
  QTest::newRow("custom entry, OK")
      << ColorBoxAction::ChooseFromList << 0 << picked << 1 << 1 << 0 << picked;
  // After Cancel the box stays on the custom entry with its old colour, 0xABCDEF, and sends no
  // report, although the current index has moved from 1 to 0.
  QTest::newRow("custom entry, Cancel")
      << ColorBoxAction::ChooseFromList << 0 << cancel << 1 << 0 << 0 << previous;
  // Stepping through the closed box must not pop a dialog on the way.
  QTest::newRow("arrow key onto the custom entry")
      << ColorBoxAction::StepUpWithKey << 0 << picked << 0 << 1 << 0 << previous;
}

void ControlsTest::userChoiceInColorBox() {
  QFETCH(ColorBoxAction, action);
  QFETCH(int, entry);
  QFETCH(QColor, dialogAnswer);
  QFETCH(int, expectedDialogs);
  QFETCH(int, expectedReports);
  QFETCH(int, expectedIndex);
  QFETCH(QColor, expectedSelected);
  const QColor previous(0xAB, 0xCD, 0xEF);
  TColorBox box;
  // No standard entry is 0xABCDEF, so this call stores it in the custom entry. The next call moves
  // to entry 1 and leaves the stored colour in place. Entry 1 also lies directly below the custom
  // entry, so a single Up key reaches it.
  box.SetSelected(previous);  // the custom entry now holds `previous`
  box.SetSelected(Qt::black);
  QList<QColor> dialogStarts;
  QList<QColor> firstCustomSlots;
  // Takes the place of the dialog and records what the box hands over. Slot 0 of QColorDialog's
  // custom colours is read during the call, since it must already hold the old custom colour when
  // the picker starts.
  box.SetColorPicker([&](const QColor& initial, QWidget*) {
    dialogStarts << initial;
    firstCustomSlots << QColorDialog::customColor(0);
    return dialogAnswer;
  });
  QSignalSpy changes(&box, &TColorBox::OnChange);

  if (action == ColorBoxAction::ChooseFromList)
    ChooseFromList(box, entry);
  else
    QTest::keyClick(&box, Qt::Key_Up);

  // Compared first, because the two loops below check nothing when no picker ran; the count shows
  // whether that was expected.
  QCOMPARE(dialogStarts.size(), expectedDialogs);
  for (const QColor& initial : dialogStarts)
    QCOMPARE(initial, previous);
  for (const QColor& slot : firstCustomSlots)
    QCOMPARE(slot, previous);
  QCOMPARE(changes.count(), expectedReports);
  QCOMPARE(box.currentIndex(), expectedIndex);
  QCOMPARE(box.Selected(), expectedSelected);
  // The swatch has to be redrawn when the custom colour changes: after OK it shows 0x13579B, after
  // Cancel still 0xABCDEF.
  QCOMPARE(SwatchColor(box, TColorBox::kCustomIndex), box.CustomColor());
}

void ControlsTest::customEntryWithRealColorDialog() {
  const QColor picked(0x24, 0x68, 0xAC);
  TColorBox box;
  // Leaves 0x112233 in the custom entry with white current, so the dialog's starting colour can be
  // told from the current selection.
  box.SetSelected(QColor(0x11, 0x22, 0x33));
  box.SetSelected(Qt::white);
  QSignalSpy changes(&box, &TColorBox::OnChange);
  QColor dialogStart, customSlot;
  bool ownDialog = false;
  // Qt's settings file for all its programs is not written (the test's
  // configuration folder starts empty).
  const QString qtSettings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QtProject.conf";
  // Without this check at the start, a file left from earlier would make the same check at the end
  // fail for the wrong reason.
  QVERIFY(!QFile::exists(qtSettings));
  // Runs inside the dialog's own event loop, once the dialog is up.
  QTimer::singleShot(0, &box, [&] {
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (!dialog)
      return;
    // The values go into locals and are compared after the dialog has closed. A failing QCOMPARE
    // in here would return from the lambda alone, before accept(), and leave the dialog's event
    // loop running.
    dialogStart = dialog->currentColor();
    // Qt's own dialog, whatever the desktop offers, with the custom slot filled.
    ownDialog = dialog->testOption(QColorDialog::DontUseNativeDialog) && dialog->isVisible();
    customSlot = QColorDialog::customColor(0);
    dialog->setCurrentColor(picked);
    // Ends the dialog's event loop, which lets the ChooseFromList call below return. The timer has
    // to be armed before that call, since nothing after it runs while the dialog is open.
    dialog->accept();
  });

  ChooseFromList(box, TColorBox::kCustomIndex);

  QCOMPARE(dialogStart, QColor(0x11, 0x22, 0x33));
  QVERIFY(ownDialog);
  QCOMPARE(customSlot, QColor(0x11, 0x22, 0x33));
  QCOMPARE(box.Selected(), picked);
  QCOMPARE(box.currentIndex(), TColorBox::kCustomIndex);
  QCOMPARE(changes.count(), 1);
  QVERIFY(!QFile::exists(qtSettings));
  // Still the colour the dialog started with: the slot is filled on opening and isn't updated with
  // the picked colour.
  QCOMPARE(QColorDialog::customColor(0), QColor(0x11, 0x22, 0x33));  // kept for the run
}

// --- TRadioGroup ------------------------------------------------------------

void ControlsTest::radioItemsFillColumnsFirst_data() {
  QTest::addColumn<int>("items");
  QTest::addColumn<int>("columns");
  QTest::addColumn<QList<QPoint>>("cells");  // (column, row) of each item
  QTest::newRow("3 items, 3 columns: side by side")
      << 3 << 3 << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}};
  QTest::newRow("3 items, 2 columns") << 3 << 2 << QList<QPoint>{{0, 0}, {0, 1}, {1, 0}};
  // Five items in two columns need three rows (5 / 2 rounded up). Items 0 to 2 fill the first
  // column, and items 3 and 4 start the second one at row 0.
  QTest::newRow("5 items, 2 columns")
      << 5 << 2 << QList<QPoint>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
  QTest::newRow("3 items, 1 column") << 3 << 1 << QList<QPoint>{{0, 0}, {0, 1}, {0, 2}};
}

void ControlsTest::radioItemsFillColumnsFirst() {
  QFETCH(int, items);
  QFETCH(int, columns);
  QFETCH(QList<QPoint>, cells);
  TRadioGroup group(QStringLiteral("ファイル形式"));
  group.SetColumns(1);  // the layout must follow a later change of columns
  QStringList names;
  for (int i = 0; i < items; ++i)
    names << QStringLiteral(".x%1").arg(i);
  group.SetItems(names);
  group.SetColumns(columns);
  group.resize(337, 160);
  // Showing the group activates its layout; before that the buttons' geometry isn't settled.
  group.show();

  // Compares each pair of buttons by relative position, so that no pixel value of the style or
  // font matters. With 3 items in 2 columns, items 0 and 2 lie at (0,0) and (1,0): x must order as
  // -1 and y must be exactly equal.
  for (int i = 0; i < items; ++i) {
    for (int j = 0; j < items; ++j) {
      const QRect a = group.Button(i)->geometry();
      const QRect b = group.Button(j)->geometry();
      QCOMPARE(Order(a.x(), b.x()), Order(cells[i].x(), cells[j].x()));
      QCOMPARE(Order(a.y(), b.y()), Order(cells[i].y(), cells[j].y()));
    }
  }
}

// The valid indexes are 0 to 2 for three items, and -1 means nothing is checked. An index past the
// end, here 3, clears the choice rather than keeping the old one or stopping at the last item.
void ControlsTest::setItemIndexIsSilent_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("requested");
  QTest::addColumn<int>("expected");
  QTest::newRow("none to last") << -1 << 2 << 2;
  QTest::newRow("last to first") << 2 << 0 << 0;
  QTest::newRow("back to none") << 1 << -1 << -1;
  QTest::newRow("out of range clears") << 1 << 3 << -1;
}

void ControlsTest::setItemIndexIsSilent() {
  QFETCH(int, start);
  QFETCH(int, requested);
  QFETCH(int, expected);
  TRadioGroup group;
  group.SetItems({QStringLiteral(".ico"), QStringLiteral(".bmp"), QStringLiteral(".png")});
  group.SetItemIndex(start);
  QSignalSpy clicks(&group, &TRadioGroup::OnClick);

  group.SetItemIndex(requested);

  QCOMPARE(group.ItemIndex(), expected);
  // Looks at the buttons themselves as well as the index, so the two can't drift apart. With -1
  // expected, i == expected is false for each button and none may be checked.
  for (int i = 0; i < 3; ++i)
    QCOMPARE(group.Button(i)->isChecked(), i == expected);
  QCOMPARE(clicks.count(), 0);
}

void ControlsTest::userChoiceInRadioGroup_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("clicked");  // -1: press `key` on the checked button
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("expectedIndex");
  QTest::addColumn<int>("expectedReports");
  QTest::newRow("click another item") << 2 << 0 << 0 << 0 << 1;
  QTest::newRow("click the checked item") << 2 << 2 << 0 << 2 << 0;
  QTest::newRow("click with nothing checked") << -1 << 1 << 0 << 1 << 1;
  // The arrow keys move the check together with the focus: Right goes from item 0 to 1, Left from
  // 2 to 1, and each counts as one user choice.
  QTest::newRow("right arrow") << 0 << -1 << int(Qt::Key_Right) << 1 << 1;
  QTest::newRow("left arrow") << 2 << -1 << int(Qt::Key_Left) << 1 << 1;
}

void ControlsTest::userChoiceInRadioGroup() {
  QFETCH(int, start);
  QFETCH(int, clicked);
  QFETCH(int, key);
  QFETCH(int, expectedIndex);
  QFETCH(int, expectedReports);
  TRadioGroup group;
  group.SetItems({QStringLiteral(".ico"), QStringLiteral(".bmp"), QStringLiteral(".png")});
  group.SetColumns(3);
  group.SetItemIndex(start);
  group.show();
  // Keyboard focus is given only in an active window, so the key rows depend on this wait.
  QVERIFY(QTest::qWaitForWindowActive(&group));
  QSignalSpy clicks(&group, &TRadioGroup::OnClick);

  if (clicked >= 0) {
    QTest::mouseClick(group.Button(clicked), Qt::LeftButton);
  } else {
    // The key rows have a start of 0 or 2, so there is a button to focus. A key row that started
    // with -1 would have none.
    group.Button(start)->setFocus();
    QTest::keyClick(group.Button(start), Qt::Key(key));
  }

  QCOMPARE(group.ItemIndex(), expectedIndex);
  QCOMPARE(clicks.count(), expectedReports);
}

void ControlsTest::radioGroupIsOneTabStop_data() {
  QTest::addColumn<int>("checked");
  QTest::addColumn<int>("focused");
  QTest::addColumn<bool>("placedBySetTabOrder");
  QTest::newRow("focus enters on the checked item") << 2 << 2 << false;
  QTest::newRow("nothing checked: on the first item") << -1 << 0 << false;
  QTest::newRow("group moved in the tab order") << 1 << 1 << true;
}

// Walks forwards and back through line edit, group and line edit. The three radio buttons must
// take one Tab press between them, entered at the checked item or, with none checked, at the
// first.
void ControlsTest::radioGroupIsOneTabStop() {
  QFETCH(int, checked);
  QFETCH(int, focused);
  QFETCH(bool, placedBySetTabOrder);
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  auto* before = new QLineEdit;
  auto* after = new QLineEdit;
  auto* group = new TRadioGroup;
  // Created in this order, the group's buttons come last in the focus chain,
  // after `after`, unless the group keeps them together.
  row->addWidget(before);
  // In the setTabOrder row the group is placed last on purpose, so that only the explicit tab
  // order can bring it between the two line edits. The casts give both branches of the conditional
  // the type QWidget*.
  row->addWidget(placedBySetTabOrder ? static_cast<QWidget*>(after) : group);
  row->addWidget(placedBySetTabOrder ? static_cast<QWidget*>(group) : after);
  group->SetItems({QStringLiteral(".ico"), QStringLiteral(".bmp"), QStringLiteral(".png")});
  group->SetColumns(3);
  group->SetItemIndex(checked);
  if (placedBySetTabOrder) {
    QWidget::setTabOrder(before, group);
    QWidget::setTabOrder(group, after);
  }
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  before->setFocus();

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), group->Button(focused));
  // A single press has to leave the group, even when the focus is on its first button and two more
  // follow.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), after);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), group->Button(focused));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), before);
}

// --- Visual style -----------------------------------------------------------

void ControlsTest::styleFoundWhateverTheCase_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("as carried") << QStringLiteral("Aqua Light Slate");
  QTest::newRow("lower case") << QStringLiteral("aqua light slate");
  QTest::newRow("upper case") << QStringLiteral("AQUA LIGHT SLATE");
}

void ControlsTest::styleFoundWhateverTheCase() {
  QFETCH(QString, name);
  int errorBoxes = 0;

  // The callback counts error boxes. A style that differs only in letter case must be found
  // without one.
  const bool found = TrySetStyle(*qApp, name, nullptr, [&](QMessageBox&) { ++errorBoxes; });

  QVERIFY(found);
  QCOMPARE(errorBoxes, 0);
  QVERIFY(!qApp->styleSheet().trimmed().isEmpty());
  QVERIFY(AvailableStyles().contains(QStringLiteral("Aqua Light Slate")));
}

void ControlsTest::unknownStyleShowsErrorBox() {
  QWidget owner;
  int errorBoxes = 0;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  qsizetype buttonCount = 0;
  QWidget* parent = nullptr;

  const bool found =
      TrySetStyle(*qApp, QStringLiteral("Aqua Dark Slate"), &owner, [&](QMessageBox& box) {
        // Copies what the checks need, since the box is only looked at during the callback. The
        // callback doesn't run the box, so the test waits for no click.
        ++errorBoxes;
        text = box.text();
        icon = box.icon();
        buttons = box.standardButtons();
        // standardButtons() leaves out buttons added with a text of their own; the length of the
        // full list shows that Close is the only one.
        buttonCount = box.buttons().size();
        parent = box.parentWidget();
      });

  QVERIFY(!found);
  QCOMPARE(errorBoxes, 1);
  QCOMPARE(text, QStringLiteral("スタイル 'Aqua Dark Slate' が見つかりません"));
  QCOMPARE(icon, QMessageBox::Critical);
  QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Close));
  QCOMPARE(buttonCount, 1);
  QCOMPARE(parent, &owner);
  QVERIFY(qApp->styleSheet().isEmpty());
}

void ControlsTest::styleSheetParsesAndColoursThePalette() {
  // Qt reports a sheet it cannot parse, or a property it cannot set, as a warning.
  QTest::failOnWarning(QRegularExpression(QStringLiteral("style ?sheet|property"),
                                          QRegularExpression::CaseInsensitiveOption));
  // The sheet is set before the widgets exist, so they are styled as they are built and shown,
  // under the warning filter installed above.
  QVERIFY(TrySetStyle(*qApp, QStringLiteral("Aqua Light Slate")));

  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  for (QWidget* control : std::initializer_list<QWidget*>{
           new QCheckBox(QStringLiteral("透明")), new TColorBox, new QLineEdit,
           new QPushButton(QStringLiteral("･･･")), new TRadioGroup(QStringLiteral("ファイル形式")),
           new QPlainTextEdit})
    layout->addWidget(control);
  auto* palette = new TCategoryButtons;
  layout->addWidget(palette);
  // Qt applies qproperty- values when a widget is polished, which happens at the latest when it is
  // shown. The properties are read after this for that reason.
  window.show();

  // A property the sheet doesn't set keeps its invalid default and fails here, with its name as
  // the message.
  for (const char* property :
       {"regularButtonColor", "selectedButtonColor", "hotButtonColor", "focusedFrameColor",
        "bandColorTop", "bandColorBottom", "captionColor", "frameColor"})
    QVERIFY2(palette->property(property).value<QColor>().isValid(), property);
  // The selection must stand out from an ordinary button face.
  QVERIFY(palette->selectedButtonColor != palette->regularButtonColor);
}

int main(int argc, char** argv) {
  // A configuration folder of its own, so whatever Qt writes there shows.
  QTemporaryDir config;
  // Set before QApplication is created, so Qt sees the empty folder from its start; a ready-made
  // test main would leave no place for this. The folder is declared first and is therefore removed
  // only after the application is gone.
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  ControlsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "controls_test.moc"
