#include <gtest/gtest.h>

#include "tests/support/TestFonts.h"
#include "GlyphReference.h"

#include "imaging/FontLibrary.h"
#include "imaging/GlyphRasteriser.h"
#include "imaging/PreviewComposer.h"
#include "tests/support/ReferenceRendering.h"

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
  // The black square is the same shape in the regular and the bold face, so
  // the bold one is emboldened; its ink width shows the character height the
  // glyph was drawn at, plus the growth (a share of that height).
  const GlyphBounds regular = Render(0x25A0, kBlack, kWhite, false);
  const GlyphBounds bold = Render(0x25A0, kBlack, kWhite, true);
  const double growth = InstalledFonts().resolve(0x25A0, true).emboldenShare / 65536.0 * 486.0;
  EXPECT_GT(growth, 0.0);
  EXPECT_NEAR(bold.width(), regular.width() * 486.0 / 512.0 + growth, 1.5);
  // Bold strokes are wider than regular ones, real bold and synthetic alike.
  auto inkPixels = [](const Bitmap24& b) {
    int n = 0;
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) n += b.pixel(x, y) != kWhite;
    return n;
  };
  for (char16_t c : {u'あ', u'→'}) {
    Bitmap24 thin, heavy;
    Render(c, kBlack, kWhite, false, &thin);
    Render(c, kBlack, kWhite, true, &heavy);
    EXPECT_GT(inkPixels(heavy), inkPixels(thin) * 1.1) << std::hex << int(c);
  }
}

TEST(RenderGlyph, CharactersThePrimaryFaceLacksComeFromAnotherFace) {
  const struct {
    char16_t character;
    bool bold;
  } cases[] = {{0x23F0, false}, {0x23F0, true}, {0x332C, false}, {0x31BC, false}, {0x2B00, true}};
  for (const auto& c : cases) {
    const ResolvedGlyph& glyph = InstalledFonts().resolve(c.character, c.bold);
    EXPECT_EQ(glyph.source, GlyphSource::kFallback) << std::hex << int(c.character);
    EXPECT_NE(Render(c.character, kBlack, kWhite, c.bold), kWholeCanvas) << std::hex << int(c.character);
  }
  EXPECT_EQ(InstalledFonts().resolve(0x3042, false).source, GlyphSource::kPrimary);  // あ
}

TEST(RenderGlyph, UnassignedCharacterShowsTheMissingGlyphBox) {
  const ResolvedGlyph& glyph = InstalledFonts().resolve(0x218C, false);
  EXPECT_EQ(glyph.source, GlyphSource::kMissing);
  EXPECT_NE(Render(0x218C, kBlack, kWhite, false), kWholeCanvas);
}

constexpr std::int64_t kPx = kSubpixels;

TEST(FitInk, GlyphsThatFitStayAndOthersMoveTheLeastDistance) {
  const struct {
    InkExtent ink;
    InkMove expected;
  } cases[] = {
      {{0, 0, 512 * kPx, 512 * kPx}, {0, 0}},                     // the whole canvas: stays
      {{30 * kPx, 10, 300 * kPx, 451 * kPx}, {0, 0}},             // inside: stays
      {{-672, 100 * kPx, 300 * kPx, 200 * kPx}, {11 * kPx, 0}},   // 10.5 px off the left: 11 whole pixels
      {{0, 400 * kPx, 100 * kPx, 580 * kPx}, {0, -68 * kPx}},     // 68 px below the bottom
      {{-564 * kPx, 0, -461 * kPx, 90 * kPx}, {564 * kPx, 0}},    // a mark drawn left of the cell
      {{-32, 0, 511 * kPx + 16, 10 * kPx}, {32, 0}},              // whole pixels would cut the right
      {{100 * kPx, -kPx / 2, 200 * kPx, 511 * kPx + 16}, {0, kPx / 2}},  // the same upright
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleToFit(c.ink, 512), kUnitScale) << c.ink.left << "," << c.ink.top;
    EXPECT_EQ(MoveInside(c.ink, 512), c.expected) << c.ink.left << "," << c.ink.top;
  }
}

TEST(FitInk, InkLargerThanTheCanvasIsScaledJustEnoughToFit) {
  const InkExtent wide{10 * kPx, 200 * kPx, 710 * kPx, 240 * kPx};  // a long arrow, 700 px
  const std::int64_t scale = ScaleToFit(wide, 512);
  EXPECT_LT(scale, kUnitScale);
  EXPECT_LE(700 * kPx * scale / kUnitScale, 512 * kPx);
  EXPECT_GE(700 * kPx * scale / kUnitScale, 512 * kPx - 2);
  const InkExtent tall{0, -100 * kPx, 50 * kPx, 600 * kPx};
  EXPECT_LE(700 * kPx * ScaleToFit(tall, 512) / kUnitScale, 512 * kPx);
}

