// The window icon after the program's own start-up: the whole application icon
// set it carries, each picture the size it claims, on opaque white.
#include <algorithm>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QTest>

#include "app/Startup.h"

namespace {

const QColor kInk(241, 24, 225);

// The sizes desktops ask for, from menus (16) to software centres (256).
const QList<int> kExpectedSizes = {16, 24, 32, 48, 64, 128, 256};

}  // namespace

class WindowIconTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void carriesEverySizeOnce();
  void everySizeIsOpaqueWhiteWithInk_data();
  void everySizeIsOpaqueWhiteWithInk();
  void pixelFittedSizesOnlyInkAndWhite_data();
  void pixelFittedSizesOnlyInkAndWhite();
};

void WindowIconTest::initTestCase() { tolvane::PrepareApplication(*qApp); }

void WindowIconTest::carriesEverySizeOnce() {
  QList<int> sides;
  for (const QSize& size : QApplication::windowIcon().availableSizes()) {
    QCOMPARE(size.width(), size.height());
    sides << size.width();
  }
  std::sort(sides.begin(), sides.end());
  QCOMPARE(sides, kExpectedSizes);
}

void WindowIconTest::everySizeIsOpaqueWhiteWithInk_data() {
  QTest::addColumn<int>("side");
  for (int side : kExpectedSizes)
    QTest::addRow("%d", side) << side;
}

// Smoothed sizes blend ink into white at the edges of the lines, so this asks
// only for a white ground and some pixels that are mostly ink.
void WindowIconTest::everySizeIsOpaqueWhiteWithInk() {
  QFETCH(int, side);
  const QImage icon = QApplication::windowIcon().pixmap(side, side).toImage();
  QCOMPARE(icon.size(), QSize(side, side));
  QCOMPARE(icon.pixelColor(0, 0), QColor(Qt::white));
  QCOMPARE(icon.pixelColor(side - 1, side - 1), QColor(Qt::white));
  int inked = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const QColor pixel = icon.pixelColor(x, y);
      QCOMPARE(pixel.alpha(), 255);
      if (pixel.green() < 128) ++inked;
    }
  }
  QVERIFY2(inked >= side / 2, qPrintable(QStringLiteral("%1 inked pixels").arg(inked)));
}

// 48 is the grid the drawing is made on, and 16, 24 and 32 have drawings on
// their own grids; all are drawn without smoothing: the pencil in exactly the
// ink colour on opaque white, its outline at least two pixels a side's pixel
// (no line thinned away into a smear).
void WindowIconTest::pixelFittedSizesOnlyInkAndWhite_data() {
  QTest::addColumn<int>("side");
  for (int side : {16, 24, 32, 48}) QTest::addRow("%d", side) << side;
}

void WindowIconTest::pixelFittedSizesOnlyInkAndWhite() {
  QFETCH(int, side);
  const QImage icon = QApplication::windowIcon().pixmap(side, side).toImage();
  QCOMPARE(icon.size(), QSize(side, side));
  int inked = 0;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      const QColor pixel = icon.pixelColor(x, y);
      QCOMPARE(pixel.alpha(), 255);
      if (pixel != QColor(Qt::white)) {
        QCOMPARE(pixel, kInk);
        ++inked;
      }
    }
  }
  QVERIFY2(inked >= 2 * side, qPrintable(QStringLiteral("%1 inked pixels").arg(inked)));
}

QTEST_MAIN(WindowIconTest)
#include "window_icon_test.moc"
