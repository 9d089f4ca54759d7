// The symbol palette, built with the same contents, sizes and font as the
// main window builds it, driven through real mouse, wheel and key events.

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <array>
#include <memory>

#include "ui/TCategoryButtons.h"

namespace {

// A run of categories. first and last are code points divided by 16, both included, and perBlock
// is the number of buttons in each category of the run.
struct Block {
  int first;
  int last;
  int perBlock;
};

// 528 is 0x210, so the first run starts at U+2100 and ends with the category 2410. 578 is 2420,
// which has only seven buttons. The runs leave gaps: 2460 follows 2420, and 3010 follows 2BC0.
constexpr std::array<Block, 4> kBlocks = {{{528, 577, 16}, {578, 578, 7}, {582, 700, 16}, {769, 831, 16}}};

// Position in the list, not a code point: 0x23F is 575, and 575 - 528 = 47.
constexpr int kCategory23F0 = 47;

// Builds the palette without showing it and hands it to the caller. Sizes and font are multiplied
// by scale, so scale 2 gives 108-pixel buttons with an 80-pixel font.
std::unique_ptr<TCategoryButtons> BuildPalette(int scale) {
  auto palette = std::make_unique<TCategoryButtons>();
  palette->resize(292 * scale, 528 * scale);
  QFont font = palette->font();
  font.setPixelSize(40 * scale);
  palette->setFont(font);
  for (const Block& block : kBlocks) {
    for (int b = block.first; b <= block.last; ++b) {
      TButtonCategory* category = palette->AddCategory(QString::number(16 * b, 16).toUpper());
      palette->SetButtonSize(54 * scale, 54 * scale);
      // The highest code is 16 * 831 + 15 = 0x33FF, so each character fits one 16-bit QChar.
      // Selection() depends on that when it reads a code back from the caption.
      for (int i = 0; i < block.perBlock; ++i) category->AddItem(QString(QChar(char16_t(16 * b + i))));
    }
  }
  return palette;
}

// Selections in the data tables: a code point names its button, a small
// number a category by index, -1 nothing.
constexpr int kNothing = -1;

}  // namespace

class PaletteTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void contents();
  void geometry_data();
  void geometry();
  void scrollIntoView_data();
  void scrollIntoView();
  void mouseGestures_data();
  void mouseGestures();
  void keys_data();
  void keys();
  void pageDownMovesAboutAVisibleHeight();
  void wheel_data();
  void wheel();
  void styleSheetSetsColours();

 private:
  void Show();
  TButtonItem* Button(int code) const;
  // Dereferences what Button() returns, so the code must belong to a button in the palette.
  TButtonCategory* CategoryOf(int code) const { return Button(code)->Category; }
  void Select(int selection);
  int Selection() const;
  bool IsVisible(int selection) const;
  QPoint Spot(const QString& spot) const;

  // Replaced before each data row, so selection, scroll position and collapsed bands don't carry
  // over from one row to the next.
  std::unique_ptr<TCategoryButtons> palette_;
};

void PaletteTest::init() { palette_ = BuildPalette(1); }

void PaletteTest::cleanup() { palette_.reset(); }

void PaletteTest::Show() {
  palette_->show();
  // Waits until the window system has exposed the window, so that what follows works with the size
  // and layout of a palette on screen.
  QVERIFY(QTest::qWaitForWindowExposed(palette_.get()));
}

// Clears the low four bits to get the category's caption and uses them as the position within it:
// 0x2426 gives "2420" and item 6. A code whose category isn't in the palette, such as 0x3000,
// gives null. Within a short category the position must exist; 2420 ends at 6.
TButtonItem* PaletteTest::Button(int code) const {
  const QString caption = QString::number(code & ~0xF, 16).toUpper();
  for (int c = 0; c < palette_->CategoryCount(); ++c)
    if (palette_->Category(c)->Caption == caption) return palette_->Category(c)->Items.at(code & 0xF).get();
  return nullptr;
}

