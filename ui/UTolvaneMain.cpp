#include "ui/UTolvaneMain.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

#include <sys/stat.h>
#include <exception>
#include <stdexcept>
#include <optional>

#include "export/OutputFolder.h"
#include "export/FileNames.h"
#include "export/IconExport.h"
#include "export/KitWriter.h"
#include "export/SvgWriter.h"
#include "imaging/PreviewComposer.h"
#include "imaging/SymbolRanges.h"
#include "ui/CaptionFontWarmer.h"
#include "ui/ConfigFile.h"
#include "ui/KeptSymbols.h"
#include "ui/ImageConversion.h"
#include "ui/RenderModeSetting.h"
#include "ui/ShapeSetting.h"
#include "ui/TCategoryButtons.h"
#include "ui/TColorBox.h"
#include "ui/TImage.h"
#include "ui/TRadioGroup.h"
#include "ui/WindowMessages.h"

namespace {

// The file system's answer for a path as bytes.
bool IsFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

constexpr int kPaletteFontPixels = 40;
constexpr int kPaletteButtonSide = 54;
constexpr int kDefaultCategory = 47;  // the block of U+23F0

int ScreenDotsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? int(screen->logicalDotsPerInchX()) : kDesignDotsPerInch;
}

// The palette's current character: the caption of its selected button.
std::optional<char16_t> CurrentCharacter(const TCategoryButtons& palette) {
  const TButtonItem* item = palette.SelectedButton();
  if (!item || item->Caption.isEmpty()) return std::nullopt;
  return char16_t(item->Caption.at(0).unicode());
}

// The format the file-type choice stands for: its items are the formats'
// extensions, in the order of the formats' table.
tolvane::FileFormat ChosenFormat(const TRadioGroup& choice) {
  const auto formats = tolvane::FileFormats();
  const int index = choice.ItemIndex();
  return index >= 0 && std::size_t(index) < formats.size() ? formats[std::size_t(index)].format
                                                           : tolvane::FileFormat::kPng;
}

}  // namespace

TForm1::TForm1(QWidget* parent, int dotsPerInch) : QWidget(parent) {
  const int density = dotsPerInch > 0 ? dotsPerInch : ScreenDotsPerInch();
  BuildForm();
  ScaleForm(density);
  Guarded([&] { FormCreate(density); });
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::Guarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const tolvane::Failure& failure) {
    ShowError(tolvane::FailureText(failure));
  } catch (const std::exception& error) {
    ShowError(tolvane::UnexpectedErrorText(error.what()));
  }
}

void TForm1::ShowError(const QString& message) {
  // Also on standard error: where no font can draw the box's text, or no one
  // sees the window, the reason still gets out.
  std::fputs(tolvane::TerminalLine(message.toLocal8Bit().toStdString()).c_str(), stderr);
  QMessageBox box(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok, this);
  box.exec();
}

void TForm1::FormCreate(int dotsPerInch) {
  FixSavePath();
  // Below 96 dots per inch the quotient is 0, and sizes are divided by it.
  MyScale = std::max(1, dotsPerInch / kDesignDotsPerInch);
  TransColor = tolvane::kTransColor;
  RenderChoice = tolvane::LoadRenderMode(*Config);
  ShapeChoice = tolvane::LoadBackgroundShape(*Config);
  BuildSymbolPalette();
  SizePreviews();
  TButtonItem* first = CategoryButtons1->Category(kDefaultCategory)->Items.front().get();
  CategoryButtons1->SetSelectedItem(first);
  CategoryButtons1->ScrollIntoView(first);
  SymbolItemClick();
}

void TForm1::FormDestroy() {}

// The folder is made when missing; a folder that cannot be worked out or made
// is reported by the first export, with the real reason.
void TForm1::FixSavePath() {
  try {
    const tolvane::OutputFolder folder = tolvane::DefaultOutputFolder(tolvane::FolderEnvironment::FromProcess());
    SavePath = folder.path;
    tolvane::CreateOutputFolder(folder);
  } catch (const tolvane::OutputFolderError& error) {
    SavePathProblem = error;
  }
  E_SavePath->setText(QFile::decodeName(SavePath.c_str()));
}

