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
#include <exception>
#include <optional>
#include <variant>

#include "export/FileNames.h"
#include "export/IconExport.h"
#include "export/IconRequest.h"
#include "export/OutputFolder.h"
#include "imaging/PreviewComposer.h"
#include "palette/SymbolRanges.h"
#include "ui/CaptionFontWarmer.h"
#include "ui/FormExtras.h"
#include "ui/FormReading.h"
#include "ui/ImageConversion.h"
#include "ui/TCategoryButtons.h"
#include "ui/TColorBox.h"
#include "ui/TImage.h"
#include "ui/TRadioGroup.h"
#include "ui/WindowMessages.h"

namespace {

constexpr int kPaletteFontPixels = 40;
constexpr int kPaletteButtonSide = 54;
constexpr int kDefaultCategory = 47;  // the block of U+23F0

int ScreenDotsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? int(screen->logicalDotsPerInchX()) : kDesignDotsPerInch;
}

void ShowErrorBox(QWidget& window, const QString& message) {
  // Also on standard error: where no font can draw the box's text, or no one
  // sees the window, the reason still gets out.
  std::fputs(tolvane::TerminalLine(message.toLocal8Bit().toStdString()).c_str(), stderr);
  QMessageBox box(QMessageBox::Critical, window.windowTitle(), message, QMessageBox::Ok, &window);
  box.exec();
}

// The output folder, made when missing; a folder that cannot be worked out
// or made is reported by the first export, with the real reason.
std::string FixedSavePath(std::optional<tolvane::OutputFolderError>& problem) {
  std::string path;
  try {
    const tolvane::OutputFolder folder = tolvane::DefaultOutputFolder(tolvane::FolderEnvironment::FromProcess());
    path = folder.path;
    tolvane::CreateOutputFolder(folder);
  } catch (const tolvane::OutputFolderError& error) {
    problem = error;
  }
  return path;
}

// The three previews as blank pictures of their sizes, scaled on screen.
void SizePreviews(std::initializer_list<TImage*> images, int scale) {
  std::size_t i = 0;
  for (TImage* image : images) {
    const int side = tolvane::kPreviewSizes[i++];
    image->resize(side * scale, side * scale);
    QImage picture(side, side, QImage::Format_BGR888);
    picture.fill(Qt::white);
    image->SetPicture(picture);
  }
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
    ShowErrorBox(*this, tolvane::FailureText(failure));
  } catch (const std::exception& error) {
    ShowErrorBox(*this, tolvane::UnexpectedErrorText(error.what()));
  }
}

void TForm1::FormCreate(int dotsPerInch) {
  SavePath = FixedSavePath(SavePathProblem);
  E_SavePath->setText(QFile::decodeName(SavePath.c_str()));
  // Below 96 dots per inch the quotient is 0, and sizes are divided by it.
  MyScale = std::max(1, dotsPerInch / kDesignDotsPerInch);
  TransColor = tolvane::kTransColor;
  BuildSymbolPalette();
  SizePreviews({im48, im32, im16}, MyScale);
  TButtonItem* first = CategoryButtons1->Category(kDefaultCategory)->Items.front().get();
  CategoryButtons1->SetSelectedItem(first);
  CategoryButtons1->ScrollIntoView(first);
  SymbolItemClick();
}

void TForm1::FormDestroy() {}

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

void TForm1::UpdatePreview() {
  const std::optional<char32_t> character = Extras->ShownCharacter();
  if (!character) return;
  const tolvane::FileFormat format = tolvane::ChosenFormat(*RG_FileType);
  // The kept shape is dropped where the format cannot carry it: a .bmp
  // file's previews stay square. So the window's request always makes a plan.
  tolvane::PreviewOptions options = std::get<tolvane::IconPlan>(tolvane::PlanIcons(Extras->RequestOfControls(format))).look;
  options.character = *character;
  const tolvane::Preview preview = tolvane::ComposePreview(Extras->Fonts(), options);

  QLabel* const labels[] = {l48, l32, l16};
  TImage* const images[] = {im48, im32, im16};
  for (int i = 0; i < 3; ++i) {
    labels[i]->setText(QString::fromStdString(tolvane::IconFileName(*character, tolvane::kPreviewSizes[std::size_t(i)], format)));
    labels[i]->adjustSize();
    images[i]->SetPicture(tolvane::ToPreviewImage(preview.images[i], preview.alpha[i]));
  }
}

void TForm1::SymbolItemClick() { UpdatePreview(); }

void TForm1::cl_foreChange() { UpdatePreview(); }
void TForm1::cl_backChange() { UpdatePreview(); }
void TForm1::cb_backClick() { UpdatePreview(); }
void TForm1::cb_centerClick() { UpdatePreview(); }
void TForm1::cb_boldClick() { UpdatePreview(); }

void TForm1::RG_FileTypeClick() {
  cb_back->setEnabled(tolvane::TraitsOf(tolvane::ChosenFormat(*RG_FileType)).keepsTransparency);
  UpdatePreview();
}

void TForm1::B_CreateIconClick() {
  const std::optional<char32_t> character = Extras->ShownCharacter();
  if (!character) return;
  const tolvane::Bitmap24 previews[] = {tolvane::ToBitmap24(im48->Picture()),
                                        tolvane::ToBitmap24(im32->Picture()),
                                        tolvane::ToBitmap24(im16->Picture())};
  const tolvane::AlphaPlane alpha[] = {tolvane::AlphaOf(im48->Picture()), tolvane::AlphaOf(im32->Picture()),
                                       tolvane::AlphaOf(im16->Picture())};
  tolvane::CheckSaveFolder(SavePath, SavePathProblem);
  tolvane::ExportRequest request;
  request.character = *character;
  request.format = tolvane::ChosenFormat(*RG_FileType);
  request.previews = {&previews[0], &previews[1], &previews[2]};
  request.alpha = {alpha[0], alpha[1], alpha[2]};
  request.folder = SavePath;
  request.transparencyKey = TransColor;
  int written = 0;
  tolvane::ExportIcons(request, [this, &written](const std::string& path) {
    M_Status->appendPlainText(tolvane::StatusLine(path));
    ++written;
  });
  Extras->NoteCreated(*character, written);
}

void TForm1::B_OpenPathClick() {
  // Only an existing folder is handed on: for a missing one the desktop's
  // opener would guess at another program.
  if (!tolvane::IsFolder(SavePath)) return ShowErrorBox(*this, tolvane::FolderMissingText(SavePath));
  // The URL carries the folder's bytes as they are, percent-encoded: a name
  // that is not UTF-8 would not survive a round trip through text.
  const QUrl url = QUrl::fromEncoded("file://" + QByteArray::fromStdString(SavePath).toPercentEncoding("/"));
  if (QDesktopServices::openUrl(url)) return;
  ShowErrorBox(*this, QStandardPaths::findExecutable("xdg-open").isEmpty() ? tolvane::FolderOpenerMissingText(SavePath)
                                                                 : tolvane::NoFolderProgramText(SavePath));
}