// Categories and code points share one int without clashing: there are 233 categories, and the
// lowest code, 0x2100, is 8448. So 47 selects a category and 0x23F0 a button.
void PaletteTest::Select(int selection) {
  if (selection == kNothing)
    palette_->ClearSelection();
  else if (selection < palette_->CategoryCount())
    palette_->SetSelectedItem(palette_->Category(selection));
  else
    palette_->SetSelectedItem(Button(selection));
}

// The reverse of Select(), giving the same numbers back, so a table can compare the selection
// before and after with a plain ==.
int PaletteTest::Selection() const {
  if (const TButtonItem* item = palette_->SelectedButton()) return item->Caption.at(0).unicode();
  if (const TButtonCategory* category = palette_->SelectedCategory()) return category->Index;
  return kNothing;
}

// A category counts as visible when some part of its caption strip shows, but a button has to lie
// wholly inside the view. A button in a collapsed band has no place of its own, so its category's
// strip stands for it. Not meant for kNothing, which would be taken for a category index.
bool PaletteTest::IsVisible(int selection) const {
  const QRect view = palette_->viewport()->rect();
  if (selection < palette_->CategoryCount()) {
    return view.intersects(palette_->CategoryCaptionRect(palette_->Category(selection)));
  }
  TButtonItem* item = Button(selection);
  if (item->Category->Collapsed) return view.intersects(palette_->CategoryCaptionRect(item->Category));
  return view.contains(palette_->ItemRect(item));
}

// A named place in the palette, in viewport coordinates.
QPoint PaletteTest::Spot(const QString& spot) const {
  if (spot.startsWith("U+")) return palette_->ItemRect(Button(spot.mid(2).toInt(nullptr, 16))).center();
  TButtonCategory* category = palette_->Category(kCategory23F0);
  if (spot == "strip") return palette_->CategoryCaptionRect(category).center();
  if (spot == "right margin") {
    // Item 3 ends the first row of four. The point lies halfway between its right edge and the
    // edge of the viewport, at the height of that row.
    const QRect lastInRow = palette_->ItemRect(category->Items[3].get());
    return {lastInRow.right() + (palette_->viewport()->width() - lastInRow.right()) / 2, lastInRow.center().y()};
  }
  if (spot == "empty cell") {  // right of U+2426, the last of the seven in 2420
    // Seven buttons in rows of four leave the eighth cell free. U+2426 is the third in the second
    // row, so one button width to the right is that cell.
    const QRect last = palette_->ItemRect(Button(0x2426));
    return last.center() + QPoint(last.width(), 0);
  }
  // Ends the program, so a misspelt spot in a table can't pass as a point, and no return value is
  // needed here.
  qFatal("unknown spot %s", qPrintable(spot));
}

void PaletteTest::contents() {
  // The runs in kBlocks hold 50 + 1 + 119 + 63 categories.
  QCOMPARE(palette_->CategoryCount(), 233);
  int buttons = 0;
  for (int c = 0; c < palette_->CategoryCount(); ++c) {
    const TButtonCategory* category = palette_->Category(c);
    QCOMPARE(category->Index, c);
    QVERIFY(!category->Collapsed);
    for (const auto& item : category->Items) {
      QCOMPARE(item->Category, category);
      // Works out the position from the element's address, which needs the loop to take item by
      // reference; a copy would have an unrelated address.
      QCOMPARE(item->Index, int(&item - category->Items.data()));
    }
    buttons += int(category->Items.size());
  }
  // 232 full categories of 16 buttons make 3712, and the seven of 2420 bring it to 3719.
  QCOMPARE(buttons, 3719);

  QCOMPARE(palette_->Category(0)->Caption, QString("2100"));
  QCOMPARE(palette_->Category(0)->Items.front()->Caption, QString(QChar(0x2100)));
  QCOMPARE(palette_->Category(232)->Caption, QString("33F0"));
  QCOMPARE(palette_->Category(232)->Items.back()->Caption, QString(QChar(0x33FF)));
  QCOMPARE(palette_->Category(kCategory23F0)->Items.front()->Caption, QString(QChar(0x23F0)));

  const TButtonCategory* controlPictures = CategoryOf(0x2420);
  QCOMPARE(int(controlPictures->Items.size()), 7);
  QCOMPARE(controlPictures->Items.back()->Caption, QString(QChar(0x2426)));
  QCOMPARE(palette_->Category(controlPictures->Index + 1)->Caption, QString("2460"));
  QCOMPARE(palette_->Category(CategoryOf(0x2BC0)->Index + 1)->Caption, QString("3010"));
  // One past the last index, 232, must give null.
  QVERIFY(!palette_->Category(233));
}

