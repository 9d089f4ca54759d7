#include <gtest/gtest.h>

#include "imaging/FontLibrary.h"
#include "imaging/GlyphRasteriser.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {
namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
const GlyphBounds kWholeCanvas{0, 0, 511, 511};

GlyphBounds Render(char16_t c, TColor fore, TColor back, bool bold, Bitmap24* out = nullptr) {
  Bitmap24 canvas(kCanvasSide, kCanvasSide);
  GlyphBounds bounds;
  RenderGlyph(canvas, c, bounds, fore, back, bold);
  if (out) *out = canvas;
  return bounds;
}

TEST(ScanInk, BoxOfTheDifferingPixels) {
  const struct {
    std::vector<std::pair<int, int>> ink;
    GlyphBounds expected;
  } cases[] = {
      {{}, kWholeCanvas},
      {{{7, 300}}, {7, 300, 7, 300}},
      {{{511, 511}}, {511, 511, 511, 511}},
      {{{0, 0}}, {0, 0, 0, 0}},
      {{{10, 400}, {300, 20}, {511, 200}}, {10, 20, 511, 400}},
  };
  for (const auto& c : cases) {
    Bitmap24 canvas(512, 512);
    canvas.fill(kWhite);
    for (auto [x, y] : c.ink) canvas.setPixel(x, y, 0xFFFFFE);  // one step off is ink too
    EXPECT_EQ(ScanInk(canvas, kWhite), c.expected) << c.ink.size() << " ink pixels";
  }
}

TEST(RenderGlyph, NoInkGivesTheWholeCanvas) {
  EXPECT_EQ(Render(0x23F0, kWhite, kWhite, false), kWholeCanvas);  // glyph colour = background
  EXPECT_EQ(Render(0x2800, kBlack, kWhite, false), kWholeCanvas);  // braille blank
  EXPECT_EQ(Render(0x3164, kBlack, kWhite, true), kWholeCanvas);   // hangul filler
}

TEST(RenderGlyph, KeyBackgroundStaysExactOutsideTheInk) {
  Bitmap24 canvas;
  const GlyphBounds ink = Render(0x2603, 0x0000FF, kTransColor, false, &canvas);
  ASSERT_NE(ink, kWholeCanvas);
  int blends = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const TColor c = canvas.pixel(x, y);
      const bool inside = x >= ink.Left && x <= ink.Right && y >= ink.Top && y <= ink.Bottom;
      if (!inside) {
        ASSERT_EQ(c, kTransColor) << x << "," << y;
      }
      if (c != kTransColor && c != 0x0000FF) ++blends;
    }
  EXPECT_GT(blends, 0) << "antialiased edges blend glyph and background";
}

TEST(RenderGlyph, BoldIsDrawnAtTheSmallerHeightAndStaysAGlyph) {
  EXPECT_EQ(GlyphPixelHeight(512, false), 512);
  EXPECT_EQ(GlyphPixelHeight(512, true), 486);
  // A full block is as wide in bold as in regular at the same size, so its ink
  // width shows the character height the glyph was drawn at.
  const GlyphBounds regular = Render(0x2588, kBlack, kWhite, false);
  const GlyphBounds bold = Render(0x2588, kBlack, kWhite, true);
  EXPECT_NEAR(bold.width(), regular.width() * 486.0 / 512.0, 1.5);
  // Bold strokes are wider than regular ones: the bold ring is heavier.
  Bitmap24 thin, heavy;
  Render(0x25CB, kBlack, kWhite, false, &thin);
  Render(0x25CB, kBlack, kWhite, true, &heavy);
  auto inkPixels = [](const Bitmap24& b) {
    int n = 0;
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) n += b.pixel(x, y) != kWhite;
    return n;
  };
  EXPECT_GT(inkPixels(heavy), inkPixels(thin));
}

TEST(RenderGlyph, CharactersThePrimaryFaceLacksComeFromAnotherFace) {
  const struct {
    char16_t character;
    bool bold;
  } cases[] = {{0x23F0, false}, {0x23F0, true}, {0x332C, false}, {0x31BC, false}, {0x2B00, true}};
  for (const auto& c : cases) {
    const ResolvedGlyph& glyph = FontLibrary::instance().resolve(c.character, c.bold);
    EXPECT_EQ(glyph.source, GlyphSource::kFallback) << std::hex << int(c.character);
    EXPECT_NE(Render(c.character, kBlack, kWhite, c.bold), kWholeCanvas) << std::hex << int(c.character);
  }
  EXPECT_EQ(FontLibrary::instance().resolve(0x3042, false).source, GlyphSource::kPrimary);  // あ
}

TEST(RenderGlyph, UnassignedCharacterShowsTheMissingGlyphBox) {
  const ResolvedGlyph& glyph = FontLibrary::instance().resolve(0x218C, false);
  EXPECT_EQ(glyph.source, GlyphSource::kMissing);
  EXPECT_NE(Render(0x218C, kBlack, kWhite, false), kWholeCanvas);
}

}  // namespace
}  // namespace tolvane