void TForm1::BuildSymbolPalette() {
  CategoryButtons1->setVisible(false);
  QFont font = this->font();  // the window's face
  font.setPixelSize(kPaletteFontPixels * MyScale);
  CategoryButtons1->setFont(font);
  CategoryButtons1->SetButtonSize(kPaletteButtonSide * MyScale, kPaletteButtonSide * MyScale);
  for (const tolvane::SymbolRange& range : tolvane::kSymbolRanges) {
    for (int block = range.firstBlock; block <= range.lastBlock; ++block) {
      const int first = block * 16;
      TButtonCategory* category = CategoryButtons1->AddCategory(QString::asprintf("%04X", first));
      for (int i = 0; i < range.perBlock; ++i) category->AddItem(QString(QChar(char16_t(first + i))));
    }
  }
  CategoryButtons1->setVisible(true);
  new tolvane::CaptionFontWarmer(CategoryButtons1);  // starts after the first paint
}

void TForm1::SizePreviews() {
  TImage* const images[] = {im48, im32, im16};
  for (int i = 0; i < 3; ++i) {
    TImage* image = images[i];
    image->resize(tolvane::kPreviewSizes[std::size_t(i)] * MyScale, tolvane::kPreviewSizes[std::size_t(i)] * MyScale);
    QImage picture(image->width() / MyScale, image->height() / MyScale, QImage::Format_BGR888);
    picture.fill(Qt::white);
    image->SetPicture(picture);
  }
}

void TForm1::UpdatePreview() {
  const std::optional<char16_t> character = CurrentCharacter(*CategoryButtons1);
  if (!character) return;
  tolvane::PreviewOptions options;
  options.character = *character;
  const tolvane::FileFormat format = ChosenFormat(*RG_FileType);
  options.glyphColor = tolvane::ToTColor(cl_fore->Selected());
  options.chosenBackground = tolvane::ToTColor(cl_back->Selected());
  options.transparent = cb_back->isChecked() && tolvane::TraitsOf(format).keepsTransparency;
  options.center = cb_center->isChecked();
  options.bold = cb_bold->isChecked();
  options.render = RenderChoice;
  // A .bmp file has no transparency to cut the shape with: its previews stay square.
  if (tolvane::TraitsOf(format).keepsTransparency) options.shape = ShapeChoice;
  const tolvane::Preview preview = tolvane::ComposePreview(options);

  QLabel* const labels[] = {l48, l32, l16};
  TImage* const images[] = {im48, im32, im16};
  for (int i = 0; i < 3; ++i) {
    labels[i]->setText(QString::fromStdString(tolvane::IconFileName(*character, tolvane::kPreviewSizes[std::size_t(i)], format)));
    labels[i]->adjustSize();
    images[i]->SetPicture(tolvane::ToPreviewImage(preview.images[i], preview.alpha[i]));
  }
}

void TForm1::SymbolItemClick() { UpdatePreview(); }

// Not a control of the form: a choice of the previews' context menu, kept in
// the settings file. A file that cannot be written leaves the choice for this
// run only.
void TForm1::ChooseRenderMode(tolvane::RenderMode mode) {
  RenderChoice = mode;
  // The settings file reports a failure to write it on standard error.
  tolvane::SaveRenderMode(*Config, mode);
  UpdatePreview();
}

// Like the render mode: a choice of the previews' context menu, kept in the
// settings file; a transparent background has no shape.
void TForm1::ChooseShape(tolvane::BackgroundShape shape) {
  ShapeChoice = shape;
  tolvane::SaveBackgroundShape(*Config, shape);
  UpdatePreview();
}

// Keys and presses that move the selection change the character the files are
// named after; redrawing then keeps the previews showing that same character.
void TForm1::SymbolSelectionChanged() { UpdatePreview(); }

void TForm1::cl_foreChange() { UpdatePreview(); }
void TForm1::cl_backChange() { UpdatePreview(); }
void TForm1::cb_backClick() { UpdatePreview(); }
void TForm1::cb_centerClick() { UpdatePreview(); }
void TForm1::cb_boldClick() { UpdatePreview(); }

void TForm1::RG_FileTypeClick() {
  cb_back->setEnabled(tolvane::TraitsOf(ChosenFormat(*RG_FileType)).keepsTransparency);
  UpdatePreview();
}

