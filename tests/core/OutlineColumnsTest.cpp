// Large outline icons drawn in columns, where FreeType's cell pool cannot
// hold a row of the whole icon (U+220D's almost level bars at 1024 px).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "export/IconKit.h"
#include "export/IconRequest.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphOutline.h"
#include "imaging/OutlineColumns.h"
#include "imaging/OutlineIcons.h"
#include "tests/support/PaletteReport.h"
#include "tests/support/TestFonts.h"

namespace tolvane {
namespace {

using testing::Hex;

constexpr char16_t kAlmostLevelBars = 0x220D;

// The outline of `character` as the smooth icon of `size` places it, drawn
// in columns `columnWidth` wide.
Coverage InColumns(char16_t character, const IconLayout& layout, int size, int columnWidth) {
  Coverage coverage(std::size_t(size) * size, 0);
  const FT_Library library = InstalledFonts().primaryFace()->glyph->library;
  WithPlacedOutline(InstalledFonts(), character, layout, RenderMode::kSmooth, size, [&](const FT_Outline& placed) {
    FT_Outline copy;
    ASSERT_EQ(FT_Outline_New(library, FT_UInt(placed.n_points), placed.n_contours, &copy), 0);
    FT_Outline_Copy(&placed, &copy);
    EXPECT_EQ(DrawOutlineInColumns(library, copy, size, columnWidth, coverage), 0);
    FT_Outline_Done(library, &copy);
  });
  return coverage;
}

// How far two coverages differ: the largest difference at a pixel, and at
// how many pixels they differ.
struct Difference {
  int most = 0;
  std::size_t pixels = 0;
};

Difference Compare(const Coverage& a, const Coverage& b) {
  Difference difference;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int step = std::abs(int(a[i]) - int(b[i]));
    difference.most = std::max(difference.most, step);
    difference.pixels += step != 0;
  }
  return difference;
}

// One column is the usual whole-glyph render, byte for byte. Narrower
// columns, a single pixel too, carry the cover of the cells left of them in,
// so no seam shows; FreeType may flatten a curve into other pieces when
// clipped, which moves a few edge pixels by a level or three, no more.
TEST(OutlineColumns, GiveTheWholeRender) {
  constexpr int kMostLevels = 4;
  constexpr std::size_t kEdgePixelsPerMille = 5;
  const struct {
    char16_t character;
    bool center;
    int size;
  } cases[] = {
      {0x2603, true, 256},  {0x2603, false, 256}, {0x21E8, true, 192}, {0x25CE, true, 180},
      {0x3042, false, 128}, {0x2124, true, 512},  {kAlmostLevelBars, true, 512},
  };
  for (const auto& c : cases) {
    IconLayout layout;
    layout.center = c.center;
    const int sides[] = {c.size};
    const Coverage whole = DrawOutlineIcons(InstalledFonts(), c.character, layout, RenderMode::kSmooth, sides)[0];
    EXPECT_TRUE(InColumns(c.character, layout, c.size, c.size) == whole) << Hex(c.character) << " at " << c.size;
    for (int width : {37, 1}) {
      const Difference difference = Compare(InColumns(c.character, layout, c.size, width), whole);
      EXPECT_LE(difference.most, kMostLevels) << Hex(c.character) << " at " << c.size << " in columns of " << width;
      EXPECT_LE(difference.pixels, whole.size() * kEdgePixelsPerMille / 1000)
          << Hex(c.character) << " at " << c.size << " in columns of " << width;
    }
  }
}

// The 1024-pixel icon whose rows overflow FreeType's pool is drawn, with the
// ink of the 512-pixel one: halved, the two differ by little on average.
TEST(OutlineColumns, DrawTheIconWhoseRowsOverflowThePool) {
  for (bool bold : {false, true}) {
    IconLayout layout;
    layout.bold = bold;
    const int sides[] = {1024, 512};
    const std::vector<Coverage> icons = DrawOutlineIcons(InstalledFonts(), kAlmostLevelBars, layout, RenderMode::kSmooth, sides);
    long difference = 0, ink = 0;
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) sum += icons[0][std::size_t(2 * y + dy) * 1024 + 2 * x + dx];
        const int half = icons[1][std::size_t(y) * 512 + x];
        difference += std::abs(sum / 4 - half);
        ink += half;
      }
    EXPECT_GT(ink, 255L * 512 * 512 / 4) << "bold " << bold;
    EXPECT_LT(double(difference) / (512 * 512), 4.0) << "bold " << bold;
  }
}

// The desktop set holds that icon (in the .icns file) in every render mode.
TEST(OutlineColumns, TheDesktopSetIsMadeInEveryMode) {
  const std::optional<RenderMode> modes[] = {std::nullopt, RenderMode::kSample, RenderMode::kCrisp, RenderMode::kSmooth};
  for (const std::optional<RenderMode>& mode : modes)
    for (bool bold : {false, true}) {
      IconPlan plan;
      plan.kit = IconKit::kDesktop;
      plan.look.bold = bold;
      plan.render = mode;
      EXPECT_NO_THROW(MakeIconKit(InstalledFonts(), plan, kAlmostLevelBars))
          << "mode " << (mode ? int(*mode) : -1) << " bold " << bold;
    }
}

}  // namespace
}  // namespace tolvane
