#include "ui/TColorBox.h"

#include <QAccessible>
#include <QColorDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <utility>

#include "ui/ColorBoxAccessible.h"

namespace {

struct StandardColor {
  const char* name;  // UTF-8
  QRgb rgb;
};

constexpr std::array<StandardColor, 16> kStandardColors{{
    {"黒色", 0x000000},     {"栗色", 0x800000}, {"緑色", 0x008000}, {"オリーブ", 0x808000},
    {"ネイビー", 0x000080}, {"紫色", 0x800080}, {"ティール", 0x008080}, {"灰色", 0x808080},
    {"銀色", 0xC0C0C0},     {"赤色", 0xFF0000}, {"ライム", 0x00FF00}, {"黄色", 0xFFFF00},
    {"青色", 0x0000FF},     {"赤紫色", 0xFF00FF}, {"アクア", 0x00FFFF}, {"白色", 0xFFFFFF},
}};

// Colours travel as plain opaque RGB: no alpha, no colour-model differences.
QColor PlainRgb(const QColor& color) { return QColor::fromRgb(color.rgb()); }

QIcon Swatch(const QColor& color, const QSize& size) {
  QPixmap pixmap(size);
  pixmap.fill(color);
  // A dark outline keeps white and silver visible against a light list.
  QPainter painter(&pixmap);
  painter.setPen(QColor(0x40, 0x40, 0x40));
  painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  return QIcon(pixmap);
}

// Qt's own dialog: a desktop's native chooser may ignore the program's
// language and the custom-colour slot the box fills before asking. As it
// closes, the dialog saves its custom colours for every Qt program to
// QtProject.conf; the program keeps no settings but its own, so that write
// goes to a scratch folder removed at once, and the colours stay in memory
// for the rest of the run. Nothing else in the program uses those paths.
QColor AskWithColorDialog(const QColor& initial, QWidget* parent) {
  const QTemporaryDir scratch;
  const QString userConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString scratchPath = scratch.isValid() ? scratch.path() : QStringLiteral("/dev/null");
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, scratchPath);
  const QColor picked = QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, userConfig);
  return picked;
}

}  // namespace

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent), picker_(AskWithColorDialog) {
  tolvane::InstallColorBoxAccessibility();
  AddEntry(QStringLiteral("カスタム..."), Qt::black);
  for (const StandardColor& standard : kStandardColors)
    AddEntry(QString::fromUtf8(standard.name), QColor::fromRgb(standard.rgb));
  setCurrentIndex(kBlackIndex);
  connect(this, &QComboBox::activated, this, &TColorBox::UserChose);
  // Screen readers hear the colour's name as the box's description.
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
  });
}

QColor TColorBox::Selected() const { return EntryColor(currentIndex()); }

QColor TColorBox::CustomColor() const { return EntryColor(kCustomIndex); }

void TColorBox::SetSelected(const QColor& color) {
  if (!color.isValid())
    return;
  const QColor plain = PlainRgb(color);
  for (int index = kCustomIndex + 1; index < count(); ++index) {
    if (EntryColor(index) == plain) {
      setCurrentIndex(index);
      return;
    }
  }
  SetEntryColor(kCustomIndex, plain);
  setCurrentIndex(kCustomIndex);
}

void TColorBox::SetColorPicker(ColorPicker picker) { picker_ = std::move(picker); }

void TColorBox::showPopup() {
  choosingFromList_ = true;
  QComboBox::showPopup();
}

void TColorBox::keyPressEvent(QKeyEvent* event) {
  choosingFromList_ = false;
  QComboBox::keyPressEvent(event);
}

void TColorBox::wheelEvent(QWheelEvent* event) {
  choosingFromList_ = false;
  QComboBox::wheelEvent(event);
}

void TColorBox::AddEntry(const QString& name, const QColor& color) {
  addItem(Swatch(color, iconSize()), name, color);
}

void TColorBox::SetEntryColor(int index, const QColor& color) {
  setItemData(index, color);
  setItemIcon(index, Swatch(color, iconSize()));
}

QColor TColorBox::EntryColor(int index) const { return itemData(index).value<QColor>(); }

void TColorBox::UserChose(int index) {
  const bool fromList = std::exchange(choosingFromList_, false);
  if (index == kCustomIndex && fromList) {
    PickCustomColor();
    return;
  }
  emit OnChange();
}

void TColorBox::PickCustomColor() {
  QColorDialog::setCustomColor(0, CustomColor());
  const QColor picked = picker_(CustomColor(), this);
  if (!picked.isValid())
    return;  // Cancelled: the custom entry keeps its colour, nothing changed.
  SetEntryColor(kCustomIndex, PlainRgb(picked));
  emit OnChange();
}
