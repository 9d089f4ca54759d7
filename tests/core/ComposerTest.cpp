#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/TestFonts.h"
#include "imaging/BlendTable.h"
#include "imaging/PreviewComposer.h"
#include "tests/support/ReferenceRendering.h"

namespace tolvane {
namespace {

TEST(CenterInk, OddMarginGoesRightOrBottom) {
  const struct {
    int w, h, side, x0, y0;
  } cases[] = {
      {300, 200, 300, 0, 50}, {301, 200, 301, 0, 50}, {200, 301, 301, 50, 0},
      {1, 1, 1, 0, 0},        {77, 77, 77, 0, 0},     {512, 512, 512, 0, 0},
      {1, 512, 512, 255, 0},
  };
  for (const auto& c : cases) {
    const CenteredSquare square = CenterInk(GlyphBounds{10, 20, 10 + c.w - 1, 20 + c.h - 1});
    EXPECT_EQ(square.side, c.side) << c.w << "x" << c.h;
    EXPECT_EQ(square.x0, c.x0) << c.w << "x" << c.h;
    EXPECT_EQ(square.y0, c.y0) << c.w << "x" << c.h;
  }
}

// Each source pixel holds its own coordinates, so a sampled pixel says where it came from.
Bitmap24 CoordinateImage(int side) {
  Bitmap24 image(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) image.setPixel(x, y, MakeColor(std::uint8_t(x), std::uint8_t(y), std::uint8_t((x >> 8) | ((y >> 8) << 4))));
  return image;
}

TEST(SampleInto, EveryPixelCopiesOneSourcePixelSpanningTheSource) {
  for (int side : {512, 301, 48, 20, 1}) {
    const Bitmap24 source = CoordinateImage(side);
    for (int n : {48, 32, 16}) {
      Bitmap24 target(n, n);
      SampleInto(source, target);
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          const int sx = ((2 * x + 1) * side) / (2 * n);
          const int sy = ((2 * y + 1) * side) / (2 * n);
          ASSERT_EQ(target.pixel(x, y), source.pixel(sx, sy)) << side << "->" << n << " at " << x << "," << y;
        }
    }
  }
}

TEST(ScaleInto, ReadsTheMiddleOfEachSpanAndMovesOnlyToFindAHairline) {
  constexpr TColor kWhite = 0xFFFFFF;
  const struct {
    int firstRow, lastRow;  // a full-width black line on a white 512 square
    int expectedShift;      // 0: the 16 px icon reads rows 16, 48, ... 496 unmoved
  } cases[] = {
      {230, 250, 0},     // a stroke over row 240 is read as it is
      {0, 0, -16},       // the first row alone: half a span back
      {0, 3, -13},       // the first rows: the least move back that reaches them
      {481, 482, -14},   // a hairline between rows 464 and 496: the nearer of the two moves
      {505, 511, 9},     // the last rows, which the classic stretch never read
      {511, 511, 15},    // the last row alone
  };
  for (const auto& c : cases) {
    Bitmap24 source(512, 512);
    source.fill(kWhite);
    for (int y = c.firstRow; y <= c.lastRow; ++y)
      for (int x = 0; x < 512; ++x) source.setPixel(x, y, 0x000000);
    Bitmap24 scaled(16, 16), expected(16, 16);
    ScaleInto(source, scaled, kWhite);
    SampleInto(source, expected, c.expectedShift);
    EXPECT_EQ(scaled, expected) << "line at rows " << c.firstRow << ".." << c.lastRow;
  }
  Bitmap24 empty(512, 512), scaled(16, 16), expected(16, 16);
  empty.fill(kWhite);
  ScaleInto(empty, scaled, kWhite);
  expected.fill(kWhite);
  EXPECT_EQ(scaled, expected);
}

TEST(ResolveBackground, KeyOnlyWhenTransparentAndAnOpaqueColourNeverTheKey) {
  const struct {
    bool transparent;
    TColor chosen, expected;
  } cases[] = {
      {true, 0xFFFFFF, kTransColor},
      {true, kTransColor, kTransColor},
      {false, 0x00FF00, 0x00FF00},
      {false, kTransColor, 0xFEFDFB},
  };
  for (const auto& c : cases) {
    PreviewOptions options;
    options.transparent = c.transparent;
    options.chosenBackground = c.chosen;
    EXPECT_EQ(ResolveBackground(options), c.expected) << c.transparent << " " << c.chosen;
  }
}

TEST(ComposePreview, TransparentBackgroundIsExactlyTheKeyAndTheGlyphIsNot) {
  PreviewOptions options;
  options.character = 0x25CF;  // ● : its corners are background
  options.transparent = true;
  const Preview preview = ComposePreview(InstalledFonts(), options);
  for (const Bitmap24& image : preview.images) {
    EXPECT_EQ(image.pixel(0, 0), kTransColor);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), kTransColor);
    int glyph = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) glyph += image.pixel(x, y) != kTransColor;
    EXPECT_GT(glyph, 0);
  }
  options.chosenBackground = kTransColor;
  options.transparent = false;
  EXPECT_EQ(ComposePreview(InstalledFonts(), options).images[0].pixel(0, 0), 0xFEFDFB);
}

