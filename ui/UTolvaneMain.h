#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "export/OutputFolder.h"
#include "imaging/Color.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TCategoryButtons;
class TColorBox;
class TImage;
class TRadioGroup;
namespace tolvane {
class FormExtras;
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
  // The features beyond the form reach its controls as they stand.
  friend class tolvane::FormExtras;

  // The controls with their places, texts and bindings (UTolvaneMainForm.cpp).
  void BuildForm();
  void ScaleForm(int dotsPerInch);
  void BindHandlers();

  void FormCreate(int dotsPerInch);
  void FormDestroy();
  void BuildSymbolPalette();
  void UpdatePreview();

  void SymbolItemClick();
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
  std::unique_ptr<tolvane::FormExtras> Extras;  // what the window offers beyond the form
  int MyScale = 1;
  tolvane::TColor TransColor = 0;
  std::string SavePath;  // bytes, as the file system names it
  std::optional<tolvane::OutputFolderError> SavePathProblem;  // why the folder could not be fixed or made, for the first export
};
