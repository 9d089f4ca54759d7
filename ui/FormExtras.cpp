// Finding, copying and dragging a symbol, the kept choices, and the sets in
// the create button's menu: the go-to by typing and the search box over the
// palette, the context menus of the palette's buttons, the previews and the
// create button, Ctrl+C on the palette, and dragging a preview out as a PNG.
#include "ui/FormExtras.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <variant>

#include "export/IconFiles.h"
#include "export/KitWriter.h"
#include "imaging/Failure.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphNames.h"
#include "palette/SymbolRanges.h"
#include "search/CodeQuery.h"
#include "search/AppName.h"
#include "ui/ConfigFile.h"
#include "ui/FormReading.h"
#include "ui/ImageConversion.h"
#include "ui/KeptChoices.h"
#include "ui/KeptFont.h"
#include "ui/KeptSymbols.h"
#include "ui/SymbolDetailsDialog.h"
#include "ui/SymbolGoTo.h"
#include "ui/SymbolNames.h"
#include "ui/SymbolSearchBox.h"
#include "ui/SpokenNotice.h"
#include "ui/SymbolTransfer.h"
#include "ui/TColorBox.h"
#include "ui/TImage.h"
#include "ui/UTolvaneMain.h"
#include "ui/WindowMessages.h"

namespace tolvane {
namespace {

// The chosen font's glyphs a search lists at most.
constexpr std::size_t kGlyphsFound = 20;

// The search box covers the top two thirds of the palette.
QRect SearchArea(const QRect& palette) { return {palette.topLeft(), QSize(palette.width(), palette.height() * 2 / 3)}; }

char32_t CharacterOf(const TButtonItem& item) { return item.Caption.at(0).unicode(); }

QString ActionName(const char* prefix, std::string_view name) {
  return QString::fromUtf8(prefix) + QString::fromUtf8(name.data(), qsizetype(name.size()));
}

}  // namespace

FormExtras::FormExtras(TForm1& form)
    : QObject(&form),
      form_(form),
      config_(std::make_unique<ConfigFile>()),
      kept_(std::make_unique<KeptSymbols>(*config_)),
      render_(std::make_unique<KeptSetting<RenderMode>>(*config_, kKeptRenderMode)),
      color_(std::make_unique<KeptSetting<ColorChoice>>(*config_, kKeptColor)),
      shape_(std::make_unique<KeptSetting<BackgroundShape>>(*config_, kKeptShape)),
      font_(LoadKeptFont(*config_)) {
  // A kept font that can no longer be used (its file gone, say) is reported
  // and the standard fonts draw; the choice stays kept until another is made.
  try {
    fontSource_ = font_ ? std::make_unique<FontSource>(*font_) : std::make_unique<FontSource>();
  } catch (const Failure& failure) {
    std::fputs(TerminalLine(KeptFontUnusableText(FailureText(failure)).toStdString()).c_str(), stderr);
    font_.reset();
    fontSource_ = std::make_unique<FontSource>();
  }
  fonts_ = std::make_unique<FontLibrary>(*fontSource_);
  // A change that cannot be saved is told once, in the window too: the
  // favourites then last only for this run.
  config_->SetSaveFailureListener([this](const QString& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, form_.windowTitle(), message, QMessageBox::Ok, &form_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  });
  form_.setAcceptDrops(true);
  form_.installEventFilter(this);
  new SymbolGoTo(form_.CategoryButtons1);
  search_ = new SymbolSearchBox(&form_);
  notice_ = new SpokenNotice(&form_);
  BindShortcuts();
  BindMenus();
}

FormExtras::~FormExtras() = default;

IconRequest FormExtras::RequestOfControls(std::optional<FileFormat> format, std::optional<IconKit> kit) const {
  IconRequest request;
  request.glyphColor = ToTColor(form_.cl_fore->Selected());
  request.background = ToTColor(form_.cl_back->Selected());
  request.transparent = form_.cb_back->isChecked();
  request.center = form_.cb_center->isChecked();
  request.bold = form_.cb_bold->isChecked();
  request.render = render_->Chosen();
  request.color = color_->Value();
  request.shape = shape_->Value();
  request.shapeIsKept = true;
  request.format = format;
  request.kit = kit;
  request.font = font_;
  return request;
}

void FormExtras::NoteCreated(char32_t character, int files) {
  kept_->NoteUsed(character);
  if (files > 0) notice_->Say(CreatedNoticeText(files));
}

std::optional<char32_t> FormExtras::ShownCharacter() const {
  if (const std::optional<char16_t> selected = CurrentCharacter(*form_.CategoryButtons1)) return *selected;
  return beyondPalette_;
}

// Characters outside the palette a query names: its code point typed out,
// and the chosen font's glyphs by name. Only what some font has: the
// palette's missing-glyph box stands for its own unassigned places alone.
bool FormExtras::IsDrawn(char32_t c) {
  const bool control = c <= 0x20 || (c >= 0x7F && c <= 0x9F);
  if (control || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
  // As the command: refused only where no face has the character at all.
  return fonts_->resolve(c, false).source != GlyphSource::kMissing;
}

std::vector<char32_t> FormExtras::FoundBeyondPalette(const std::string& query) {
  std::vector<char32_t> found;
  auto drawn = [this](char32_t c) { return IsDrawn(c); };
  try {
    if (const std::optional<char32_t> typed = CharacterNamedBy(query); typed && !IsPaletteCharacter(*typed) && drawn(*typed))
      found.push_back(*typed);
    for (const NamedGlyph& glyph : fontSource_->GlyphsMatching(query, kGlyphsFound))
      if (glyph.character != 0 && std::find(found.begin(), found.end(), glyph.character) == found.end() &&
          drawn(glyph.character))
        found.push_back(glyph.character);
  } catch (const Failure&) {
    // A font that cannot be read now finds nothing; drawing it says why.
  }
  return found;
}

// Shows a character from beyond the palette: the palette keeps its range and
// has no selection while the previews show it. One no font draws (a name
// found by its Unicode name alone) is refused, as the command refuses it.
void FormExtras::ShowCharacter(char32_t character) {
  if (!IsDrawn(character)) throw Failure(FailureKind::kNoGlyph, CodeLabel(character).toStdString());
  form_.CategoryButtons1->ClearSelection();
  beyondPalette_ = character;
  form_.UpdatePreview();
}

void FormExtras::BindShortcuts() {
  TCategoryButtons* palette = form_.CategoryButtons1;
  connect(new QShortcut(QKeySequence::Find, &form_), &QShortcut::activated, this, [this, palette] {
    kept_->Reload();  // what another window added meanwhile
    search_->SetSuggestions(kept_->Favourites(), kept_->Recent());
    search_->OpenOver(SearchArea(palette->geometry()));
  });
  search_->SetFinderBeyondPalette([this](const std::string& query) { return FoundBeyondPalette(query); });
  connect(search_, &SymbolSearchBox::Chosen, this, [this, palette](char32_t chosen) {
    if (!IsPaletteCharacter(chosen)) return form_.Guarded([&] { ShowCharacter(chosen); });
    beyondPalette_.reset();
    palette->ChooseItem(palette->ItemWithCaption(QString::fromUcs4(&chosen, 1)));
  });
  // A symbol chosen in the palette takes the place of one from beyond it.
  connect(palette, &TCategoryButtons::SelectedItemChanged, this, [this, palette] {
    if (palette->SelectedButton()) beyondPalette_.reset();
  });
  connect(search_, &SymbolSearchBox::Closed, this, [palette] { palette->setFocus(); });
  // Ctrl+I shows what the selected symbol is.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), &form_), &QShortcut::activated, this, [this, palette] {
    if (const std::optional<char32_t> shown = ShownCharacter()) ShowSymbolDetails(*shown);
  });
  // Shift+F10 opens the context menu wherever the Menu key does.
  connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &form_), &QShortcut::activated, this,
          &FormExtras::OpenContextMenuOfFocus);
  auto* copy = new QShortcut(QKeySequence::Copy, palette, nullptr, nullptr, Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, [this, palette] {
    if (const TButtonItem* item = palette->SelectedButton())
      CopyToClipboard(CharacterData(CharacterOf(*item)), CharacterOf(*item));
  });
}

