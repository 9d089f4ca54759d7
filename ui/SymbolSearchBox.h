#pragma once
#include <QFrame>

#include <memory>

class QLineEdit;
class QListView;

namespace tolvane {

class SymbolNameIndex;
class SymbolResultsModel;

// A small search box laid over the palette: a field for a name or a code and
// the symbols found as one types, each shown as glyph, code and name. Enter
// or a click chooses one; Escape closes the box.
class SymbolSearchBox : public QFrame {
  Q_OBJECT

 public:
  explicit SymbolSearchBox(QWidget* parent);
  ~SymbolSearchBox() override;

  // Shows the box over `area` (in the parent's coordinates) with the field
  // focused and its text selected, ready to type.
  void OpenOver(const QRect& area);

  QLineEdit* Field() const { return field_; }
  QListView* Results() const { return results_; }

 signals:
  void Chosen(char32_t codePoint);
  // The box was closed, with a choice or without one.
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search(const QString& text);
  void ChooseRow(int row);

  std::unique_ptr<SymbolNameIndex> index_;  // made on first use
  SymbolResultsModel* model_;
  QLineEdit* field_;
  QListView* results_;
};

}  // namespace tolvane
