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

namespace tolvane {
namespace {

constexpr int kGlyphPixels = 96;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The family the icons draw `codePoint` in, or "なし" when no face has it.
QString IconFamily(FontLibrary& fonts, char32_t codePoint) {
  try {
    const ResolvedGlyph& glyph = fonts.resolve(codePoint, false);
    if (glyph.source == GlyphSource::kMissing) return "なし（欠字の四角形で描かれます）";
    return QString::fromUtf8(glyph.family.data(), qsizetype(glyph.family.size()));
  } catch (const std::exception&) {
    return "なし";
  }
}

}  // namespace

SymbolDetailsDialog::SymbolDetailsDialog(char32_t codePoint, const SymbolIndex& index, FontLibrary& fonts,
                                         QWidget* parent)
    : QDialog(parent) {
  const SymbolFacts facts = FactsOf(codePoint, index);
  setObjectName("SymbolDetails");
  setWindowTitle("文字の情報 " + Text(facts.code));
  setAttribute(Qt::WA_DeleteOnClose);

  auto* glyph = new QLabel(Text(facts.character), this);
  glyph->setObjectName("SymbolDetailsGlyph");
  QFont large = font();
  large.setPixelSize(kGlyphPixels);
  glyph->setFont(large);
  glyph->setAlignment(Qt::AlignCenter);
  glyph->setAccessibleName(Text(facts.code) + " " + Text(facts.englishName));

  auto* grid = new QGridLayout;
  AddRow(grid, "コードポイント", Text(facts.code));
  AddRow(grid, "英語名", Text(facts.englishName));
  AddRow(grid, "日本語名", Text(facts.japaneseName));
  AddRow(grid, "ブロック", Text(facts.block));
  AddRow(grid, "Unicode バージョン", Text(facts.unicodeVersion));
  AddRow(grid, "一般カテゴリ", Text(facts.category));
  AddRow(grid, "UTF-8", Text(facts.utf8));
  AddRow(grid, "UTF-16", Text(facts.utf16));
  AddRow(grid, "HTML 実体参照", Text(facts.htmlEntity));
  AddRow(grid, "分解", Text(facts.decomposition));
  AddRow(grid, "アイコンのフォント", IconFamily(fonts, codePoint));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText("閉じる");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(glyph);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

// A label, the value in a read-only field named by that label, and a button
// that copies the value.
void SymbolDetailsDialog::AddRow(QGridLayout* grid, const QString& label, const QString& value) {
  const int row = grid->rowCount();
  auto* name = new QLabel(label, this);
  auto* field = new QLineEdit(value.isEmpty() ? QString("なし") : value, this);
  field->setReadOnly(true);
  field->setAccessibleName(label);
  field->setObjectName("SymbolDetail_" + QString::number(row));
  name->setBuddy(field);
  auto* copy = new QPushButton("コピー", this);
  copy->setAccessibleName(label + "をコピー");
  copy->setAutoDefault(false);
  connect(copy, &QPushButton::clicked, this, [field] { QGuiApplication::clipboard()->setText(field->text()); });
  grid->addWidget(name, row, 0);
  grid->addWidget(field, row, 1);
  grid->addWidget(copy, row, 2);
}

}  // namespace tolvane