void FormExtras::BindMenus() {
  TCategoryButtons* palette = form_.CategoryButtons1;
  connect(palette, &TCategoryButtons::ItemContextMenuRequested, this,
          [this](TButtonItem* item, QPoint at) { SymbolMenu(CharacterOf(*item), nullptr)->popup(at); });
  for (TImage* preview : {form_.im48, form_.im32, form_.im16}) {
    preview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(preview, &QWidget::customContextMenuRequested, this, [this, palette, preview](QPoint at) {
      const TButtonItem* item = palette->SelectedButton();
      SymbolMenu(item ? CharacterOf(*item) : 0, preview)->popup(preview->mapToGlobal(at));
    });
    connect(preview, &TImage::DragRequested, this, [this, preview] { DragPreview(preview); });
  }
  QPushButton* create = form_.B_CreateIcon;
  create->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(create, &QWidget::customContextMenuRequested, this,
          [this, create](QPoint at) { CreateMenu()->popup(create->mapToGlobal(at)); });
}

// A menu in the window's font that deletes itself once closed.
QMenu* FormExtras::NewMenu(const char* name) {
  auto* menu = new QMenu(&form_);
  menu->setObjectName(name);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setFont(form_.font());
  return menu;
}

void FormExtras::ShowSymbolDetails(char32_t character) {
  auto* dialog = new SymbolDetailsDialog(character, search_->Index(), *fonts_, &form_);
  dialog->setFont(form_.font());
  dialog->show();
}