// The characters that came out cut, blank or holed, each with the property that failed.
TEST(RenderGlyph, FormerlyCutCharactersAreWhole) {
  const struct {
    char16_t character;
    bool bold;
  } cases[] = {
      {0x2840, false}, {0x28C0, false}, {0x27F6, false}, {0x27FF, false}, {0x23B5, false},
      {0x2328, false}, {0x210A, false}, {0x2A0C, false}, {0x2581, false}, {0x2588, false},
      {0x2502, true},  {0x253C, true},  {0x2460, true},  {0x218C, true},  {0x23DD, false},
  };
  for (const auto& c : cases) {
    Bitmap24 canvas;
    const GlyphBounds ink = Render(c.character, kBlack, kWhite, c.bold, &canvas);
    EXPECT_NE(ink, kWholeCanvas) << std::hex << int(c.character);
    const ResolvedGlyph& glyph = InstalledFonts().resolve(c.character, c.bold);
    const double share = testing::DrawnShare(canvas, glyph, GlyphPixelHeight(512, c.bold));
    EXPECT_TRUE(testing::IsWhole(share)) << std::hex << int(c.character) << (c.bold ? " bold" : "")
                                         << ": " << share << " of its ink drawn";
  }
}

TEST(RenderGlyph, CombiningMarksLandOnTheCanvas) {
  for (bool bold : {false, true})
    for (char16_t c : {u'\u302A', u'\u302B', u'\u302C', u'\u302D'}) {
      const GlyphBounds ink = Render(c, kBlack, kWhite, bold);
      EXPECT_NE(ink, kWholeCanvas) << std::hex << int(c) << (bold ? " bold" : "");
    }
}

// Synthetic bold grows evenly: the glyph's ink keeps its centre, within the
// smaller bold height, instead of growing off the top.
TEST(RenderGlyph, SyntheticBoldKeepsTheGlyphInItsCell) {
  const ResolvedGlyph& glyph = InstalledFonts().resolve(u'あ', true);
  ASSERT_NE(glyph.emboldenShare, 0);
  const GlyphBounds regular = Render(u'あ', kBlack, kWhite, false);
  const GlyphBounds bold = Render(u'あ', kBlack, kWhite, true);
  const double scale = 486.0 / 512.0;
  EXPECT_NEAR((bold.Left + bold.Right) / 2.0, (regular.Left + regular.Right) / 2.0 * scale, 2.0);
  EXPECT_NEAR((bold.Top + bold.Bottom) / 2.0, (regular.Top + regular.Bottom) / 2.0 * scale, 2.0);
}

// Over an opaque background no drawn pixel may equal the key, or the written
// file would have holes; the glyph colour itself may.
TEST(RenderGlyph, EdgeBlendsNeverLandOnTheKeyOverAnOpaqueBackground) {
  const struct {
    TColor fore, back;
  } cases[] = {{kWhite, MakeColor(0xC8, 0xCA, 0xE0)}, {kWhite, MakeColor(0xF0, 0xF0, 0xF0)},
               {kTransColor, MakeColor(0xC8, 0xCA, 0xE0)}};
  for (const auto& c : cases)
    for (char16_t character = 0x2100; character < 0x2140; ++character) {
      Bitmap24 canvas;
      Render(character, c.fore, c.back, false, &canvas);
      int keys = 0, full = 0;
      for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
          keys += canvas.pixel(x, y) == kTransColor;
          full += canvas.pixel(x, y) == c.fore;
        }
      if (c.fore == kTransColor) {
        EXPECT_EQ(keys, full) << std::hex << int(character);
      } else {
        ASSERT_EQ(keys, 0) << std::hex << int(character) << " on " << c.back;
      }
    }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// A source of named files draws with those alone: the installed fonts that
// would fill its gaps are not asked.
TEST(FontSource, PinnedFilesAloneDraw) {
  PinnedFonts dejavu({kDejaVuSans});
  const ResolvedGlyph& snowman = dejavu.Library().resolve(0x2603, false);
  EXPECT_NE(snowman.source, GlyphSource::kMissing);
  EXPECT_EQ(snowman.family, "DejaVu Sans");
  EXPECT_EQ(dejavu.Library().resolve(0x3042, false).source, GlyphSource::kMissing);  // あ, which IPAGothic has
  EXPECT_EQ(InstalledFonts().resolve(0x3042, false).source, GlyphSource::kPrimary);

  PinnedFonts ipa({kIpaGothic});
  const ResolvedGlyph& a = ipa.Library().resolve(0x3042, false);
  EXPECT_EQ(a.source, GlyphSource::kPrimary);
  EXPECT_EQ(a.family, InstalledFonts().resolve(0x3042, false).family);
}

}  // namespace
}  // namespace tolvane
