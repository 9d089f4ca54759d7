// Properties that must hold for every assigned palette character, checked over
// all of them, regular and bold.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TestFonts.h"
#include "GlyphReference.h"
#include "export/FileNames.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphRasteriser.h"
#include "imaging/PreviewComposer.h"
#include "palette/SymbolRanges.h"
#include "tests/support/PaletteReport.h"
#include "tests/support/ReferenceRendering.h"

namespace tolvane {
namespace {

using testing::DrawnShare;
using testing::IsWhole;

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;

bool AllBackground(const Bitmap24& image, TColor background = kWhite) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) return false;
  return true;
}

using testing::FirstOf;
using testing::Hex;

class EveryCharacter : public ::testing::TestWithParam<bool> {};

// Ink lost off the canvas shows as drawn coverage short of the glyph's own; a
// glyph larger than the canvas must come out scaled to fit, whole. No preview
// of a character with ink may be blank, centred or not. The previews the
// program makes without painting a canvas must be those of the painted one.
TEST_P(EveryCharacter, IsDrawnWholeAndNoIconIsBlank) {
  const bool bold = GetParam();
  const int height = GlyphPixelHeight(kCanvasSide, bold);
  std::vector<std::string> cut, blank, differ;
  int checked = 0;
  ForEachPaletteCharacter([&](char32_t c) {
    if (!IsAssignedSymbol(c)) return;
    const ResolvedGlyph& glyph = InstalledFonts().resolve(c, bold);
    if (glyph.source == GlyphSource::kBlank) return;
    ++checked;
    Bitmap24 canvas(kCanvasSide, kCanvasSide);
    GlyphBounds ink;
    RenderGlyph(canvas, char16_t(c), ink, kBlack, kWhite, bold);
    const double drawn = DrawnShare(canvas, glyph, height);
    if (!IsWhole(drawn)) cut.push_back(Hex(c) + "(" + std::to_string(int(100 * (1 - drawn))) + "% lost)");

    for (bool center : {false, true}) {
      PreviewOptions options;
      options.character = char16_t(c);
      options.bold = bold;
      options.center = center;
      const std::vector<Bitmap24> images = ComposeIcons(InstalledFonts(), options, kIconSizes);
      if (images != ScaleCanvas(canvas, ink, kWhite, center, kIconSizes)) differ.push_back(Hex(c));
      for (const Bitmap24& image : images)
        if (AllBackground(image))
          blank.push_back(Hex(c) + (center ? "c" : "u") + std::to_string(image.width()));
    }
  });
  EXPECT_GT(checked, 3600);
  EXPECT_TRUE(cut.empty()) << cut.size() << " characters lose ink: " << FirstOf(cut);
  EXPECT_TRUE(blank.empty()) << blank.size() << " blank icons (c centred, u uncentred): " << FirstOf(blank);
  EXPECT_TRUE(differ.empty()) << differ.size() << " differ from the painted canvas: " << FirstOf(differ);
}

INSTANTIATE_TEST_SUITE_P(Weights, EveryCharacter, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bold" : "Regular"; });

// The other choices over a sample of the palette: colours (the key as the
// background and as the glyph colour, an opaque background equal to the key,
// a glyph colour equal to the background), margins and every size. The icons
// must be those of the painted canvas, and none of a glyph with ink blank.
TEST(EveryCharacter, OtherChoicesMatchThePaintedCanvas) {
  const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
  const struct {
    TColor fore, back;
    bool transparent;
  } colours[] = {{0x000000, 0xFFFFFF, false}, {0x6420C8, 0xFFFFFF, true}, {kTransColor, 0x336699, false},
                 {0xFFFFFF, kTransColor, false}, {0x123456, 0x123456, false}};
  std::vector<std::string> differ, blank;
  int index = 0;
  ForEachPaletteCharacter([&](char32_t c) {
    if (index++ % 97 != 0) return;
    for (const auto& colour : colours)
      for (bool bold : {false, true})
        for (bool center : {false, true})
          for (int margin : {0, 13, 40}) {
            PreviewOptions options;
            options.character = char16_t(c);
            options.glyphColor = colour.fore;
            options.chosenBackground = colour.back;
            options.transparent = colour.transparent;
            options.bold = bold;
            options.center = center;
            options.marginPercent = margin;
            const TColor background = ResolveBackground(options);
            Bitmap24 canvas(kCanvasSide, kCanvasSide);
            GlyphBounds ink;
            RenderGlyph(canvas, char16_t(c), ink, colour.fore, background, bold);
            const std::vector<Bitmap24> images = ComposeIcons(InstalledFonts(), options, sizes);
            if (images != ScaleCanvas(canvas, ink, background, center, sizes, margin)) differ.push_back(Hex(c));
            const bool inked = ScanInk(canvas, background) != GlyphBounds{0, 0, 511, 511} ||
                               canvas.pixel(0, 0) != background;
            for (const Bitmap24& image : images) {
              if (inked && AllBackground(image, background))
                blank.push_back(Hex(c) + "/" + std::to_string(image.width()));
            }
          }
  });
  EXPECT_TRUE(differ.empty()) << differ.size() << " differ: " << FirstOf(differ);
  EXPECT_TRUE(blank.empty()) << blank.size() << " blank: " << FirstOf(blank);
}

// The widest margin around an uncentred glyph leaves a few source pixels to
// an icon pixel: small marks still show in every character's small icons.
TEST(EveryCharacter, NoBlankIconWithTheWidestMargin) {
  const std::vector<int> sizes = {16, 24, 32};
  std::vector<std::string> blank;
  for (bool bold : {false, true})
    ForEachPaletteCharacter([&](char32_t c) {
      if (!IsAssignedSymbol(c) || InstalledFonts().resolve(c, bold).source == GlyphSource::kBlank) return;
      PreviewOptions options;
      options.character = char16_t(c);
      options.bold = bold;
      options.center = false;
      options.marginPercent = kMaxMarginPercent;
      for (const Bitmap24& image : ComposeIcons(InstalledFonts(), options, sizes))
        if (AllBackground(image)) blank.push_back(Hex(c) + "/" + std::to_string(image.width()));
    });
  EXPECT_TRUE(blank.empty()) << blank.size() << " blank: " << FirstOf(blank);
}

TEST(FontStack, BoldComesFromTheFamilyOfTheRegularGlyph) {
  std::vector<std::string> switched;
  ForEachPaletteCharacter([&](char32_t c) {
    const ResolvedGlyph& regular = InstalledFonts().resolve(c, false);
    const ResolvedGlyph& bold = InstalledFonts().resolve(c, true);
    if (regular.family != bold.family || regular.source != bold.source)
      switched.push_back(Hex(c) + " " + std::string(regular.family) + "->" + std::string(bold.family));
  });
  EXPECT_TRUE(switched.empty()) << switched.size() << ": " << FirstOf(switched);
}

}  // namespace
}  // namespace tolvane