// The focused control gets the context menu event the Menu key would send.
void FormExtras::OpenContextMenuOfFocus() {
  QWidget* focused = QApplication::focusWidget();
  if (!focused || focused->window() != &form_) return;
  const QPoint inside = focused->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, inside, focused->mapToGlobal(inside));
  QApplication::sendEvent(focused, &event);
}

// Copying a symbol also makes it a recent one.
void FormExtras::CopyToClipboard(QMimeData* data, char32_t character) {
  QGuiApplication::clipboard()->setMimeData(data);
  if (character) kept_->NoteUsed(character);
}

// Copies the character and its code (neither while `character` is 0, as
// while a category is selected) and, for a preview, the image. A palette
// button's menu also keeps the symbol as a favourite and copies the
// previews, which cannot take the keyboard focus themselves.
QMenu* FormExtras::SymbolMenu(char32_t character, TImage* preview) {
  QMenu* menu = NewMenu("SymbolMenu");
  if (character) {
    menu->addAction(CopyCharacterText(), [=, this] { CopyToClipboard(CharacterData(character), character); });
    menu->addAction(CopyCodeText(CodeLabel(character)), [=, this] { CopyToClipboard(CodeData(character), character); });
    menu->addAction(SymbolDetailsText(), [=, this] { ShowSymbolDetails(character); })->setShortcut(Qt::CTRL | Qt::Key_I);
  }
  if (preview) {
    menu->addAction(CopyImageText(), [=, this] {
      CopyToClipboard(PreviewImageData(preview->Picture(), form_.TransColor), character);
    });
    AddRenderChoices(menu);
    AddColorChoice(menu);
    AddShapeChoices(menu);
    AddFontChoices(menu);
  } else {
    AddPreviewImageActions(menu, character);
    AddFavouriteAction(menu, character);
  }
  return menu;
}

// More than the three files: the web set, the desktop set, the SVG file; and,
// as in the previews' menu, the render mode and the background's shape, which
// the keyboard reaches here since the previews take no focus.
QMenu* FormExtras::CreateMenu() {
  QMenu* menu = NewMenu("CreateMenu");
  const std::pair<QString, std::optional<IconKit>> choices[] = {
      {WebKitActionText(), IconKit::kWeb},
      {DesktopKitActionText(), IconKit::kDesktop},
      {SvgActionText(), std::nullopt},
  };
  for (const auto& [text, kit] : choices)
    menu->addAction(text, [this, kit = kit] { form_.Guarded([&] { WriteSet(kit); }); });
  AddRenderChoices(menu);
  AddColorChoice(menu);
  AddShapeChoices(menu);
  AddFontChoices(menu);
  return menu;
}

