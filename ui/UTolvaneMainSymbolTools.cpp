// Finding, copying and dragging a symbol: the go-to by typing and the search
// box over the palette, the context menus of the palette's buttons and of the
// previews, Ctrl+C on the palette, and dragging a preview out as a PNG.
#include <QClipboard>
#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QActionGroup>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QTemporaryDir>

#include "ui/SymbolGoTo.h"
#include "ui/SymbolNames.h"
#include "ui/SymbolSearchBox.h"
#include "ui/SymbolTransfer.h"
#include "ui/TCategoryButtons.h"
#include "ui/TImage.h"
#include "ui/UTolvaneMain.h"

namespace {

// The search box covers the top two thirds of the palette.
QRect SearchArea(const QRect& palette) { return {palette.topLeft(), QSize(palette.width(), palette.height() * 2 / 3)}; }

char32_t CharacterOf(const TButtonItem& item) { return item.Caption.at(0).unicode(); }

}  // namespace

void TForm1::BuildSymbolTools() {
  new tolvane::SymbolGoTo(CategoryButtons1);
  SymbolSearch = new tolvane::SymbolSearchBox(this);
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this,
          [this] { SymbolSearch->OpenOver(SearchArea(CategoryButtons1->geometry())); });
  connect(SymbolSearch, &tolvane::SymbolSearchBox::Chosen, this, [this](char32_t chosen) {
    CategoryButtons1->ChooseItem(CategoryButtons1->ItemWithCaption(QString::fromUcs4(&chosen, 1)));
  });
  connect(SymbolSearch, &tolvane::SymbolSearchBox::Closed, this, [this] { CategoryButtons1->setFocus(); });

  auto* copy = new QShortcut(QKeySequence::Copy, CategoryButtons1, nullptr, nullptr, Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, [this] {
    if (const TButtonItem* item = CategoryButtons1->SelectedButton())
      QGuiApplication::clipboard()->setMimeData(tolvane::CharacterData(CharacterOf(*item)));
  });
  connect(CategoryButtons1, &TCategoryButtons::ItemContextMenuRequested, this,
          [this](TButtonItem* item, QPoint at) { SymbolMenu(CharacterOf(*item), nullptr)->popup(at); });
  for (TImage* preview : {im48, im32, im16}) {
    preview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(preview, &QWidget::customContextMenuRequested, this, [this, preview](QPoint at) {
      const TButtonItem* item = CategoryButtons1->SelectedButton();
      SymbolMenu(item ? CharacterOf(*item) : 0, preview)->popup(preview->mapToGlobal(at));
    });
    connect(preview, &TImage::DragRequested, this, [this, preview] { DragPreview(preview); });
  }
}

// Copies the character and its code (none while `character` is 0) and, for
// a preview, the image. The menu deletes itself once closed.
QMenu* TForm1::SymbolMenu(char32_t character, TImage* preview) {
  auto* menu = new QMenu(this);
  menu->setObjectName("SymbolMenu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setFont(font());
  auto toClipboard = [](QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); };
  QAction* text = menu->addAction("文字をコピー", [=] { toClipboard(tolvane::CharacterData(character)); });
  QAction* code = menu->addAction((character ? tolvane::CodeLabel(character) : QString("U+")) + " をコピー",
                                  [=] { toClipboard(tolvane::CodeData(character)); });
  text->setEnabled(character != 0);
  code->setEnabled(character != 0);
  if (preview) {
    menu->addAction("画像をコピー", [=, this] { toClipboard(tolvane::PreviewImageData(preview->Picture(), TransColor)); });
    AddRenderChoices(menu);
  }
  return menu;
}

// The render mode as three choices after a separator, the current one ticked.
void TForm1::AddRenderChoices(QMenu* menu) {
  static const std::pair<tolvane::RenderMode, const char*> kChoices[] = {
      {tolvane::RenderMode::kSample, "描画: 標準 (512 ピクセルから縮小)"},
      {tolvane::RenderMode::kCrisp, "描画: くっきり (各サイズでヒンティング、2 色)"},
      {tolvane::RenderMode::kSmooth, "描画: なめらか (各サイズでアンチエイリアス)"},
  };
  menu->addSeparator();
  auto* group = new QActionGroup(menu);
  for (const auto& [mode, text] : kChoices) {
    QAction* action = menu->addAction(QString::fromUtf8(text), [this, mode = mode] { ChooseRenderMode(mode); });
    action->setObjectName(QString::fromUtf8("render-") + QString::fromUtf8(tolvane::RenderModeName(mode).data(),
                                                                          qsizetype(tolvane::RenderModeName(mode).size())));
    action->setCheckable(true);
    action->setChecked(mode == RenderChoice);
    group->addAction(action);
  }
}

// The PNG is named like the file the create button writes for that size.
void TForm1::DragPreview(TImage* preview) {
  QLabel* label = preview == im48 ? l48 : preview == im32 ? l32 : l16;
  if (!DragFolder) DragFolder = std::make_unique<QTemporaryDir>();
  const QString fileName = QFileInfo(label->text()).completeBaseName() + ".png";
  auto* drag = new QDrag(preview);
  drag->setMimeData(tolvane::PreviewDragData(preview->Picture(), TransColor, fileName,
                                             DragFolder->isValid() ? DragFolder->path() : QString()));
  drag->setPixmap(QPixmap::fromImage(tolvane::WithTransparency(preview->Picture(), TransColor)));
  drag->exec(Qt::CopyAction);
}
