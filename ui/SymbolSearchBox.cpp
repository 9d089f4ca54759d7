#include "ui/SymbolSearchBox.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "search/SymbolIndex.h"
#include "ui/SpokenNotice.h"
#include "ui/SymbolNames.h"

#include "ui/WindowMessages.h"

namespace tolvane {
namespace {

enum class RowKind { kFound, kFavourite, kRecent };

QString Names(char32_t c, const SymbolIndex& index) {
  QString names = QString::fromStdString(index.EnglishName(c));
  const QString japanese = QString::fromStdString(index.JapaneseName(c));
  if (!japanese.isEmpty()) names += (names.isEmpty() ? "" : "  ") + japanese;
  return names;
}

}  // namespace

// The symbols listed, one row each: "☃  U+2603  SNOWMAN  雪だるまと雪", a
// favourite marked "★" and spoken as "お気に入り"; the code point under
// Qt::UserRole.
class SymbolResultsModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  struct Row {
    char32_t codePoint;
    RowKind kind;
  };

  void SetRows(std::vector<Row> rows, const SymbolIndex& index) {
    beginResetModel();
    rows_ = std::move(rows);
    index_ = &index;
    endResetModel();
  }
  char32_t CodePointAt(int row) const { return rows_[std::size_t(row)].codePoint; }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  QVariant data(const QModelIndex& at, int role) const override {
    if (!at.isValid() || at.row() >= rowCount({})) return {};
    const Row& row = rows_[std::size_t(at.row())];
    const char32_t c = row.codePoint;
    const QString text = QString::fromUcs4(&c, 1) + "  " + CodeLabel(c) + "  " + Names(c, *index_);
    if (role == Qt::UserRole) return uint(c);
    if (role == Qt::DisplayRole) return row.kind == RowKind::kFavourite ? "★ " + text : text;
    if (role == Qt::AccessibleTextRole) {
      if (row.kind == RowKind::kFavourite) return SearchText(SearchCaption::kFavouriteRow) + " " + text;
      if (row.kind == RowKind::kRecent) return SearchText(SearchCaption::kRecentRow) + " " + text;
      return text;
    }
    return {};
  }

 private:
  std::vector<Row> rows_;
  const SymbolIndex* index_ = nullptr;
};

SymbolSearchBox::SymbolSearchBox(QWidget* parent)
    : QFrame(parent),
      model_(new SymbolResultsModel(this)),
      field_(new QLineEdit(this)),
      message_(new QLabel(this)),
      results_(new QListView(this)),
      notice_(new SpokenNotice(this)) {
  setObjectName("SymbolSearch");
  setAccessibleName(SearchText(SearchCaption::kBox));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setAutoFillBackground(true);
  field_->setObjectName("SymbolSearchField");
  field_->setClearButtonEnabled(true);
  field_->setPlaceholderText(SearchText(SearchCaption::kPlaceholder));
  field_->setAccessibleName(SearchText(SearchCaption::kField));
  message_->setObjectName("SymbolSearchMessage");
  message_->setWordWrap(true);
  results_->setObjectName("SymbolSearchResults");
  results_->setAccessibleName(SearchText(SearchCaption::kResults));
  results_->setModel(model_);
  results_->setUniformItemSizes(true);  // thousands of rows lay out at once
  results_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // long names end in an ellipsis
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->setFocusPolicy(Qt::NoFocus);  // the field keeps the focus; its arrow keys move the list
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(field_);
  layout->addWidget(message_);
  layout->addWidget(results_, 1);
  field_->installEventFilter(this);
  // The field's first caret event would otherwise come as the box first
  // opens, before its focus event; Orca then takes the caret for the focus
  // and says nothing of the field. Moved here, while the field is hidden,
  // it is an event Orca ignores.
  field_->setText(QStringLiteral(" "));
  field_->setText(QString());  // unlike clear(), leaves nothing to undo
  connect(field_, &QLineEdit::textChanged, this, &SymbolSearchBox::Search);
  connect(results_, &QListView::activated, this, [this](const QModelIndex& at) { ChooseRow(at.row()); });
  connect(results_, &QListView::clicked, this, [this](const QModelIndex& at) { ChooseRow(at.row()); });
  hide();
}

SymbolSearchBox::~SymbolSearchBox() = default;

const SymbolIndex& SymbolSearchBox::Index() {
  if (!index_) index_ = std::make_unique<SymbolIndex>();
  return *index_;
}

