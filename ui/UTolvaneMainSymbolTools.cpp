// Finding, copying and dragging a symbol: the go-to by typing and the search
// box over the palette, the context menus of the palette's buttons and of the
// previews, Ctrl+C on the palette, and dragging a preview out as a PNG.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QActionGroup>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QTemporaryDir>

#include "ui/ConfigFile.h"
#include "ui/KeptSymbols.h"
#include "ui/SymbolDetailsDialog.h"
#include "ui/SymbolGoTo.h"
#include "ui/SymbolNames.h"
#include "ui/SymbolSearchBox.h"
#include "ui/SymbolTransfer.h"
#include "ui/TCategoryButtons.h"
#include "ui/TImage.h"
#include "ui/WindowMessages.h"
#include "ui/UTolvaneMain.h"

namespace {

// The search box covers the top two thirds of the palette.
QRect SearchArea(const QRect& palette) { return {palette.topLeft(), QSize(palette.width(), palette.height() * 2 / 3)}; }

char32_t CharacterOf(const TButtonItem& item) { return item.Caption.at(0).unicode(); }

}  // namespace

void TForm1::BuildSymbolTools() {
  Config = std::make_unique<tolvane::ConfigFile>();
  Kept = std::make_unique<tolvane::KeptSymbols>(*Config);
  new tolvane::SymbolGoTo(CategoryButtons1);
  SymbolSearch = new tolvane::SymbolSearchBox(this);
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
    SymbolSearch->SetSuggestions(Kept->Favourites(), Kept->Recent());
    SymbolSearch->OpenOver(SearchArea(CategoryButtons1->geometry()));
  });
  connect(SymbolSearch, &tolvane::SymbolSearchBox::Chosen, this, [this](char32_t chosen) {
    CategoryButtons1->ChooseItem(CategoryButtons1->ItemWithCaption(QString::fromUcs4(&chosen, 1)));
  });
  connect(SymbolSearch, &tolvane::SymbolSearchBox::Closed, this, [this] { CategoryButtons1->setFocus(); });
  // Ctrl+I shows what the selected symbol is.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this), &QShortcut::activated, this, [this] {
    if (const TButtonItem* item = CategoryButtons1->SelectedButton()) ShowSymbolDetails(CharacterOf(*item));
  });
  // Shift+F10 opens the context menu wherever the Menu key does.
  connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this), &QShortcut::activated, this,
          &TForm1::OpenContextMenuOfFocus);

  auto* copy = new QShortcut(QKeySequence::Copy, CategoryButtons1, nullptr, nullptr, Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, [this] {
    if (const TButtonItem* item = CategoryButtons1->SelectedButton())
      CopyToClipboard(tolvane::CharacterData(CharacterOf(*item)), CharacterOf(*item));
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

void TForm1::ShowSymbolDetails(char32_t character) {
  auto* dialog = new tolvane::SymbolDetailsDialog(character, SymbolSearch->Index(), this);
  dialog->setFont(font());
  dialog->show();
}

// The focused control gets the context menu event the Menu key would send.
void TForm1::OpenContextMenuOfFocus() {
  QWidget* focused = QApplication::focusWidget();
  if (!focused || focused->window() != this) return;
  const QPoint inside = focused->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, inside, focused->mapToGlobal(inside));
  QApplication::sendEvent(focused, &event);
}

// Copying a symbol also makes it a recent one.
void TForm1::CopyToClipboard(QMimeData* data, char32_t character) {
  QGuiApplication::clipboard()->setMimeData(data);
  if (character) Kept->NoteUsed(character);
}

// Copies the character and its code (neither while `character` is 0, as
// while a category is selected) and, for a preview, the image. A palette
// button's menu also keeps the symbol as a favourite and copies the
// previews, which cannot take the keyboard focus themselves. The menu
// deletes itself once closed.
QMenu* TForm1::SymbolMenu(char32_t character, TImage* preview) {
  auto* menu = new QMenu(this);
  menu->setObjectName("SymbolMenu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setFont(font());
  if (character) {
    menu->addAction("文字をコピー", [=, this] { CopyToClipboard(tolvane::CharacterData(character), character); });
    menu->addAction(tolvane::CodeLabel(character) + " をコピー",
                    [=, this] { CopyToClipboard(tolvane::CodeData(character), character); });
  }
  if (character) menu->addAction("文字の情報", [=, this] { ShowSymbolDetails(character); })->setShortcut(Qt::CTRL | Qt::Key_I);
  if (preview) {
    menu->addAction("画像をコピー", [=, this] {
      CopyToClipboard(tolvane::PreviewImageData(preview->Picture(), TransColor), character);
    });
    AddRenderChoices(menu);
    AddShapeChoices(menu);
  } else {
    AddPreviewImageActions(menu, character);
    AddFavouriteAction(menu, character);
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

// The background's shape as three choices after a separator, the current one ticked.
void TForm1::AddShapeChoices(QMenu* menu) {
  menu->addSeparator();
  auto* group = new QActionGroup(menu);
  for (tolvane::BackgroundShape shape :
       {tolvane::BackgroundShape::kSquare, tolvane::BackgroundShape::kRounded, tolvane::BackgroundShape::kCircle}) {
    QAction* action = menu->addAction(tolvane::ShapeChoiceText(shape), [this, shape] { ChooseShape(shape); });
    const std::string_view name = tolvane::BackgroundShapeName(shape);
    action->setObjectName(QString::fromUtf8("shape-") + QString::fromUtf8(name.data(), qsizetype(name.size())));
    action->setCheckable(true);
    action->setChecked(shape == ShapeChoice);
    group->addAction(action);
  }
}

void TForm1::AddFavouriteAction(QMenu* menu, char32_t character) {
  if (!character) return;
  menu->addSeparator();
  const bool favourite = Kept->IsFavourite(character);
  menu->addAction(favourite ? "お気に入りから削除" : "お気に入りに追加",
                  [=, this] { Kept->SetFavourite(character, !favourite); });
}

// The previews show the selected symbol, so only a menu for that symbol
// offers them.
void TForm1::AddPreviewImageActions(QMenu* menu, char32_t character) {
  const TButtonItem* selected = CategoryButtons1->SelectedButton();
  if (!selected || CharacterOf(*selected) != character) return;
  menu->addSeparator();
  for (TImage* preview : {im48, im32, im16}) {
    const int side = preview->Picture().width();
    menu->addAction(QString("%1×%1 の画像をコピー").arg(side), [=, this] {
      CopyToClipboard(tolvane::PreviewImageData(preview->Picture(), TransColor), character);
    });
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