void PaletteTest::geometry_data() {
  QTest::addColumn<int>("scale");
  QTest::newRow("scale 1") << 1;
  QTest::newRow("scale 2") << 2;
}

// Rows of four at the designed width, bands as high as their rows plus 5,
// a caption strip a character wide, and all of it growing with the scale.
void PaletteTest::geometry() {
  QFETCH(int, scale);
  // Replaces the palette that init() built at scale 1, before anything is shown.
  palette_ = BuildPalette(scale);
  Show();
  const int side = 54 * scale;
  const int line = 40 * scale;

  const QRect first = palette_->ItemRect(Button(0x2100));
  QCOMPARE(first.size(), QSize(side, side));
  // Items 3, 4 and 15 pin down the grid: the end of the first row, the start of the second, and
  // the last cell of the fourth row.
  QCOMPARE(palette_->ItemRect(Button(0x2103)).topLeft(), first.topLeft() + QPoint(3 * side, 0));
  QCOMPARE(palette_->ItemRect(Button(0x2104)).topLeft(), first.topLeft() + QPoint(0, side));
  QCOMPARE(palette_->ItemRect(Button(0x210F)).topLeft(), first.topLeft() + QPoint(3 * side, 3 * side));

  const QRect strip = palette_->CategoryCaptionRect(palette_->Category(0));
  QCOMPARE(strip.width(), line);
  QVERIFY(strip.right() < first.left());
  // Four rows of 54 plus 5 make 221, and at scale 2 four of 108 plus 5 make 437: the 5 itself
  // doesn't grow. The seven buttons of 2420 take two rows, so that strip is 113 high at scale 1.
  QCOMPARE(strip.height(), 4 * side + 5);
  QCOMPARE(palette_->CategoryCaptionRect(CategoryOf(0x2420)).height(), 2 * side + 5);

  // A collapsed band shrinks to one text line plus 5, 45 at scale 1, and its buttons have a null
  // rectangle. The next band must move up to that height, which is its top in the view because
  // nothing has been scrolled.
  palette_->SetCollapsed(palette_->Category(0), true);
  QCOMPARE(palette_->CategoryCaptionRect(palette_->Category(0)).height(), line + 5);
  QVERIFY(palette_->ItemRect(Button(0x2100)).isNull());
  QCOMPARE(palette_->CategoryCaptionRect(palette_->Category(1)).top(), line + 5);

  QCOMPARE(palette_->verticalScrollBar()->singleStep(), side);
}

void PaletteTest::scrollIntoView_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<bool>("fromTheEnd");
  QTest::addColumn<bool>("beforeShow");
  QTest::addColumn<bool>("becomesTopRow");

  QTest::newRow("far below") << 0x23F0 << false << false << true;
  QTest::newRow("before the palette is shown") << 0x23F0 << false << true << true;
  QTest::newRow("above the view") << 0x2100 << true << false << true;
  // The third category's second row is cut by the bottom edge at 528 high.
  QTest::newRow("partly visible") << 0x2124 << false << false << true;
  // U+2105 is in the second row of the first band, well inside the view, so the scroll bar mustn't
  // move at all.
  QTest::newRow("wholly visible") << 0x2105 << false << false << false;
}

