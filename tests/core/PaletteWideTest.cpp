// Properties that must hold for every assigned palette character, checked over
// all of them, regular and bold.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GlyphReference.h"
#include "export/FileNames.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphRasteriser.h"
#include "imaging/PreviewComposer.h"
#include "imaging/SymbolRanges.h"

namespace tolvane {
namespace {

using testing::DrawnShare;
using testing::IsWhole;

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;

bool AllBackground(const Bitmap24& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kWhite) return false;
  return true;
}

std::string Hex(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
  return text;
}

std::string FirstOf(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < 40; ++i) text += items[i] + " ";
  return text;
}

class EveryCharacter : public ::testing::TestWithParam<bool> {};

// Ink lost off the canvas shows as drawn coverage short of the glyph's own; a
// glyph larger than the canvas must come out scaled to fit, whole. No preview
// of a character with ink may be blank, centred or not.
TEST_P(EveryCharacter, IsDrawnWholeAndNoIconIsBlank) {
  const bool bold = GetParam();
  const int height = GlyphPixelHeight(kCanvasSide, bold);
  std::vector<std::string> cut, blank;
  int checked = 0;
  ForEachPaletteCharacter([&](char32_t c) {
    if (!IsAssignedSymbol(c)) return;
    const ResolvedGlyph& glyph = FontLibrary::instance().resolve(c, bold);
    if (glyph.source == GlyphSource::kBlank) return;
    ++checked;
    Bitmap24 canvas(kCanvasSide, kCanvasSide);
    GlyphBounds ink;
    RenderGlyph(canvas, char16_t(c), ink, kBlack, kWhite, bold);
    const double drawn = DrawnShare(canvas, glyph, height);
    if (!IsWhole(drawn)) cut.push_back(Hex(c) + "(" + std::to_string(int(100 * (1 - drawn))) + "% lost)");

    for (bool center : {false, true}) {
      const auto images = ScaleCanvas(canvas, ink, kWhite, center, kIconSizes);
      for (const Bitmap24& image : images)
        if (AllBackground(image))
          blank.push_back(Hex(c) + (center ? "c" : "u") + std::to_string(image.width()));
    }
  });
  EXPECT_GT(checked, 3600);
  EXPECT_TRUE(cut.empty()) << cut.size() << " characters lose ink: " << FirstOf(cut);
  EXPECT_TRUE(blank.empty()) << blank.size() << " blank icons (c centred, u uncentred): " << FirstOf(blank);
}

INSTANTIATE_TEST_SUITE_P(Weights, EveryCharacter, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bold" : "Regular"; });

TEST(FontStack, BoldComesFromTheFamilyOfTheRegularGlyph) {
  std::vector<std::string> switched;
  ForEachPaletteCharacter([&](char32_t c) {
    const ResolvedGlyph& regular = FontLibrary::instance().resolve(c, false);
    const ResolvedGlyph& bold = FontLibrary::instance().resolve(c, true);
    if (regular.family != bold.family || regular.source != bold.source)
      switched.push_back(Hex(c) + " " + std::string(regular.family) + "->" + std::string(bold.family));
  });
  EXPECT_TRUE(switched.empty()) << switched.size() << ": " << FirstOf(switched);
}

}  // namespace
}  // namespace tolvane
