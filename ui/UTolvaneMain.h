#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "export/OutputFolder.h"
#include "imaging/Color.h"
#include "export/IconKit.h"
#include "imaging/RenderMode.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QTemporaryDir;
class QPlainTextEdit;
class QPushButton;
class TCategoryButtons;
class TColorBox;
class TImage;
class TRadioGroup;
namespace tolvane {
class ConfigFile;
class KeptSymbols;
class SymbolSearchBox;
}

// The screen density the form's positions and sizes are given for.
inline constexpr int kDesignDotsPerInch = 96;

// The one window: the symbol palette on the left, the options, previews,
// output folder, create button and status log on the right. Every option lives
// in its control and is read afresh by each refresh and each export.
class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // `dotsPerInch` 0 asks the primary screen; tests pass a density of their own.
  // The form is laid out for 96 dots per inch and scaled to the density.
  explicit TForm1(QWidget* parent = nullptr, int dotsPerInch = 0);
  ~TForm1() override;

  int Scale() const { return MyScale; }

 private:
  // The controls with their places, texts and bindings (UTolvaneMainForm.cpp).
  void BuildForm();
  void ScaleForm(int dotsPerInch);
  void SetFonts(double factor);
  void NameByLabels();
  // Finding, copying and dragging a symbol (UTolvaneMainSymbolTools.cpp).
  void BuildSymbolTools();
  QMenu* SymbolMenu(char32_t character, TImage* preview);
  void AddRenderChoices(QMenu* menu);
  void AddShapeChoices(QMenu* menu);
  // Writing the icon sets and the SVG file, offered in the create button's context menu.
  void BuildCreateMenu();
  QMenu* CreateMenu();
  tolvane::PreviewOptions LookOfControls() const;
  void WriteSet(std::optional<tolvane::IconKit> kit);
  void AddFavouriteAction(QMenu* menu, char32_t character);
  void AddPreviewImageActions(QMenu* menu, char32_t character);
  void CopyToClipboard(class QMimeData* data, char32_t character);
  void OpenContextMenuOfFocus();
  void ShowSymbolDetails(char32_t character);
  void DragPreview(TImage* preview);
  void BindHandlers();
  void SetTabOrder();

  void FormCreate(int dotsPerInch);
  void FormDestroy();
  void BuildSymbolPalette();
  void SizePreviews();
  void UpdatePreview();

  void ChooseRenderMode(tolvane::RenderMode mode);
  void ChooseShape(tolvane::BackgroundShape shape);
  void SymbolItemClick();
  void SymbolSelectionChanged();
  void cl_foreChange();
  void cl_backChange();
  void cb_backClick();
  void cb_centerClick();
  void cb_boldClick();
  void RG_FileTypeClick();
  void B_CreateIconClick();
  void B_OpenPathClick();

  // Runs a handler; an error it raises is shown in an error box and the rest
  // of that handler is skipped, while what it did before stays.
  void Guarded(const std::function<void()>& body);
  void ShowError(const QString& message);
  void FixSavePath();

  TCategoryButtons* CategoryButtons1 = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  TColorBox* cl_fore = nullptr;
  QLabel* Label2 = nullptr;
  TColorBox* cl_back = nullptr;
  QCheckBox* cb_back = nullptr;
  QCheckBox* cb_center = nullptr;
  QCheckBox* cb_bold = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* E_SavePath = nullptr;
  QPushButton* B_OpenPath = nullptr;
  TImage* im48 = nullptr;
  TImage* im32 = nullptr;
  TImage* im16 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* l48 = nullptr;
  QLabel* l32 = nullptr;
  QLabel* l16 = nullptr;
  TRadioGroup* RG_FileType = nullptr;
  QPushButton* B_CreateIcon = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label8 = nullptr;
  QPlainTextEdit* M_Status = nullptr;
  tolvane::SymbolSearchBox* SymbolSearch = nullptr;
  std::unique_ptr<QTemporaryDir> DragFolder;  // PNG files of dragged previews
  std::unique_ptr<tolvane::ConfigFile> Config;  // favourites and recent symbols
  std::unique_ptr<tolvane::KeptSymbols> Kept;

  tolvane::RenderMode RenderChoice = tolvane::kDefaultRenderMode;  // from the settings file, not a control
  tolvane::BackgroundShape ShapeChoice = tolvane::BackgroundShape::kSquare;  // likewise
  int MyScale = 1;
  tolvane::TColor TransColor = 0;
  std::string SavePath;  // bytes, as the file system names it
  std::optional<tolvane::OutputFolderError> SavePathProblem;  // why the folder could not be fixed or made, for the first export
};
