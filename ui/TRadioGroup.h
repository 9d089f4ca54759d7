#pragma once
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A captioned group of mutually exclusive choices laid out in columns, filled
// column by column. The group is one tab stop: focus enters on the checked
// choice and the arrow keys move between choices, choosing as they go.
class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TRadioGroup(QWidget* parent = nullptr);
  explicit TRadioGroup(const QString& caption, QWidget* parent = nullptr);

  // Replaces the choices; the checked item stays checked if it still exists.
  void SetItems(const QStringList& items);
  QStringList Items() const;
  // At least one column.
  void SetColumns(int columns);

  // The checked item, or -1 for none.
  int ItemIndex() const;
  // Checks item `index`; anything out of range clears the choice. Reports nothing.
  void SetItemIndex(int index);

  QRadioButton* Button(int index) const;
  int Count() const;

 signals:
  // The user chose another item, by mouse or keyboard.
  void OnClick();

 private:
  void ChainButtonsAfterGroup();
  void ArrangeButtons();
  void UpdateTabStop();
  void UserClicked(int index);

  QGridLayout* grid_;
  QButtonGroup* buttons_;
  int columns_ = 1;
  // The last choice known, so that clicking the checked item again is no change.
  int knownIndex_ = -1;
};
