// The pieces the platform sets are built from: contrast, ink pieces, the
// canvas the sets draw on against the icons composed alone, the texts'
// escaping, and app ids.
#include <gtest/gtest.h>

#include <string>

#include "export/DesktopEntry.h"
#include "export/IconKit.h"
#include "export/KitCanvas.h"
#include "export/TransparencyKey.h"
#include "export/WebTexts.h"
#include "imaging/Contrast.h"
#include "imaging/InkPieces.h"
#include "tests/support/TestFonts.h"

namespace tolvane {
namespace {

TEST(Contrast, RatiosOfKnownPairs) {
  EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0x000000), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0x777777, 0x777777), 1.0, 1e-9);
  // Black on a dark tab: what the issue measured on a clear favicon.
  EXPECT_NEAR(ContrastRatio(0x000000, kDarkTab), 1.74, 0.01);
}

TEST(Contrast, DarkSchemeColourReachesItsAimAndKeepsBrightColours) {
  struct Case {
    TColor glyph;
    bool kept;
  };
  const Case cases[] = {
      {0x000000, false}, {MakeColor(0x1F, 0x4E, 0x79), false}, {MakeColor(0xC8, 0x1E, 0x64), false},
      {MakeColor(0x00, 0x00, 0xFF), false}, {MakeColor(0xFF, 0xD7, 0x00), false}, {MakeColor(0xFF, 0xF5, 0x9D), true},
      {0xFFFFFF, true},
  };
  for (const Case& c : cases) {
    const TColor dark = DarkSchemeGlyphColor(c.glyph);
    EXPECT_GE(ContrastRatio(dark, kDarkTab), kDarkSchemeGlyphContrast) << std::hex << c.glyph;
    EXPECT_EQ(dark == c.glyph, c.kept) << std::hex << c.glyph;
    // Lightened, never darkened or turned in hue: each channel only rises.
    EXPECT_GE(RedOf(dark), RedOf(c.glyph));
    EXPECT_GE(GreenOf(dark), GreenOf(c.glyph));
    EXPECT_GE(BlueOf(dark), BlueOf(c.glyph));
  }
}

