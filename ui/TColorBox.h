#pragma once
#include <QColor>
#include <QComboBox>
#include <functional>

// A drop-down list of colours: a custom entry first, then the 16 standard
// colours, each shown as a swatch followed by its Japanese name. Only choices
// the user makes are reported; selections made by the program are silent.
class TColorBox : public QComboBox {
  Q_OBJECT

 public:
  // Asks the user for a colour, starting from `initial`; an invalid colour
  // means the user cancelled. The default runs QColorDialog::getColor.
  using ColorPicker = std::function<QColor(const QColor& initial, QWidget* parent)>;

  static constexpr int kCustomIndex = 0;
  static constexpr int kBlackIndex = 1;

  explicit TColorBox(QWidget* parent = nullptr);

  // The chosen entry's colour; for the custom entry, its current colour.
  QColor Selected() const;
  // Selects the standard entry holding `color`, even while the custom entry
  // holds it too; any other colour goes to the custom entry. Reports nothing.
  void SetSelected(const QColor& color);
  QColor CustomColor() const;

  // Replaces the colour dialog, e.g. to answer it without a modal loop.
  void SetColorPicker(ColorPicker picker);

  void showPopup() override;

 signals:
  // The user chose an entry; the custom entry only once its dialog says OK.
  void OnChange();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void AddEntry(const QString& name, const QColor& color);
  void SetEntryColor(int index, const QColor& color);
  QColor EntryColor(int index) const;
  void UserChose(int index);
  void PickCustomColor();

  ColorPicker picker_;
  // Whether the next choice comes from the opened list rather than from
  // stepping through the closed box; only the list opens the colour dialog.
  bool choosingFromList_ = false;
};
