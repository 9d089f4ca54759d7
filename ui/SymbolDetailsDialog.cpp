/*
 * Builds a dialog that shows one character large, with its facts below in fields that can be
 * copied. The constructor collects everything at once, from FactsOf() and from the font library,
 * and AddRow() turns each caption and value into a line of the grid. Nothing is refreshed
 * afterwards, so another character needs another dialog.
 */
#include "ui/SymbolDetailsDialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "imaging/FontLibrary.h"
#include "search/SymbolFacts.h"

#include "ui/WindowMessages.h"

namespace tolvane {
namespace {

constexpr int kGlyphPixels = 96;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The family the icons draw `codePoint` in, or "なし" when no face has it.
QString IconFamily(FontLibrary& fonts, char32_t codePoint) {
  // A failure while resolving becomes the kNone text, so the dialog still opens with its other
  // rows filled. A missing glyph has a text of its own, kNoFontMissingBox.
  try {
    const ResolvedGlyph& glyph = fonts.resolve(codePoint, false);
    if (glyph.source == GlyphSource::kMissing) return DetailsText(DetailsCaption::kNoFontMissingBox);
    return QString::fromUtf8(glyph.family.data(), qsizetype(glyph.family.size()));
  } catch (const std::exception&) {
    return DetailsText(DetailsCaption::kNone);
  }
}

// The font file the icons draw `codePoint` from, as the file system names it
// (shown as text, bytes that are not UTF-8 replaced); "なし" when no face has it.
QString IconFontFile(FontLibrary& fonts, char32_t codePoint) {
  try {
    const ResolvedGlyph& glyph = fonts.resolve(codePoint, false);
    // A glyph can be found and still have no file name; it is then shown as kNone too.
    if (glyph.source == GlyphSource::kMissing || glyph.file.empty()) return DetailsText(DetailsCaption::kNone);
    return QString::fromLocal8Bit(glyph.file.data(), qsizetype(glyph.file.size()));
  } catch (const std::exception&) {
    return DetailsText(DetailsCaption::kNone);
  }
}

}  // namespace

SymbolDetailsDialog::SymbolDetailsDialog(char32_t codePoint, const SymbolIndex& index, FontLibrary& fonts,
                                         QWidget* parent)
    : QDialog(parent) {
  const SymbolFacts facts = FactsOf(codePoint, index);
  setObjectName("SymbolDetails");
  setWindowTitle(DetailsText(DetailsCaption::kTitle) + " " + Text(facts.code));
  // The dialog deletes itself when closed, so it must be created with new, and a pointer to it is
  // no longer valid after that.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* glyph = new QLabel(Text(facts.character), this);
  glyph->setObjectName("SymbolDetailsGlyph");
  // A copy of the dialog's own font, so only the size differs.
  QFont large = font();
  large.setPixelSize(kGlyphPixels);
  glyph->setFont(large);
  glyph->setAlignment(Qt::AlignCenter);
  // Gives screen readers the code and the English name in place of the bare character.
  glyph->setAccessibleName(Text(facts.code) + " " + Text(facts.englishName));

  // Has no parent yet; addLayout() below hands it to the dialog's layout.
  auto* grid = new QGridLayout;
  // The order here is the order of the rows on screen.
  const std::pair<DetailsCaption, QString> rows[] = {
      {DetailsCaption::kCode, Text(facts.code)},
      {DetailsCaption::kEnglishName, Text(facts.englishName)},
      {DetailsCaption::kJapaneseName, Text(facts.japaneseName)},
      {DetailsCaption::kBlock, Text(facts.block)},
      {DetailsCaption::kUnicodeVersion, Text(facts.unicodeVersion)},
      {DetailsCaption::kCategory, Text(facts.category)},
      {DetailsCaption::kUtf8, Text(facts.utf8)},
      {DetailsCaption::kUtf16, Text(facts.utf16)},
      {DetailsCaption::kHtmlEntity, Text(facts.htmlEntity)},
      {DetailsCaption::kDecomposition, Text(facts.decomposition)},
      {DetailsCaption::kIconFont, IconFamily(fonts, codePoint)},
      {DetailsCaption::kIconFontFile, IconFontFile(fonts, codePoint)},
  };
  for (const auto& [caption, value] : rows) AddRow(grid, DetailsText(caption), value);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(DetailsText(DetailsCaption::kClose));
  // Close has the reject role in a QDialogButtonBox, so pressing it emits rejected() and not
  // accepted().
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(glyph);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

// A label, the value in a read-only field named by that label, and a button
// that copies the value.
void SymbolDetailsDialog::AddRow(QGridLayout* grid, const QString& label, const QString& value) {
  // An empty QGridLayout already reports one row, so the first line goes into row 1 and its field
  // is named SymbolDetail_1. Reordering the rows therefore changes the object names.
  const int row = grid->rowCount();
  auto* name = new QLabel(label, this);
  auto* field = new QLineEdit(value.isEmpty() ? DetailsText(DetailsCaption::kNone) : value, this);
  field->setReadOnly(true);
  field->setAccessibleName(label);
  field->setObjectName("SymbolDetail_" + QString::number(row));
  name->setBuddy(field);
  auto* copy = new QPushButton(DetailsText(DetailsCaption::kCopy), this);
  copy->setAccessibleName(CopyFieldText(label));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
  // then press a copy button and overwrite the clipboard.
  copy->setAutoDefault(false);
  // Reads the field when clicked. The captured pointer stays valid because the field and the
  // button are both children of the dialog.
  connect(copy, &QPushButton::clicked, this, [field] { QGuiApplication::clipboard()->setText(field->text()); });
  grid->addWidget(name, row, 0);
  grid->addWidget(field, row, 1);
  grid->addWidget(copy, row, 2);
}

}  // namespace tolvane