void PaletteTest::scrollIntoView() {
  QFETCH(int, code);
  QFETCH(bool, fromTheEnd);
  QFETCH(bool, beforeShow);
  QFETCH(bool, becomesTopRow);

  if (!beforeShow) Show();
  QScrollBar* bar = palette_->verticalScrollBar();
  if (fromTheEnd) bar->setValue(bar->maximum());
  const int before = bar->value();

  // May come before the palette is shown; the position must then survive the layout that showing
  // it brings.
  palette_->ScrollIntoView(Button(code));
  if (beforeShow) Show();

  // Rectangles are in viewport coordinates, so a top of 0 means the button's row starts exactly at
  // the upper edge of the view.
  if (becomesTopRow)
    QCOMPARE(palette_->ItemRect(Button(code)).top(), 0);
  else
    QCOMPARE(bar->value(), before);
}

void PaletteTest::mouseGestures_data() {
  QTest::addColumn<bool>("collapsedFirst");  // 23F0's category collapsed beforehand
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<QString>("press");
  QTest::addColumn<QString>("release");
  QTest::addColumn<int>("selected");
  QTest::addColumn<int>("clicks");
  QTest::addColumn<int>("changesAtPress");  // a button's press reports at the release
  QTest::addColumn<int>("changes");
  QTest::addColumn<bool>("collapsedAfter");

  const int cat = kCategory23F0;
  // A full click reports through ItemClicked alone: the selection moves from U+23F0 to U+23F1, yet
  // SelectedItemChanged stays at 0.
  QTest::newRow("click") << false << Qt::LeftButton << "U+23F1" << "U+23F1" << 0x23F1 << 1 << 0 << 0 << false;
  QTest::newRow("click on the selected button") << false << Qt::LeftButton << "U+23F0" << "U+23F0" << 0x23F0 << 1 << 0 << 0 << false;
  // Releasing over another button leaves the selection where the press put it. There is no click,
  // so the change is reported at the release instead.
  QTest::newRow("press here, release elsewhere") << false << Qt::LeftButton << "U+23F1" << "U+23F6" << 0x23F1 << 0 << 0 << 1 << false;
  QTest::newRow("press a button, release on the strip") << false << Qt::LeftButton << "U+23F1" << "strip" << 0x23F1 << 0 << 0 << 1 << false;
  QTest::newRow("caption strip collapses") << false << Qt::LeftButton << "strip" << "strip" << cat << 0 << 1 << 1 << true;
  QTest::newRow("collapsed band expands") << true << Qt::LeftButton << "strip" << "strip" << cat << 0 << 1 << 1 << false;
  // The category is selected on the press, but its band collapses only if the release is on the
  // strip too.
  QTest::newRow("strip pressed, released on a button") << false << Qt::LeftButton << "strip" << "U+23F1" << cat << 0 << 1 << 1 << false;
  QTest::newRow("margin selects without collapsing") << false << Qt::LeftButton << "right margin" << "right margin" << cat << 0 << 1 << 1 << false;
  // 50 is the category 2420 (578 - 528). An empty cell acts like the margin: it selects the
  // category and doesn't collapse it.
  QTest::newRow("empty cell of a short row") << false << Qt::LeftButton << "empty cell" << "empty cell" << 50 << 0 << 1 << 1 << false;
  QTest::newRow("right button") << false << Qt::RightButton << "U+23F1" << "U+23F1" << 0x23F0 << 0 << 0 << 0 << false;
  QTest::newRow("middle button") << false << Qt::MiddleButton << "strip" << "strip" << 0x23F0 << 0 << 0 << 0 << false;
}