TEST(ComposePreview, CentredInkTouchesTwoOppositeEdges) {
  PreviewOptions options;
  options.character = 0x2192;  // → : wide and flat, so centring pads top and bottom
  const Preview preview = ComposePreview(InstalledFonts(), options);
  const Bitmap24& image = preview.images[0];
  auto columnHasInk = [&](int x) {
    for (int y = 0; y < 48; ++y)
      if (image.pixel(x, y) != 0xFFFFFF) return true;
    return false;
  };
  auto rowHasInk = [&](int y) {
    for (int x = 0; x < 48; ++x)
      if (image.pixel(x, y) != 0xFFFFFF) return true;
    return false;
  };
  EXPECT_TRUE(columnHasInk(0));
  EXPECT_TRUE(columnHasInk(47));
  EXPECT_FALSE(rowHasInk(0));
  EXPECT_FALSE(rowHasInk(47));
}

TEST(ComposePreview, NoInkGivesTheSameUniformImageCentredOrNot) {
  PreviewOptions options;
  options.character = 0x2800;
  options.chosenBackground = 0x336699;
  const Preview centred = ComposePreview(InstalledFonts(), options);
  options.center = false;
  const Preview whole = ComposePreview(InstalledFonts(), options);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(centred.images[i], whole.images[i]);
    Bitmap24 uniform(centred.images[i].width(), centred.images[i].height());
    uniform.fill(0x336699);
    EXPECT_EQ(centred.images[i], uniform);
  }
}

TEST(ComposePreview, GlyphColourEqualToTheKeyIsKept) {
  PreviewOptions options;
  options.character = 0x2588;
  options.glyphColor = kTransColor;
  EXPECT_EQ(ComposePreview(InstalledFonts(), options).images[2].pixel(8, 8), kTransColor);
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The light a pixel gives, in linear light (grey images: any channel).
double LinearLight(std::uint8_t byte) {
  const double encoded = byte / 255.0;
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// The glyph's ink in linear light: what it takes from or adds to the
// background, in whole-pixel units.
double InkWeight(const Bitmap24& icon, bool lightGlyph) {
  double weight = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const double light = LinearLight(std::uint8_t(icon.pixel(x, y) & 0xFF));
      weight += lightGlyph ? light : 1.0 - light;
    }
  return weight;
}

// White on black drawn smooth weighs what black on white weighs, where the
// byte blend gave it about 60 % (the snowman's small strokes the least).
TEST(SmoothLightOnDark, InkWeighsWhatTheSameGlyphWeighsDarkOnLight) {
  for (const char32_t character : {char32_t(0x2603), char32_t(0x2708), char32_t(0x2766), char32_t(0x3042)}) {
    PreviewOptions dark;
    dark.character = character;
    dark.render = RenderMode::kSmooth;
    dark.glyphColor = 0x000000;
    dark.chosenBackground = 0xFFFFFF;
    PreviewOptions light = dark;
    light.glyphColor = 0xFFFFFF;
    light.chosenBackground = 0x000000;
    const Preview darkIcons = ComposePreview(InstalledFonts(), dark);
    const Preview lightIcons = ComposePreview(InstalledFonts(), light);
    for (std::size_t i = 0; i < darkIcons.images.size(); ++i) {
      const double ratio = InkWeight(lightIcons.images[i], true) / InkWeight(darkIcons.images[i], false);
      EXPECT_NEAR(ratio, 1.0, 0.02) << std::hex << unsigned(character) << " at " << darkIcons.images[i].width();
    }
  }
}

TEST(SmoothLightOnDark, EvenWeightBlendEndsOnBothColoursAndLiftsHalfCoverage) {
  const BlendTable even = BlendTable::EvenWeight(0xFFFFFF, 0x000000);
  const BlendTable bytes(0xFFFFFF, 0x000000);
  EXPECT_EQ(even.bgr[0], bytes.bgr[0]);
  EXPECT_EQ(even.bgr[255], bytes.bgr[255]);
  // Half coverage takes 21 % of the light off white, so it adds 79 % to black.
  EXPECT_EQ(even.bgr[128][0], 230);
  EXPECT_EQ(bytes.bgr[128][0], 128);
  for (int c = 1; c <= 255; ++c) EXPECT_GE(even.bgr[c][0], even.bgr[c - 1][0]) << c;
}

}  // namespace
}  // namespace tolvane
