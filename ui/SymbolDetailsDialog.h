#pragma once
#include <QDialog>

class QGridLayout;

namespace tolvane {

class FontLibrary;
class SymbolIndex;

// "文字の情報": one character large, with its code point, names, block,
// Unicode version, general category, UTF-8 and UTF-16 bytes, HTML entity,
// decomposition and the font family its icon is drawn from. Each value is a
// read-only field that can be selected and copied, and each has a copy
// button; screen readers read every field by its label.
class SymbolDetailsDialog : public QDialog {
  Q_OBJECT

 public:
  SymbolDetailsDialog(char32_t codePoint, const SymbolIndex& index, FontLibrary& fonts, QWidget* parent);

 private:
  void AddRow(QGridLayout* grid, const QString& label, const QString& value);
};

}  // namespace tolvane