void PaletteTest::mouseGestures() {
  QFETCH(bool, collapsedFirst);
  QFETCH(Qt::MouseButton, button);
  QFETCH(QString, press);
  QFETCH(QString, release);
  QFETCH(int, selected);
  QFETCH(int, clicks);
  QFETCH(int, changesAtPress);
  QFETCH(int, changes);
  QFETCH(bool, collapsedAfter);

  Show();
  TButtonCategory* category = palette_->Category(kCategory23F0);
  palette_->SetSelectedItem(Button(0x23F0));
  // The spot to press must be in view, and most rows press in 23F0's band. Scrolling comes before
  // collapsing because a button in a collapsed band has no rectangle to scroll to.
  palette_->ScrollIntoView(Button(press == "empty cell" ? 0x2420 : 0x23F0));
  palette_->SetCollapsed(category, collapsedFirst);
  // The spies are attached after the setup, so that selecting and collapsing there can't add to
  // the counts.
  QSignalSpy clicked(palette_.get(), &TCategoryButtons::ItemClicked);
  QSignalSpy changed(palette_.get(), &TCategoryButtons::SelectedItemChanged);

  QTest::mousePress(palette_->viewport(), button, {}, Spot(press));
  QCOMPARE(Selection(), selected);  // the selection is set on the press
  QCOMPARE(changed.count(), changesAtPress);
  QCOMPARE(clicked.count(), 0);
  // The release point is worked out after the press, so it is right even if the press has moved
  // the contents.
  QTest::mouseRelease(palette_->viewport(), button, {}, Spot(release));

  QCOMPARE(Selection(), selected);
  QCOMPARE(clicked.count(), clicks);
  QCOMPARE(changed.count(), changes);
  QCOMPARE(category->Collapsed, collapsedAfter);
  if (clicks > 0) QCOMPARE(clicked.front().front().value<TButtonItem*>(), palette_->SelectedButton());
}

void PaletteTest::keys_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<bool>("collapsedFirst");  // 23F0's category collapsed beforehand
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<int>("selected");
  QTest::addColumn<bool>("collapsedAfter");
  QTest::addColumn<int>("clicks");

  const int cat = kCategory23F0;
  const Qt::KeyboardModifiers none;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;

  // Moves
  QTest::newRow("Right") << 0x23F0 << false << int(Qt::Key_Right) << none << 0x23F1 << false << 0;
  // Right runs through buttons and categories in one sequence: after the last button of 23F0 comes
  // category 48 itself, not its first button. Left from a first button goes to its own category in
  // the same way.
  QTest::newRow("Right from a category's last button") << 0x23FF << false << int(Qt::Key_Right) << none << cat + 1 << false << 0;
  QTest::newRow("Left from the first button") << 0x23F0 << false << int(Qt::Key_Left) << none << cat << false << 0;
  QTest::newRow("Down a row") << 0x23F1 << false << int(Qt::Key_Down) << none << 0x23F5 << false << 0;
  QTest::newRow("Down from the last row") << 0x23FD << false << int(Qt::Key_Down) << none << cat + 1 << false << 0;
  QTest::newRow("Down from an expanded category") << cat << false << int(Qt::Key_Down) << none << 0x23F0 << false << 0;
  QTest::newRow("Down from a collapsed category") << cat << true << int(Qt::Key_Down) << none << cat + 1 << true << 0;
  // U+2423 is in the fourth column, and the row below ends at the third, so the move stops at the
  // last button, U+2426.
  QTest::newRow("Down into a short last row") << 0x2423 << false << int(Qt::Key_Down) << none << 0x2426 << false << 0;
  QTest::newRow("Up from the first row") << 0x23F2 << false << int(Qt::Key_Up) << none << cat << false << 0;
  // Goes to the first column of the last row of the category above, item 12, and not to its last
  // button, U+23FF.
  QTest::newRow("Up from a category") << cat + 1 << false << int(Qt::Key_Up) << none << 0x23FC << false << 0;
  QTest::newRow("Up from a hidden button") << 0x23F5 << true << int(Qt::Key_Up) << none << cat << true << 0;
  // Home and End aren't mirror images: Home selects the first category, End the last button of the
  // last one.
  QTest::newRow("Home") << 0x23F0 << false << int(Qt::Key_Home) << none << 0 << false << 0;
  QTest::newRow("End") << 0x23F0 << false << int(Qt::Key_End) << none << 0x33FF << false << 0;
  QTest::newRow("Down with nothing selected") << kNothing << false << int(Qt::Key_Down) << none << 0 << false << 0;
  // Enter
  QTest::newRow("Enter on a button") << 0x23F5 << false << int(Qt::Key_Return) << none << 0x23F5 << false << 1;
  // Enter first makes the hidden button visible by expanding its category, then clicks it, all
  // with one key press.
  QTest::newRow("Enter on a hidden button expands") << 0x23F5 << true << int(Qt::Key_Enter) << keypad << 0x23F5 << false << 1;
  QTest::newRow("Enter on a category") << cat << false << int(Qt::Key_Return) << none << cat << false << 0;
  // Collapse keys
  QTest::newRow("Left on an expanded category") << cat << false << int(Qt::Key_Left) << none << cat << true << 0;
  QTest::newRow("Right on a collapsed category") << cat << true << int(Qt::Key_Right) << none << cat << false << 0;
  // With Ctrl the arrows collapse or expand the category while the selection stays on the button,
  // even though the button is then hidden.
  QTest::newRow("Ctrl+Left on a button") << 0x23F5 << false << int(Qt::Key_Left) << ctrl << 0x23F5 << true << 0;
  QTest::newRow("Ctrl+Right on a hidden button") << 0x23F5 << true << int(Qt::Key_Right) << ctrl << 0x23F5 << false << 0;
  QTest::newRow("keypad minus") << cat << false << int(Qt::Key_Minus) << keypad << cat << true << 0;
  QTest::newRow("keypad plus") << cat << true << int(Qt::Key_Plus) << keypad << cat << false << 0;
  // The selection is in category 2100, yet the collapsed 23F0 opens: the star reaches beyond the
  // selected category, unlike the plus and minus rows, which start on 23F0 itself.
  QTest::newRow("keypad star") << 0x2100 << true << int(Qt::Key_Asterisk) << keypad << 0x2100 << false << 0;
  // The main keyboard's minus, plus and star are typing keys, not collapse keys.
  QTest::newRow("main minus") << cat << false << int(Qt::Key_Minus) << none << cat << false << 0;
  QTest::newRow("main plus") << cat << true << int(Qt::Key_Plus) << none << cat << true << 0;
  QTest::newRow("main star") << cat << true << int(Qt::Key_Asterisk) << none << cat << true << 0;
}

