#include "ui/TRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>
#include <utility>

TRadioGroup::TRadioGroup(QWidget* parent) : TRadioGroup(QString(), parent) {}

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), grid_(new QGridLayout(this)), buttons_(new QButtonGroup(this)) {
  // Tab stops on the group, which hands focus on to its tab-stop button; so
  // QWidget::setTabOrder can place the group as one piece.
  setFocusPolicy(Qt::TabFocus);
  // A one-row group is usually given little more height than its title and
  // one line of text; the style's default margins would squeeze the buttons.
  grid_->setContentsMargins(8, 0, 8, 0);
  grid_->setVerticalSpacing(0);
  connect(buttons_, &QButtonGroup::idClicked, this, &TRadioGroup::UserClicked);
  connect(buttons_, &QButtonGroup::idToggled, this, &TRadioGroup::UpdateTabStop);
}

void TRadioGroup::SetItems(const QStringList& items) {
  const int keptIndex = ItemIndex();
  qDeleteAll(buttons_->buttons());  // A deleted button leaves its group and layout.
  for (int index = 0; index < items.size(); ++index)
    buttons_->addButton(new QRadioButton(items[index], this), index);
  ChainButtonsAfterGroup();
  ArrangeButtons();
  SetItemIndex(keptIndex);
}

QStringList TRadioGroup::Items() const {
  QStringList items;
  for (int index = 0; index < Count(); ++index)
    items << Button(index)->text();
  return items;
}

void TRadioGroup::SetColumns(int columns) {
  columns_ = std::max(columns, 1);
  ArrangeButtons();
}

int TRadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  if (QRadioButton* button = Button(index)) {
    button->setChecked(true);
  } else if (QAbstractButton* checked = buttons_->checkedButton()) {
    // An exclusive group refuses to uncheck its last checked button.
    buttons_->setExclusive(false);
    checked->setChecked(false);
    buttons_->setExclusive(true);
  }
  knownIndex_ = ItemIndex();
  UpdateTabStop();
}

QRadioButton* TRadioGroup::Button(int index) const {
  return qobject_cast<QRadioButton*>(buttons_->button(index));
}

int TRadioGroup::Count() const { return int(buttons_->buttons().size()); }

void TRadioGroup::ArrangeButtons() {
  const int rows = (Count() + columns_ - 1) / columns_;
  for (int index = 0; index < Count(); ++index) {
    grid_->removeWidget(Button(index));
    grid_->addWidget(Button(index), index % rows, index / rows);
  }
  // Columns share the width evenly, whichever items they hold.
  for (int column = 0; column < std::max(grid_->columnCount(), columns_); ++column)
    grid_->setColumnStretch(column, column < columns_ ? 1 : 0);
}

// New buttons join the end of the window's focus chain; Tab must leave the
// group for whatever follows the group itself.
void TRadioGroup::ChainButtonsAfterGroup() {
  QWidget* previous = this;
  for (int index = 0; index < Count(); ++index) {
    QWidget::setTabOrder(previous, Button(index));
    previous = Button(index);
  }
}

// Only the checked button, or the first while none is, takes Tab focus.
void TRadioGroup::UpdateTabStop() {
  const int stop = std::max(ItemIndex(), 0);
  setFocusProxy(Button(stop));
  for (int index = 0; index < Count(); ++index) {
    QRadioButton* button = Button(index);
    const Qt::FocusPolicy policy = button->focusPolicy();
    button->setFocusPolicy(index == stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                         : Qt::FocusPolicy(policy & ~Qt::TabFocus));
  }
}

void TRadioGroup::UserClicked(int index) {
  if (index == std::exchange(knownIndex_, index))
    return;
  emit OnClick();
}
