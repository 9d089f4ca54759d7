// Contact sheets of the whole palette: every character's icon, one
// 16-character palette row per sheet row with its code point on the left. The
// sampled icons at 48 px, regular and bold, centred and uncentred; for every
// render mode the 16 px icons enlarged three times without smoothing and the
// 48 px ones, regular and bold, centred. Also prints which font families draw
// each Unicode block, so a change to the font stack shows block by block.
// And the palette's symbols that have an emoji form in colour at 16, 32 and
// 48 px.
//
//   tolvane_sheet OUTPUT_FOLDER
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "tests/support/TestFonts.h"
#include "imaging/EmojiPresentation.h"
#include "imaging/FontLibrary.h"
#include "imaging/PreviewComposer.h"
#include "palette/SymbolRanges.h"
#include "tests/support/UnicodeBlocks.h"

namespace {

using namespace tolvane;

constexpr int kIcon = 48;  // the cell's picture, whatever the icon's own size
constexpr int kCell = kIcon + 6;
constexpr int kLabelWidth = 64;
constexpr int kRowsPerSheet = 40;
constexpr QRgb kFrame = 0xffb0b0b0;

struct Variant {
  const char* name;
  bool bold;
  bool center;
  RenderMode render = RenderMode::kSample;
  int size = kIcon;  // drawn at this size, enlarged to kIcon
};
constexpr Variant kVariants[] = {
    {"regular-centred", false, true},
    {"regular-uncentred", false, false},
    {"bold-centred", true, true},
    {"bold-uncentred", true, false},
    {"sample-16-regular", false, true, RenderMode::kSample, 16},
    {"sample-16-bold", true, true, RenderMode::kSample, 16},
    {"crisp-16-regular", false, true, RenderMode::kCrisp, 16},
    {"crisp-16-bold", true, true, RenderMode::kCrisp, 16},
    {"crisp-48-regular", false, true, RenderMode::kCrisp},
    {"crisp-48-bold", true, true, RenderMode::kCrisp},
    {"smooth-16-regular", false, true, RenderMode::kSmooth, 16},
    {"smooth-16-bold", true, true, RenderMode::kSmooth, 16},
    {"smooth-48-regular", false, true, RenderMode::kSmooth},
    {"smooth-48-bold", true, true, RenderMode::kSmooth},
};

QImage ToQImage(const Bitmap24& image) {
  QImage result(image.width(), image.height(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const TColor c = image.pixel(x, y);
      result.setPixel(x, y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  return result;
}

// The palette's rows: the first code point of each 16-character block and how
// many of its characters the palette holds.
std::vector<std::pair<char32_t, int>> PaletteRows() {
  std::vector<std::pair<char32_t, int>> rows;
  for (const SymbolRange& range : kSymbolRanges)
    for (int block = range.firstBlock; block <= range.lastBlock; ++block)
      rows.emplace_back(char32_t(block * 16), range.perBlock);
  return rows;
}

void DrawSheet(const std::vector<std::pair<char32_t, int>>& rows, std::size_t first, const Variant& variant,
               const QString& path) {
  const std::size_t count = std::min<std::size_t>(kRowsPerSheet, rows.size() - first);
  QImage sheet(kLabelWidth + 16 * kCell, int(count) * kCell, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  QFont font("DejaVu Sans Mono");
  font.setPixelSize(12);
  painter.setFont(font);
  for (std::size_t r = 0; r < count; ++r) {
    const auto [start, perBlock] = rows[first + r];
    const int top = int(r) * kCell;
    painter.setPen(Qt::black);
    painter.drawText(QRect(4, top, kLabelWidth - 4, kCell), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::asprintf("U+%04X", unsigned(start)));
    for (int i = 0; i < perBlock; ++i) {
      PreviewOptions options;
      options.character = char16_t(start + i);
      options.bold = variant.bold;
      options.center = variant.center;
      options.render = variant.render;
      const int sizes[] = {variant.size};
      const QImage icon = ToQImage(ComposeIcons(InstalledFonts(), options, sizes).front()).scaled(kIcon, kIcon);
      const int left = kLabelWidth + i * kCell;
      painter.setPen(QColor::fromRgb(kFrame));
      painter.drawRect(left + 2, top + 2, kIcon + 1, kIcon + 1);
      painter.drawImage(left + 3, top + 3, icon);
    }
  }
  painter.end();
  sheet.save(path);
}

// The palette's symbols that have an emoji form, in colour, 16 a row, each
// drawn at `size` and shown at 48 px (16 px enlarged without smoothing).
void DrawColourSheet(int size, const QString& path) {
  std::vector<char32_t> emoji;
  for (char32_t c = 0x2100; c <= 0x33FF; ++c)
    if (IsAssignedSymbol(c) && HasEmojiForm(c)) emoji.push_back(c);
  const int rows = int((emoji.size() + 15) / 16);
  QImage sheet(kLabelWidth + 16 * kCell, rows * kCell, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  QFont font("DejaVu Sans Mono");
  font.setPixelSize(12);
  painter.setFont(font);
  for (std::size_t i = 0; i < emoji.size(); ++i) {
    const int top = int(i / 16) * kCell, left = kLabelWidth + int(i % 16) * kCell;
    if (i % 16 == 0) {
      painter.setPen(Qt::black);
      painter.drawText(QRect(4, top, kLabelWidth - 4, kCell), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::asprintf("U+%04X", unsigned(emoji[i])));
    }
    PreviewOptions options;
    options.character = emoji[i];
    options.color = ColorChoice::kOn;
    const int sizes[] = {size};
    const QImage icon = ToQImage(ComposeIcons(InstalledFonts(), options, sizes).front()).scaled(kIcon, kIcon);
    painter.setPen(QColor::fromRgb(kFrame));
    painter.drawRect(left + 2, top + 2, kIcon + 1, kIcon + 1);
    painter.drawImage(left + 3, top + 3, icon);
  }
  painter.end();
  sheet.save(path);
}

std::string FamilyOf(const ResolvedGlyph& glyph) {
  switch (glyph.source) {
    case GlyphSource::kBlank: return "(blank)";
    case GlyphSource::kMissing: return "(missing box)";
    default: return glyph.face->family_name ? glyph.face->family_name : "?";
  }
}

// Families per block, regular and bold, and characters whose bold comes from
// another family than their regular glyph.
void ReportFamilies(FILE* out) {
  FontLibrary& fonts = InstalledFonts();
  int switches = 0, totalRegular = 0, totalBold = 0;
  for (const UnicodeBlock& block : kUnicodeBlocks) {
    std::map<std::string, int> regular, bold;
    for (char32_t c = block.first; c <= block.last; ++c) {
      if (!IsAssignedSymbol(c)) continue;
      const std::string r = FamilyOf(fonts.resolve(c, false));
      const std::string b = FamilyOf(fonts.resolve(c, true));
      ++regular[r];
      ++bold[b];
      switches += r != b;
    }
    auto list = [](const std::map<std::string, int>& families) {
      std::string text;
      for (const auto& [name, n] : families) text += (text.empty() ? "" : ", ") + name + " " + std::to_string(n);
      return text;
    };
    // Blank characters and the missing-glyph box are not a family's design.
    auto designs = [](const std::map<std::string, int>& families) {
      return int(families.size() - families.count("(blank)") - families.count("(missing box)"));
    };
    totalRegular += designs(regular);
    totalBold += designs(bold);
    std::fprintf(out, "%-40s regular %d: %s\n%-40s bold    %d: %s\n", std::string(block.name).c_str(),
                 designs(regular), list(regular).c_str(), "", designs(bold), list(bold).c_str());
  }
  std::fprintf(out, "\nfamilies per block, summed over %zu blocks: regular %d, bold %d\n", kUnicodeBlocks.size(),
               totalRegular, totalBold);
  std::fprintf(out, "characters whose bold comes from another family: %d\n", switches);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  RegisterFaceAlias(FcConfigGetCurrent());
  QGuiApplication application(argc, argv);
  const QString folder = QFile::decodeName(argv[1]);
  QDir().mkpath(folder);

  const auto rows = PaletteRows();
  for (const Variant& variant : kVariants)
    for (std::size_t first = 0, page = 1; first < rows.size(); first += kRowsPerSheet, ++page)
      DrawSheet(rows, first, variant, folder + QString::asprintf("/%s-%zu.png", variant.name, page));

  for (int size : {16, 32, 48}) DrawColourSheet(size, folder + QString::asprintf("/colour-emoji-%d.png", size));

  const QString reportPath = folder + "/families.txt";
  FILE* report = std::fopen(QFile::encodeName(reportPath).constData(), "w");
  if (!report) {
    std::perror("families.txt");
    return 1;
  }
  ReportFamilies(report);
  std::fclose(report);
  ReportFamilies(stdout);
  std::printf("sheets in %s\n", argv[1]);
  return 0;
}