void PaletteTest::keys() {
  QFETCH(int, start);
  QFETCH(bool, collapsedFirst);
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(int, selected);
  QFETCH(bool, collapsedAfter);
  QFETCH(int, clicks);

  Show();
  TButtonCategory* category = palette_->Category(kCategory23F0);
  palette_->ScrollIntoView(Button(0x23F0));
  palette_->SetCollapsed(category, collapsedFirst);
  // Selected after collapsing, so that the rows for a hidden button start with the selection
  // inside a closed band.
  Select(start);
  QSignalSpy clicked(palette_.get(), &TCategoryButtons::ItemClicked);
  QSignalSpy changed(palette_.get(), &TCategoryButtons::SelectedItemChanged);

  QTest::keyClick(palette_.get(), Qt::Key(key), modifiers);

  QCOMPARE(Selection(), selected);
  QCOMPARE(category->Collapsed, collapsedAfter);
  QCOMPARE(clicked.count(), clicks);
  // One report for a moved selection and none otherwise. Enter on U+23F5 gives a click but no
  // change, and so do the collapse keys without the click.
  QCOMPARE(changed.count(), selected == start ? 0 : 1);
  QVERIFY(IsVisible(selected));
}

void PaletteTest::pageDownMovesAboutAVisibleHeight() {
  Show();
  palette_->ScrollIntoView(Button(0x23F1));
  palette_->SetSelectedItem(Button(0x23F1));
  // The top in the view plus the scroll position gives a place in the whole content, which can be
  // compared after the key has scrolled the view.
  const int from = palette_->ItemRect(Button(0x23F1)).top() + palette_->verticalScrollBar()->value();

  QTest::keyClick(palette_.get(), Qt::Key_PageDown);

  TButtonItem* item = palette_->SelectedButton();
  QVERIFY(item);
  QCOMPARE(item->Index % 4, 1);  // same column
  const QRect rect = palette_->ItemRect(item);
  QVERIFY(palette_->viewport()->rect().contains(rect));
  const int moved = rect.top() + palette_->verticalScrollBar()->value() - from;
  const int page = palette_->viewport()->height();
  // The move may fall short of a full page by less than one button row and the 5 pixels a band
  // adds, since the selection has to land on a real row. For a viewport 528 high that allows 470
  // to 528.
  QVERIFY2(moved > page - 54 - 5 && moved <= page, qPrintable(QString("moved %1, page %2").arg(moved).arg(page)));
}