void TForm1::B_CreateIconClick() {
  const std::optional<char16_t> character = CurrentCharacter(*CategoryButtons1);
  if (!character) return;
  const tolvane::Bitmap24 previews[] = {tolvane::ToBitmap24(im48->Picture()),
                                        tolvane::ToBitmap24(im32->Picture()),
                                        tolvane::ToBitmap24(im16->Picture())};
  const tolvane::AlphaPlane alpha[] = {tolvane::AlphaOf(im48->Picture()), tolvane::AlphaOf(im32->Picture()),
                                       tolvane::AlphaOf(im16->Picture())};
  if (SavePathProblem && !IsFolder(SavePath)) throw *SavePathProblem;
  tolvane::ExportRequest request;
  request.character = *character;
  request.format = ChosenFormat(*RG_FileType);
  request.previews = {&previews[0], &previews[1], &previews[2]};
  request.alpha = {alpha[0], alpha[1], alpha[2]};
  request.folder = SavePath;
  request.transparencyKey = TransColor;
  tolvane::ExportIcons(request, [this](const std::string& path) {
    M_Status->appendPlainText(tolvane::StatusLine(path));
  });
  Kept->NoteUsed(*character);
}

void TForm1::BuildCreateMenu() {
  B_CreateIcon->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(B_CreateIcon, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { CreateMenu()->popup(B_CreateIcon->mapToGlobal(at)); });
}

// More than the three files: the web set, the desktop set, the SVG file; and,
// as in the previews' menu, the render mode and the background's shape, which
// the keyboard reaches here since the previews take no focus. The menu
// deletes itself once closed.
QMenu* TForm1::CreateMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName("CreateMenu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setFont(font());
  const std::pair<QString, std::optional<tolvane::IconKit>> choices[] = {
      {tolvane::WebKitActionText(), tolvane::IconKit::kWeb},
      {tolvane::DesktopKitActionText(), tolvane::IconKit::kDesktop},
      {tolvane::SvgActionText(), std::nullopt},
  };
  for (const auto& [text, kit] : choices)
    menu->addAction(text, [this, kit = kit] { Guarded([&] { WriteSet(kit); }); });
  AddRenderChoices(menu);
  AddShapeChoices(menu);
  return menu;
}

// The controls' choices for files that take them whatever the file type:
// the sets and the SVG file keep a transparent background when asked.
tolvane::PreviewOptions TForm1::LookOfControls() const {
  tolvane::PreviewOptions look;
  look.glyphColor = tolvane::ToTColor(cl_fore->Selected());
  look.chosenBackground = tolvane::ToTColor(cl_back->Selected());
  look.transparent = cb_back->isChecked();
  look.center = cb_center->isChecked();
  look.bold = cb_bold->isChecked();
  look.render = RenderChoice;
  look.shape = ShapeChoice;
  return look;
}

// Writes the set, or the SVG file, of the selected symbol into the save
// folder, each file on its own status line once in place.
void TForm1::WriteSet(std::optional<tolvane::IconKit> kit) {
  const std::optional<char16_t> character = CurrentCharacter(*CategoryButtons1);
  if (!character) return;
  if (SavePathProblem && !IsFolder(SavePath)) throw *SavePathProblem;
  tolvane::PreviewOptions look = LookOfControls();
  look.character = *character;
  std::vector<tolvane::KitFile> files;
  if (kit)
    files = tolvane::MakeIconKit(*kit, look, RenderChoice);
  else
    files.push_back({tolvane::FileStem(*character) + tolvane::FileExtension(tolvane::FileFormat::kSvg),
                     tolvane::EncodeSvgIcon(look)});
  tolvane::WriteKitFiles(files, SavePath,
                         [this](const std::string& path) { M_Status->appendPlainText(tolvane::StatusLine(path)); });
  Kept->NoteUsed(*character);
}

void TForm1::B_OpenPathClick() {
  // Only an existing folder is handed on: for a missing one the desktop's
  // opener would guess at another program.
  if (!IsFolder(SavePath)) return ShowError(tolvane::FolderMissingText(SavePath));
  // The URL carries the folder's bytes as they are, percent-encoded: a name
  // that is not UTF-8 would not survive a round trip through text.
  const QUrl url = QUrl::fromEncoded("file://" + QByteArray::fromStdString(SavePath).toPercentEncoding("/"));
  if (QDesktopServices::openUrl(url)) return;
  ShowError(QStandardPaths::findExecutable("xdg-open").isEmpty() ? tolvane::FolderOpenerMissingText(SavePath)
                                                                 : tolvane::NoFolderProgramText(SavePath));
}