namespace {

// A kept choice's values as checkable entries after a separator, the
// current one ticked, each named `prefix` and its kept name.
template <typename T, typename Text, typename Choose>
void AddChoiceGroup(QMenu* menu, std::initializer_list<T> values, const KeptSetting<T>& kept, const char* prefix,
                    std::string_view (*name)(T), Text text, Choose choose) {
  menu->addSeparator();
  auto* group = new QActionGroup(menu);
  for (T value : values) {
    QAction* action = menu->addAction(text(value), [choose, value] { choose(value); });
    action->setObjectName(ActionName(prefix, name(value)));
    action->setCheckable(true);
    action->setChecked(value == kept.Value());
    group->addAction(action);
  }
}

}  // namespace

// The render mode: the sampled one ticked while none was ever chosen, as the
// previews show.
void FormExtras::AddRenderChoices(QMenu* menu) {
  AddChoiceGroup(menu, {RenderMode::kSample, RenderMode::kCrisp, RenderMode::kSmooth, RenderMode::kAuto}, *render_, "render-",
                 &RenderModeName, &RenderChoiceText, [this](RenderMode mode) { ChooseRenderMode(mode); });
}

// Colour emoji: on draws a symbol's colour picture wherever a colour font
// has one.
void FormExtras::AddColorChoice(QMenu* menu) {
  menu->addSeparator();
  QAction* action = menu->addAction(ColorEmojiText());
  action->setObjectName("color-emoji");
  action->setCheckable(true);
  action->setChecked(color_->Value() == ColorChoice::kOn);
  connect(action, &QAction::toggled, this, [this](bool on) {
    color_->Choose(on ? ColorChoice::kOn : ColorChoice::kOff);
    form_.Guarded([this] { form_.UpdatePreview(); });
  });
}

void FormExtras::AddShapeChoices(QMenu* menu) {
  AddChoiceGroup(menu, {BackgroundShape::kSquare, BackgroundShape::kRounded, BackgroundShape::kCircle}, *shape_,
                 "shape-", &BackgroundShapeName, &ShapeChoiceText,
                 [this](BackgroundShape shape) { ChooseShape(shape); });
}

// A font of the user's choice drawn first, or back to the standard ones.
void FormExtras::AddFontChoices(QMenu* menu) {
  menu->addSeparator();
  menu->addAction(ChooseFontText(), [this] { form_.Guarded([this] { ChooseFontFile(); }); })
      ->setObjectName("font-choose");
  QAction* standard =
      menu->addAction(StandardFontText(), [this] { form_.Guarded([this] { ChooseFont(std::nullopt); }); });
  standard->setObjectName("font-standard");
  standard->setEnabled(font_.has_value());
}

void FormExtras::ChooseFontFile() {
  const QString file =
      QFileDialog::getOpenFileName(&form_, FontDialogTitleText(), QString(), FontFileFilterText());
  if (!file.isEmpty()) ChooseFont(FontChoice{QFile::encodeName(file).toStdString(), true, std::nullopt, {}});
}

// A font that cannot be used throws before anything changes: the error box
// says why, and the fonts drawing now go on drawing.
void FormExtras::ChooseFont(const std::optional<FontChoice>& choice) {
  auto source = choice ? std::make_unique<FontSource>(*choice) : std::make_unique<FontSource>();
  auto library = std::make_unique<FontLibrary>(*source);
  fonts_ = std::move(library);  // the old library reads the old source: it goes first
  fontSource_ = std::move(source);
  font_ = choice;
  SaveKeptFont(*config_, font_);
  form_.UpdatePreview();
}