void PaletteTest::wheel_data() {
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<int>("notches");  // negative: towards the user, down the list
  QTest::addColumn<bool>("byPage");
  QTest::addColumn<int>("selected");

  QTest::newRow("a row down") << Qt::KeyboardModifiers() << -1 << false << 0x23F0;
  QTest::newRow("two rows up") << Qt::KeyboardModifiers() << 2 << false << 0x23F0;
  QTest::newRow("Ctrl: a page down") << Qt::KeyboardModifiers(Qt::ControlModifier) << -1 << true << 0x23F0;
  // With Shift a notch acts like the Down or Up key: U+23F0 goes one row down to U+23F4, and up
  // from the first row it goes to the category.
  QTest::newRow("Shift: selection down") << Qt::KeyboardModifiers(Qt::ShiftModifier) << -1 << false << 0x23F4;
  QTest::newRow("Shift: selection up") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << false << kCategory23F0;
}

void PaletteTest::wheel() {
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(int, notches);
  QFETCH(bool, byPage);
  QFETCH(int, selected);

  Show();
  palette_->SetSelectedItem(Button(0x23F0));
  // Starts well inside the list, which leaves room to scroll both ways without the bar stopping at
  // an end.
  palette_->ScrollIntoView(Button(0x23F0));
  QScrollBar* bar = palette_->verticalScrollBar();
  const int before = bar->value();
  QSignalSpy clicked(palette_.get(), &TCategoryButtons::ItemClicked);

  const QPoint at = palette_->ItemRect(Button(0x23F5)).center();
  // Qt counts a wheel notch as an angle delta of 120, positive away from the user. The empty
  // argument before it is the pixel delta, so the palette has only the angle to go by.
  QWheelEvent event(at, palette_->viewport()->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(palette_->viewport(), &event);

  QCOMPARE(Selection(), selected);
  QCOMPARE(clicked.count(), 0);
  // With Shift the amount of scrolling is left open; what counts is that the new selection can be
  // seen.
  if (modifiers & Qt::ShiftModifier) {
    QVERIFY(IsVisible(selected));
  } else {
    const int step = byPage ? palette_->viewport()->height() : 54;
    // The signs are opposite: one notch towards the user is -1 and raises the bar by 54, while two
    // notches away lower it by 108.
    QCOMPARE(bar->value(), before - notches * step);
  }
}

// The window's style sheet colours the palette through these properties.
void PaletteTest::styleSheetSetsColours() {
  palette_->setStyleSheet(
      "TCategoryButtons { qproperty-regularButtonColor: #102030; qproperty-selectedButtonColor: #405060; }");
  // Selects the second button, so that U+2100 shows the regular colour and U+2101 the selected one
  // in the same picture.
  palette_->SetSelectedItem(Button(0x2101));
  Show();
  QCOMPARE(palette_->SelectedButtonColor(), QColor("#405060"));

  // The viewport alone is grabbed, because ItemRect gives viewport coordinates and the pixels can
  // then be looked up directly.
  const QImage image = palette_->viewport()->grab().toImage();
  // High in the face's right-hand part: clear of the caption and of the borders.
  const auto facePixel = [&](int code) {
    const QRect rect = palette_->ItemRect(Button(code));
    return QColor(image.pixel(rect.right() - 6, rect.top() + 6));
  };
  QCOMPARE(facePixel(0x2100), QColor("#102030"));
  QCOMPARE(facePixel(0x2101), QColor("#405060"));
}

// Supplies main with a QApplication and runs the slots. The moc output is included below because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(PaletteTest)
#include "palette_test.moc"
