// The window's controls: kinds, places, sizes, texts and settings, the tab
// order and the handler bound to each control event.
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "export/FileFormat.h"
#include "imaging/FontStack.h"
#include "ui/FormExtras.h"
#include "ui/PanelAccessible.h"
#include "ui/TCategoryButtons.h"
#include "ui/TColorBox.h"
#include "ui/TImage.h"
#include "ui/TRadioGroup.h"
#include "ui/UTolvaneMain.h"

namespace {

constexpr int kClientWidth = 784;
constexpr int kClientHeight = 528;
constexpr int kPaletteWidth = 292;
constexpr int kWindowFontPixels = 16;
constexpr int kNoticeFontPixels = 12;

template <typename Widget>
Widget* Make(QWidget* parent, const char* name, QRect place) {
  auto* widget = new Widget(parent);
  widget->setObjectName(name);
  widget->setGeometry(place);
  return widget;
}

// Labels size themselves to their text from the given top-left corner.
QLabel* MakeLabel(QWidget* parent, const char* name, QPoint at, const QString& text) {
  auto* label = Make<QLabel>(parent, name, QRect(at, QSize(0, 0)));
  label->setText(text);
  label->adjustSize();
  return label;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, QRect place, const QString& text) {
  auto* box = Make<QCheckBox>(parent, name, place);
  box->setText(text);
  return box;
}

QFont WindowFont(int pixels) {
  QFont font(tolvane::kWindowFaceName);
  font.setPixelSize(pixels);
  return font;
}

// An application style sheet stops a parent's font from reaching its
// children, so the window's font is given to every control by name. The
// controls' own inner widgets (list views, viewports) follow their control.
void SetFontOfEveryControl(QWidget& form, const QFont& font, const QList<QWidget*>& ownFonts) {
  for (QWidget* control : form.findChildren<QWidget*>()) {
    const bool own = std::any_of(ownFonts.begin(), ownFonts.end(),
                                 [&](QWidget* w) { return w == control || w->isAncestorOf(control); });
    if (!own) control->setFont(font);
  }
}

// Every control takes the window's font but the two notices, which have a
// smaller one of their own, and the palette, whose font the palette build sets.
void SetFonts(QWidget& form, double factor, QWidget* palette, std::initializer_list<QLabel*> notices, QWidget* panel) {
  form.setFont(WindowFont(qRound(kWindowFontPixels * factor)));
  QList<QWidget*> ownFonts = {palette};
  for (QLabel* notice : notices) ownFonts << notice;
  SetFontOfEveryControl(form, form.font(), ownFonts);
  for (QLabel* notice : notices) notice->setFont(WindowFont(qRound(kNoticeFontPixels * factor)));
  for (QLabel* label : panel->findChildren<QLabel*>()) label->adjustSize();  // labels size to their text
}

// Screen readers name each field by the label beside it; the colour boxes
// and the path field also report the label as the one that labels them.
void NameByLabels(std::initializer_list<std::pair<QLabel*, QWidget*>> named) {
  for (const auto& [label, field] : named) {
    label->setBuddy(field);
    field->setAccessibleName(label->text());
  }
}

void SetTabOrder(QWidget& form, std::initializer_list<QWidget*> order) {
  for (auto it = order.begin(); it + 1 < order.end(); ++it) form.setTabOrder(*it, *(it + 1));
}

QRect Scaled(const QRect& rect, double factor) {
  return {qRound(rect.x() * factor), qRound(rect.y() * factor), qRound(rect.width() * factor),
          qRound(rect.height() * factor)};
}

}  // namespace

