#include "ui/SymbolSearchBox.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "ui/SymbolNames.h"
#include "ui/SymbolSearch.h"

namespace tolvane {

// The symbols found, one row each: "☃  U+2603  SNOWMAN"; the code point
// under Qt::UserRole.
class SymbolResultsModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void SetResults(std::vector<char32_t> found, const SymbolNameIndex& index) {
    beginResetModel();
    found_ = std::move(found);
    index_ = &index;
    endResetModel();
  }
  char32_t CodePointAt(int row) const { return found_[std::size_t(row)]; }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(found_.size()); }
  QVariant data(const QModelIndex& at, int role) const override {
    if (!at.isValid() || at.row() >= rowCount({})) return {};
    const char32_t c = CodePointAt(at.row());
    if (role == Qt::UserRole) return uint(c);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
      return QString::fromUcs4(&c, 1) + "  " + CodeLabel(c) + "  " + index_->NameOf(c);
    return {};
  }

 private:
  std::vector<char32_t> found_;
  const SymbolNameIndex* index_ = nullptr;
};

SymbolSearchBox::SymbolSearchBox(QWidget* parent)
    : QFrame(parent),
      model_(new SymbolResultsModel(this)),
      field_(new QLineEdit(this)),
      results_(new QListView(this)) {
  setObjectName("SymbolSearch");
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setAutoFillBackground(true);
  field_->setObjectName("SymbolSearchField");
  field_->setClearButtonEnabled(true);
  field_->setPlaceholderText("Unicode名・コードで検索");
  field_->setAccessibleName("記号を検索");
  results_->setObjectName("SymbolSearchResults");
  results_->setModel(model_);
  results_->setUniformItemSizes(true);  // thousands of rows lay out at once
  results_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // long names end in an ellipsis
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->setFocusPolicy(Qt::NoFocus);  // the field keeps the focus; its arrow keys move the list
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(field_);
  layout->addWidget(results_, 1);
  field_->installEventFilter(this);
  connect(field_, &QLineEdit::textChanged, this, &SymbolSearchBox::Search);
  connect(results_, &QListView::activated, this, [this](const QModelIndex& at) { ChooseRow(at.row()); });
  connect(results_, &QListView::clicked, this, [this](const QModelIndex& at) { ChooseRow(at.row()); });
  hide();
}

SymbolSearchBox::~SymbolSearchBox() = default;

void SymbolSearchBox::OpenOver(const QRect& area) {
  setGeometry(area);
  show();
  raise();
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

void SymbolSearchBox::Search(const QString& text) {
  if (!index_) index_ = std::make_unique<SymbolNameIndex>();
  model_->SetResults(index_->Find(text), *index_);
  if (model_->rowCount({}) > 0) results_->setCurrentIndex(model_->index(0));
}

void SymbolSearchBox::ChooseRow(int row) {
  if (row < 0 || row >= model_->rowCount({})) return;
  const char32_t chosen = model_->CodePointAt(row);
  hide();
  emit Chosen(chosen);
  emit Closed();
}

// Up, Down, Page Up and Page Down in the field move through the results;
// Enter chooses the current one, Escape closes the box.
bool SymbolSearchBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != field_ || event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      QCoreApplication::sendEvent(results_, event);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      ChooseRow(results_->currentIndex().row());
      return true;
    case Qt::Key_Escape:
      hide();
      emit Closed();
      return true;
    default:
      return QFrame::eventFilter(watched, event);
  }
}

}  // namespace tolvane