Bitmap32 Alpha(const std::vector<std::string>& rows) {
  Bitmap32 image(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.row(y)[x * 4 + 3] = rows[std::size_t(y)][std::size_t(x)] == '#' ? 255 : rows[std::size_t(y)][std::size_t(x)] == '+' ? 40 : 0;
  return image;
}

TEST(InkPieces, CountsPiecesTouchingAtEdgesOrCorners) {
  struct Case {
    std::vector<std::string> rows;
    int pieces;
  };
  const Case cases[] = {
      {{"....", "....", "...."}, 0},
      {{"##..", "....", "..##"}, 2},
      {{"#...", ".#..", "..#."}, 1},          // corners touch
      {{"#+#.", "....", "...."}, 2},          // faint ink below the alpha does not join
      {{"####", "#..#", "####"}, 1},          // a ring
      {{"#.#.", "....", "#.#."}, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(CountInkPieces(Alpha(c.rows)), c.pieces) << c.rows[0];
  EXPECT_EQ(CountInkPieces(Alpha({"#+#."}), 30), 1);
}

// One icon of a set composed on its own, as each was before the sets drew
// into kept buffers: the reference the canvas must match byte for byte.
Bitmap32 ComposedAlone(const PreviewOptions& look, std::optional<RenderMode> render, int side) {
  PreviewOptions drawn = look;
  drawn.render = KitRenderMode(render, side);
  std::vector<AlphaPlane> alpha;
  const int sides[] = {side};
  const std::vector<Bitmap24> images = ComposeIcons(InstalledFonts(), drawn, sides, &alpha);
  return WithAlphaOrKey(images[0], alpha[0], kTransColor);
}

// Every way a set draws (outline on a square or clear background, composed
// in a shape, sampled, the automatic mode choosing crisp or smooth, its
// reference taken for the 256 px side) against the icons composed one at a
// time; looks drawn one after another on the same canvas share its coverage
// and buffers, as a set's do.
TEST(KitCanvas, DrawsWhatEachIconComposedAloneGives) {
  struct Case {
    const char* what;
    char32_t character;
    std::optional<RenderMode> render;
    bool transparent;
    BackgroundShape shape;
    int margin;
    bool bold;
    TColor glyph;
  };
  const TColor navy = MakeColor(0x1F, 0x4E, 0x79);
  const Case cases[] = {
      {"snowman, default modes: smooth", 0x2603, std::nullopt, false, BackgroundShape::kSquare, 0, false, navy},
      {"box drawing, default modes: crisp", 0x2502, std::nullopt, true, BackgroundShape::kSquare, 0, false, navy},
      {"clear, bold, margin", 0x2603, std::nullopt, true, BackgroundShape::kSquare, 12, true, navy},
      {"glyph in the key's colour", 0x25A0, std::nullopt, true, BackgroundShape::kSquare, 0, false, kTransColor},
      {"circle: composed in its shape", 0x2192, std::nullopt, false, BackgroundShape::kCircle, 5, false, navy},
      {"rounded, chosen crisp", 0x2603, RenderMode::kCrisp, false, BackgroundShape::kRounded, 0, false, navy},
      {"sampled where known", 0x263A, RenderMode::kSample, false, BackgroundShape::kSquare, 0, false, navy},
      {"chosen smooth, clear", 0x2665, RenderMode::kSmooth, true, BackgroundShape::kSquare, 23, false, 0x000000},
  };
  const int sides[] = {16, 32, 48, 180, 16, 256};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PreviewOptions look;
    look.character = c.character;
    look.transparent = c.transparent;
    look.shape = c.shape;
    look.marginPercent = c.margin;
    look.bold = c.bold;
    look.glyphColor = c.glyph;
    look.chosenBackground = MakeColor(0xFF, 0xF2, 0xCC);
    KitCanvas& canvas = KitCanvas::ForNewSet();
    PreviewOptions clear = look;
    clear.transparent = true;
    clear.glyphColor = 0x000000;
    for (const PreviewOptions& drawn : {look, clear}) {
      const std::vector<const Bitmap32*> images = canvas.Draw(InstalledFonts(), drawn, c.render, sides);
      ASSERT_EQ(images.size(), std::size(sides));
      for (std::size_t i = 0; i < images.size(); ++i)
        EXPECT_TRUE(*images[i] == ComposedAlone(drawn, c.render, sides[i])) << "side " << sides[i];
      EXPECT_NE(images[0], images[4]) << "the same side twice: two images";
    }
  }
}

TEST(WebTexts, NamesAreEscapedForJsonAndHtml) {
  EXPECT_EQ(JsonEscaped("a\"b\\c\n\x01<&>é"), "a\\\"b\\\\c\\n\\u0001\\u003c\\u0026\\u003eé");
  EXPECT_EQ(HtmlEscaped("<a href=\"x\">Tom & 'J'</a>"), "&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;J&#39;&lt;/a&gt;");
  const std::string head = HeadLines("/static/\"x\"/", {0xFFFFFF, kDarkTab});
  EXPECT_NE(head.find("href=\"/static/&quot;x&quot;/favicon.ico\""), std::string::npos);
  EXPECT_NE(head.find("content=\"#35363a\" media=\"(prefers-color-scheme: dark)\""), std::string::npos);
}

TEST(AppIds, ReverseDnsOnly) {
  for (const char* good : {"org.example.App", "io.github.some_one.Tool-2", "a.b"}) EXPECT_TRUE(IsAppId(good)) << good;
  for (const char* bad : {"", "App", "org..App", ".org.App", "org.App.", "org/example.App", "../x.y", "org.2d",
                          "org.ex ample", "org.exämple", "org.example.App\n"})
    EXPECT_FALSE(IsAppId(bad)) << bad;
  EXPECT_FALSE(IsAppId("a." + std::string(254, 'b')));
}

}  // namespace
}  // namespace tolvane