void SymbolSearchBox::OpenOver(const QRect& area) {
  setGeometry(area);
  Search(field_->text());
  show();
  raise();
  // Escape and clicks anywhere in the program reach the box while it is open.
  qApp->installEventFilter(this);
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

void SymbolSearchBox::hideEvent(QHideEvent* event) {
  // A notice still shown would be said again as the box next opens.
  notice_->hide();
  QFrame::hideEvent(event);
}

void SymbolSearchBox::Close() {
  if (!isVisible()) return;
  qApp->removeEventFilter(this);
  hide();
  emit Closed();
}

void SymbolSearchBox::SetSuggestions(std::vector<char32_t> favourites, std::vector<char32_t> recent) {
  favourites_ = std::move(favourites);
  recent_ = std::move(recent);
  if (isVisible() && field_->text().trimmed().isEmpty()) Search(field_->text());
}

void SymbolSearchBox::SetFinderBeyondPalette(std::function<std::vector<char32_t>(const std::string&)> find) {
  findBeyond_ = std::move(find);
}

void SymbolSearchBox::Search(const QString& text) {
  std::vector<SymbolResultsModel::Row> rows;
  if (text.trimmed().isEmpty()) {
    for (char32_t c : favourites_) rows.push_back({c, RowKind::kFavourite});
    for (char32_t c : recent_)
      if (std::find(favourites_.begin(), favourites_.end(), c) == favourites_.end()) rows.push_back({c, RowKind::kRecent});
  } else {
    // A paste of any length is searched by its beginning, here and in the
    // chosen font's glyph names alike.
    const std::string query(SymbolIndex::QueryBeginning(text.toStdString()));
    if (findBeyond_)
      for (char32_t c : findBeyond_(query)) rows.push_back({c, RowKind::kFound});
    for (char32_t c : Index().Find(query))
      if (std::none_of(rows.begin(), rows.end(), [c](const SymbolResultsModel::Row& row) { return row.codePoint == c; }))
        rows.push_back({c, RowKind::kFound});
  }
  model_->SetRows(std::move(rows), Index());
  if (model_->rowCount({}) > 0) results_->setCurrentIndex(model_->index(0));
  ShowCount(text);
}

// One line above the list says what it holds; screen readers hear it as the
// field's description, which changes with every search.
void SymbolSearchBox::ShowCount(const QString& text) {
  const int count = model_->rowCount({});
  QString message;
  if (text.trimmed().isEmpty())
    message = SearchText(count == 0 ? SearchCaption::kNoSuggestions : SearchCaption::kSuggestions);
  else
    message = count == 0 ? SearchText(SearchCaption::kNoMatch) : MatchCountText(count);
  message_->setText(message);
  const QString spoken = count == 0 || text.trimmed().isEmpty()
                             ? message
                             : message + "、" + model_->index(0).data(Qt::AccessibleTextRole).toString();
  if (field_->accessibleDescription() == spoken) return;
  field_->setAccessibleDescription(spoken);
  QAccessibleEvent changed(field_, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
  // A description that changes is not read out; that nothing matches is
  // told as it happens, once until something matches again.
  if (count == 0 && !text.trimmed().isEmpty()) notice_->Say(message);
}

void SymbolSearchBox::ChooseRow(int row) {
  if (row < 0 || row >= model_->rowCount({})) return;
  const char32_t chosen = model_->CodePointAt(row);
  qApp->removeEventFilter(this);
  hide();
  emit Chosen(chosen);
  emit Closed();
}

bool SymbolSearchBox::IsInside(QObject* object) const {
  for (auto* widget = qobject_cast<QWidget*>(object); widget; widget = widget->parentWidget())
    if (widget == this) return true;
  return false;
}

// In the field, Up, Down, Page Up and Page Down move through the results and
// Enter chooses the current one. Anywhere, Escape closes the box, and so does
// a press of a mouse button outside it.
bool SymbolSearchBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && isVisible() && watched->isWidgetType() &&
      !IsInside(watched)) {
    Close();
    return false;  // the click goes on to what it was aimed at
  }
  if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape && isVisible() && watched->isWidgetType()) {
    Close();
    return true;
  }
  if (watched != field_) return QFrame::eventFilter(watched, event);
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
    default:
      return QFrame::eventFilter(watched, event);
  }
}

}  // namespace tolvane
