// Every assigned palette character's SVG icon: well-formed
// XML, and drawn by librsvg at 512 px its ink is the smooth 512 px icon's
// (overlap at least 0.97). librsvg draws the files a sheet at a time, each
// file nested whole in the sheet at its own place, so that a few dozen
// processes do the work of thousands. The largest file's size is printed.
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TestFonts.h"
#include "export/SvgWriter.h"
#include "palette/SymbolRanges.h"
#include "tests/support/PaletteReport.h"
#include "tests/support/SvgRendering.h"

namespace tolvane {
namespace {

using testing::Hex;

constexpr int kSide = 512;
constexpr int kSheetColumns = 8;
constexpr std::size_t kPerSheet = kSheetColumns * kSheetColumns;
constexpr double kLeastOverlap = 0.97;

std::vector<char16_t> AssignedCharacters() {
  std::vector<char16_t> characters;
  ForEachPaletteCharacter([&](char32_t c) {
    if (IsAssignedSymbol(c)) characters.push_back(char16_t(c));
  });
  return characters;
}

bool WellFormed(const std::string& svg) {
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text")) return false;
  }
  return !xml.hasError();
}

// The file placed in the sheet: its root element given a position and size.
std::string Nested(const std::string& svg, int x, int y) {
  const std::string root = "<svg ";
  const std::string place = "<svg x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                            std::to_string(kSide) + "\" height=\"" + std::to_string(kSide) + "\" ";
  return place + svg.substr(root.size());
}

void CheckPalette(bool bold) {
  const std::vector<char16_t> characters = AssignedCharacters();
  ASSERT_EQ(characters.size(), 3689u);
  std::vector<std::string> malformed, apart;
  std::size_t largest = 0;
  char16_t largestCharacter = 0;
  double least = 1;
  for (std::size_t first = 0; first < characters.size(); first += kPerSheet) {
    const std::size_t count = std::min(kPerSheet, characters.size() - first);
    const int width = kSheetColumns * kSide, height = int((count + kSheetColumns - 1) / kSheetColumns) * kSide;
    std::string sheet = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                        "\" height=\"" + std::to_string(height) + "\">";
    std::vector<PreviewOptions> looks;
    for (std::size_t i = 0; i < count; ++i) {
      PreviewOptions look;
      look.character = characters[first + i];
      look.bold = bold;
      look.transparent = true;
      const std::string svg = testing::Text(EncodeSvgIcon(InstalledFonts(), look));
      if (!WellFormed(svg)) malformed.push_back(Hex(look.character));
      if (svg.size() > largest) largest = svg.size(), largestCharacter = look.character;
      sheet += Nested(svg, int(i % kSheetColumns) * kSide, int(i / kSheetColumns) * kSide);
      looks.push_back(look);
    }
    sheet += "</svg>\n";
    std::string error;
    const QImage drawn = testing::RenderWithRsvg(sheet, width, &error);
    ASSERT_FALSE(drawn.isNull()) << "sheet from " << Hex(characters[first]) << ": " << error;
    for (std::size_t i = 0; i < count; ++i) {
      const double overlap =
          testing::InkOverlap(testing::AlphaOf(drawn, int(i % kSheetColumns) * kSide, int(i / kSheetColumns) * kSide, kSide),
                              testing::SmoothCoverage(looks[i], kSide));
      least = std::min(least, overlap);
      if (overlap < kLeastOverlap) apart.push_back(Hex(looks[i].character) + "=" + std::to_string(overlap));
    }
  }
  std::printf("largest SVG: %zu bytes (%s); least overlap %.4f\n", largest, Hex(largestCharacter).c_str(), least);
  EXPECT_TRUE(malformed.empty()) << malformed.size() << " malformed: " << testing::FirstOf(malformed);
  EXPECT_TRUE(apart.empty()) << apart.size() << " below " << kLeastOverlap << ": " << testing::FirstOf(apart);
}

// Bold is checked on a few characters in the fast test: a second whole pass
// would double a two-minute test.
TEST(SvgPalette, IconsMatchTheSmoothOnes) { CheckPalette(false); }

}  // namespace
}  // namespace tolvane
