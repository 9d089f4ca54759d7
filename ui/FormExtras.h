#pragma once
#include <QObject>

#include <memory>
#include <optional>

#include "export/IconKit.h"
#include "export/IconRequest.h"
#include "imaging/BackgroundShape.h"
#include "imaging/FontSource.h"
#include "imaging/RenderMode.h"
#include "ui/KeptSetting.h"

class QMenu;
class QMimeData;
class QTemporaryDir;
class TForm1;
class TImage;

namespace tolvane {

class ConfigFile;
class FontLibrary;
class FontSource;
class KeptSymbols;
class SymbolSearchBox;
class SpokenNotice;

// What the window offers beyond its form, without changing the form: finding
// a symbol (go-to by typing, the search box), copying and dragging it, its
// details, favourites and recent symbols, the render mode and background
// shape and the font of the user's choice kept in the settings file (a font
// file dropped on the window chooses it), and the icon sets and SVG file in
// the create button's context menu. It also holds the fonts the window draws
// with and turns the controls into the icon request both front ends share.
class FormExtras : public QObject {
  Q_OBJECT
 public:
  explicit FormExtras(TForm1& form);
  ~FormExtras() override;

  // The fonts the previews and files are drawn with, on the window's thread.
  FontLibrary& Fonts() { return *fonts_; }

  // The controls' choices and the kept ones as a request for files of
  // `format`, or for a set when `kit` is given.
  IconRequest RequestOfControls(std::optional<FileFormat> format, std::optional<IconKit> kit = std::nullopt) const;

  // Notes that `files` files were made of `character`, for the recent
  // symbols, and says so to screen readers without moving the focus.
  void NoteCreated(char32_t character, int files);

  // The character the previews show and the create button writes: the
  // palette's selected one, or one outside the palette chosen in the search
  // box while the palette has no selection.
  std::optional<char32_t> ShownCharacter() const;

 private:
  void BindShortcuts();
  void BindMenus();
  QMenu* NewMenu(const char* name);
  QMenu* SymbolMenu(char32_t character, TImage* preview);
  QMenu* CreateMenu();
  void AddRenderChoices(QMenu* menu);
  void AddShapeChoices(QMenu* menu);
  void AddColorChoice(QMenu* menu);
  void AddFavouriteAction(QMenu* menu, char32_t character);
  void AddPreviewImageActions(QMenu* menu, char32_t character);
  void CopyToClipboard(QMimeData* data, char32_t character);
  void OpenContextMenuOfFocus();
  void ShowSymbolDetails(char32_t character);
  void DragPreview(TImage* preview);
  void WriteSet(std::optional<IconKit> kit);
  void ChooseRenderMode(RenderMode mode);
  void ChooseShape(BackgroundShape shape);
  void AddFontChoices(QMenu* menu);
  void ChooseFontFile();
  void ChooseFont(const std::optional<FontChoice>& choice);
  bool eventFilter(QObject* watched, QEvent* event) override;
  std::vector<char32_t> FoundBeyondPalette(const std::string& query);
  bool IsDrawn(char32_t character);
  void ShowCharacter(char32_t character);

  TForm1& form_;
  std::unique_ptr<ConfigFile> config_;  // favourites, recent symbols, kept choices
  std::unique_ptr<KeptSymbols> kept_;
  std::unique_ptr<KeptSetting<RenderMode>> render_;
  std::unique_ptr<KeptSetting<ColorChoice>> color_;
  std::unique_ptr<KeptSetting<BackgroundShape>> shape_;
  std::optional<FontChoice> font_;  // drawn first, kept in the settings file
  std::unique_ptr<FontSource> fontSource_;
  std::unique_ptr<FontLibrary> fonts_;
  SymbolSearchBox* search_ = nullptr;
  SpokenNotice* notice_ = nullptr;  // what screen readers are told of a create or a favourite
  std::optional<char32_t> beyondPalette_;  // shown while the palette has no selection
  std::unique_ptr<QTemporaryDir> dragFolder_;  // PNG files of dragged previews
};

}  // namespace tolvane
