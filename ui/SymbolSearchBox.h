#pragma once
#include <QFrame>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;

namespace tolvane {

class SymbolIndex;
class SymbolResultsModel;
class SpokenNotice;

// A small search box laid over the palette: a field for a name, keyword,
// character or code, in English or Japanese, and the symbols found as one
// types, each shown as glyph, code and names. Opened empty, it lists the
// favourite and the recent symbols. Enter or a click chooses one; Escape or a
// click anywhere outside closes the box.
class SymbolSearchBox : public QFrame {
  Q_OBJECT

 public:
  explicit SymbolSearchBox(QWidget* parent);
  ~SymbolSearchBox() override;

  // Shows the box over `area` (in the parent's coordinates) with the field
  // focused and its text selected, ready to type.
  void OpenOver(const QRect& area);
  void Close();

  // What the box lists while its field is empty.
  void SetSuggestions(std::vector<char32_t> favourites, std::vector<char32_t> recent);

  // The index, made on first use; shared with whatever else names symbols.
  const SymbolIndex& Index();

  // What a query finds besides the palette's symbols (a typed code point of
  // any character, the chosen font's glyphs by name), listed first.
  void SetFinderBeyondPalette(std::function<std::vector<char32_t>(const std::string& query)> find);

 signals:
  void Chosen(char32_t codePoint);
  // The box was closed, with a choice or without one.
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Search(const QString& text);
  void ShowCount(const QString& text);
  void ChooseRow(int row);
  bool IsInside(QObject* object) const;

  std::unique_ptr<SymbolIndex> index_;
  std::vector<char32_t> favourites_;
  std::vector<char32_t> recent_;
  std::function<std::vector<char32_t>(const std::string&)> findBeyond_;
  SymbolResultsModel* model_;
  QLineEdit* field_;
  QLabel* message_;  // "nothing found", or what the list holds
  QListView* results_;
  SpokenNotice* notice_;  // says "nothing found" to screen readers
};

}  // namespace tolvane