// A font file dropped anywhere on the window chooses it.
bool FormExtras::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &form_) return false;
  auto droppedFile = [](const QMimeData* data) -> QString {
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile()) return {};
    return data->urls().front().toLocalFile();
  };
  if (event->type() == QEvent::DragEnter) {
    auto* enter = static_cast<QDragEnterEvent*>(event);
    if (droppedFile(enter->mimeData()).isEmpty()) return false;
    enter->acceptProposedAction();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QString file = droppedFile(drop->mimeData());
    if (file.isEmpty()) return false;
    drop->acceptProposedAction();
    form_.Guarded([&] { ChooseFont(FontChoice{QFile::encodeName(file).toStdString(), true, std::nullopt, {}}); });
    return true;
  }
  return false;
}

void FormExtras::AddFavouriteAction(QMenu* menu, char32_t character) {
  if (!character) return;
  menu->addSeparator();
  const bool favourite = kept_->IsFavourite(character);
  menu->addAction(FavouriteActionText(favourite), [=, this] {
    kept_->SetFavourite(character, !favourite);
    notice_->Say(FavouriteNoticeText(!favourite, SpokenSymbolName(character)));
  });
}

// The previews show the selected symbol, so only a menu for that symbol
// offers them.
void FormExtras::AddPreviewImageActions(QMenu* menu, char32_t character) {
  const TButtonItem* selected = form_.CategoryButtons1->SelectedButton();
  if (!selected || CharacterOf(*selected) != character) return;
  menu->addSeparator();
  for (TImage* preview : {form_.im48, form_.im32, form_.im16}) {
    menu->addAction(CopySizedImageText(preview->Picture().width()), [=, this] {
      CopyToClipboard(PreviewImageData(preview->Picture(), form_.TransColor), character);
    });
  }
}

// The PNG is named like the file the create button writes for that size.
void FormExtras::DragPreview(TImage* preview) {
  QLabel* label = preview == form_.im48 ? form_.l48 : preview == form_.im32 ? form_.l32 : form_.l16;
  if (!dragFolder_) dragFolder_ = std::make_unique<QTemporaryDir>();
  const QString fileName = QFileInfo(label->text()).completeBaseName() + ".png";
  auto* drag = new QDrag(preview);
  drag->setMimeData(PreviewDragData(preview->Picture(), form_.TransColor, fileName,
                                    dragFolder_->isValid() ? dragFolder_->path() : QString()));
  drag->setPixmap(QPixmap::fromImage(WithTransparency(preview->Picture(), form_.TransColor)));
  drag->exec(Qt::CopyAction);
}

// Writes the set, or the SVG file, of the selected symbol into the save
// folder, each file on its own status line once in place: the same files
// the command writes for the same choices.
void FormExtras::WriteSet(std::optional<IconKit> kit) {
  const std::optional<char32_t> character = ShownCharacter();
  if (!character) return;
  CheckSaveFolder(form_.SavePath, form_.SavePathProblem);
  const std::variant<IconPlan, RequestProblem> plan =
      PlanIcons(RequestOfControls(kit ? std::nullopt : std::optional(FileFormat::kSvg), kit));
  // The window's kept shape is dropped where it cannot apply, so its
  // requests always make a plan.
  IconPlan chosen = std::get<IconPlan>(plan);
  // Named as the command names it under the same locale.
  chosen.kitTraits.names = [japanese = JapaneseNamesWanted()](char32_t c) {
    const std::string name = CharacterAppName(c, japanese);
    return AppNames{name, ShortAppName(name, kShortNameGraphemes)};
  };
  const std::vector<KitFile> files = MakeIconFiles(*fonts_, chosen, *character);
  int written = 0;
  WriteKitFiles(files, form_.SavePath, [this, &written](const std::string& path) {
    form_.M_Status->appendPlainText(StatusLine(path));
    ++written;
  });
  NoteCreated(*character, written);
}

// Not controls of the form: choices of the previews' and the create button's
// context menus, kept in the settings file, which reports on standard error
// a failure to write it; the choice then holds for this run only.
void FormExtras::ChooseRenderMode(RenderMode mode) {
  render_->Choose(mode);
  form_.Guarded([this] { form_.UpdatePreview(); });
}

void FormExtras::ChooseShape(BackgroundShape shape) {
  shape_->Choose(shape);
  form_.Guarded([this] { form_.UpdatePreview(); });
}

}  // namespace tolvane