void TForm1::BuildForm() {
  tolvane::InstallPanelAccessibility();
  setWindowTitle("TolvaneVodadav");
  resize(kClientWidth, kClientHeight);

  CategoryButtons1 = new TCategoryButtons(this);
  CategoryButtons1->setObjectName("CategoryButtons1");
  CategoryButtons1->setFixedWidth(kPaletteWidth);
  CategoryButtons1->SetButtonSize(50, 50);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

  auto* regions = new QHBoxLayout(this);
  regions->setContentsMargins(0, 0, 0, 0);
  regions->setSpacing(0);
  regions->addWidget(CategoryButtons1);
  regions->addWidget(Panel1, 1);

  QWidget* p = Panel1;
  Label1 = MakeLabel(p, "Label1", {24, 19}, "前景色");
  cl_fore = Make<TColorBox>(p, "cl_fore", {145, 16, 145, 22});
  Label2 = MakeLabel(p, "Label2", {24, 47}, "背景色");
  cl_back = Make<TColorBox>(p, "cl_back", {145, 44, 145, 22});
  cl_back->SetSelected(Qt::white);
  cb_back = MakeCheckBox(p, "cb_back", {296, 46, 97, 17}, "透明");
  cb_center = MakeCheckBox(p, "cb_center", {24, 72, 145, 17}, "中央に配置する");
  cb_center->setChecked(true);
  cb_bold = MakeCheckBox(p, "cb_bold", {24, 93, 417, 17},
                         "太字(太字の存在しない文字は四角形で表示されます)");
  cb_bold->setToolTip("太字のない文字は、四角形で表示されますす");
  Label3 = MakeLabel(p, "Label3", {24, 120}, "保存先フォルダ：");
  E_SavePath = Make<QLineEdit>(p, "E_SavePath", {24, 142, 369, 24});
  E_SavePath->setText("E_SavePath");
  E_SavePath->setReadOnly(true);
  B_OpenPath = Make<QPushButton>(p, "B_OpenPath", {399, 142, 43, 25});
  B_OpenPath->setText("･･･");
  B_OpenPath->setToolTip("保存先フォルダを開く");
  B_OpenPath->setAutoDefault(true);  // Enter presses the focused button, as Space does

  im48 = Make<TImage>(p, "im48", {121, 172, 48, 48});
  im32 = Make<TImage>(p, "im32", {242, 172, 32, 32});
  im16 = Make<TImage>(p, "im16", {354, 172, 16, 16});
  Label10 = MakeLabel(p, "Label10", {16, 224}, "サイズ");
  Label4 = MakeLabel(p, "Label4", {121, 224}, "48×48");
  Label5 = MakeLabel(p, "Label5", {242, 224}, "32×32");
  Label6 = MakeLabel(p, "Label6", {354, 224}, "16×16");
  Label11 = MakeLabel(p, "Label11", {16, 246}, "ファイル名");
  l48 = MakeLabel(p, "l48", {121, 246}, "l48");
  l32 = MakeLabel(p, "l32", {242, 246}, "l16");
  l16 = MakeLabel(p, "l16", {354, 246}, "l16");

  RG_FileType = Make<TRadioGroup>(p, "RG_FileType", {16, 281, 337, 53});
  RG_FileType->setTitle("ファイル形式");
  QStringList extensions;
  for (const tolvane::FileFormatTraits& format : tolvane::FileFormats())
    extensions << QString::fromUtf8(format.extension.data(), qsizetype(format.extension.size()));
  RG_FileType->SetItems(extensions);
  RG_FileType->SetColumns(3);
  RG_FileType->SetItemIndex(2);
  B_CreateIcon = Make<QPushButton>(p, "B_CreateIcon", {16, 340, 337, 25});
  B_CreateIcon->setText("アイコン画像作成");
  B_CreateIcon->setAutoDefault(true);

  Label7 = MakeLabel(p, "Label7", {16, 371}, "Windowsは.icoファイルのキャッシュが強いためファイルを更新しても、");
  Label9 = MakeLabel(p, "Label9", {16, 390}, "OSを再起動しないとエクスプローラーからの表示が更新されません。");
  Label8 = MakeLabel(p, "Label8", {16, 418}, "ステータス：");
  M_Status = Make<QPlainTextEdit>(p, "M_Status", {16, 440, 425, 73});
  M_Status->setReadOnly(true);
  M_Status->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  M_Status->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  Extras = std::make_unique<tolvane::FormExtras>(*this);
  SetFonts(*this, 1.0, CategoryButtons1, {Label7, Label9}, Panel1);
  NameByLabels({{Label1, cl_fore}, {Label2, cl_back}, {Label3, E_SavePath}, {Label4, im48}, {Label5, im32},
                {Label6, im16}, {Label8, M_Status}});
  SetTabOrder(*this, {CategoryButtons1, B_OpenPath, RG_FileType, cl_fore, cl_back, cb_back, E_SavePath, B_CreateIcon,
                      cb_center, M_Status, cb_bold});
  // Read-only text still takes the focus, so its text can be selected.
  E_SavePath->setFocusPolicy(Qt::StrongFocus);
  M_Status->setTabChangesFocus(true);
  BindHandlers();
}

// The form is designed at 96 dots per inch; at a higher density its places,
// sizes and fonts grow by the density's ratio, so the window looks the same
// only larger. Below 96 it keeps its designed size: the previews never
// shrink, and a smaller form would put them over their labels.
void TForm1::ScaleForm(int dotsPerInch) {
  const double factor = std::max(1.0, dotsPerInch / double(kDesignDotsPerInch));
  if (factor == 1.0) return;
  SetFonts(*this, factor, CategoryButtons1, {Label7, Label9}, Panel1);
  CategoryButtons1->setFixedWidth(qRound(kPaletteWidth * factor));
  for (QWidget* control : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    control->setGeometry(Scaled(control->geometry(), factor));
    if (auto* label = qobject_cast<QLabel*>(control)) label->adjustSize();  // labels size to their text
  }
  resize(Scaled(QRect(QPoint(), size()), factor).size());
}

void TForm1::BindHandlers() {
  auto bind = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
    connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  bind(CategoryButtons1, &TCategoryButtons::ItemClicked, &TForm1::SymbolItemClick);
  // Keys and presses that move the selection change the character the files
  // are named after; redrawing then keeps the previews showing that same one.
  bind(CategoryButtons1, &TCategoryButtons::SelectedItemChanged, &TForm1::UpdatePreview);
  bind(cl_fore, &TColorBox::OnChange, &TForm1::cl_foreChange);
  bind(cl_back, &TColorBox::OnChange, &TForm1::cl_backChange);
  bind(cb_back, &QCheckBox::clicked, &TForm1::cb_backClick);
  bind(cb_center, &QCheckBox::clicked, &TForm1::cb_centerClick);
  bind(cb_bold, &QCheckBox::clicked, &TForm1::cb_boldClick);
  bind(RG_FileType, &TRadioGroup::OnClick, &TForm1::RG_FileTypeClick);
  bind(B_CreateIcon, &QPushButton::clicked, &TForm1::B_CreateIconClick);
  bind(B_OpenPath, &QPushButton::clicked, &TForm1::B_OpenPathClick);
}
