// Background shapes: outside the shape the icon is transparent, inside it
// opaque; the edge antialiased only when smooth; the glyph's ink wholly
// inside the shape when centred; a transparent background has no shape.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/TestFonts.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {
namespace {

// The drawing tests run over one table of shape, mode and character. LookOf turns a row into
// options, the composer draws them, and the checks read the bitmaps beside their alpha planes,
// which are row by row: pixel (x, y) is at y * side + x. Ink is told from background by colour
// alone, so these two colours must differ.
constexpr TColor kBack = 0x8C4020;
constexpr TColor kGlyph = 0xF0F0F0;

struct ShapeCase {
  BackgroundShape shape;
  RenderMode render;
  char16_t character;
};

// Both shapes meet all three modes. A square row would not fit here, since the corner checks
// expect alpha 0.
constexpr ShapeCase kCases[] = {
    {BackgroundShape::kCircle, RenderMode::kSmooth, 0x2603},  {BackgroundShape::kCircle, RenderMode::kCrisp, 0x25A0},
    {BackgroundShape::kCircle, RenderMode::kSample, 0x2588},  {BackgroundShape::kRounded, RenderMode::kSmooth, 0x2588},
    {BackgroundShape::kRounded, RenderMode::kCrisp, 0x23F0},  {BackgroundShape::kRounded, RenderMode::kSample, 0x25A0},
};

// Centring, weight and margin keep their PreviewOptions defaults, so the centred ink test relies
// on centring being the default.
PreviewOptions LookOf(const ShapeCase& c) {
  PreviewOptions look;
  look.character = c.character;
  look.glyphColor = kGlyph;
  look.chosenBackground = kBack;
  look.render = c.render;
  look.shape = c.shape;
  return look;
}

TEST(BackgroundShape, CornersClearCentreOpaqueEdgeSmoothOnlyWhenSmooth) {
  const int sizes[] = {16, 48, 256};
  for (const ShapeCase& c : kCases) {
    SCOPED_TRACE(std::string(BackgroundShapeName(c.shape)) + " " + std::string(RenderModeName(c.render)));
    std::vector<AlphaPlane> alpha;
    const std::vector<Bitmap24> images = ComposeIcons(InstalledFonts(), LookOf(c), sizes, &alpha);
    for (std::size_t i = 0; i < images.size(); ++i) {
      const int side = sizes[i];
      // Crisp and sample icons must bring a full plane too; with an empty one the indexing below
      // would read out of bounds.
      ASSERT_EQ(alpha[i].size(), std::size_t(side) * side);
      EXPECT_EQ(alpha[i][0], 0);
      EXPECT_EQ(alpha[i][std::size_t(side) * side - 1], 0);
      EXPECT_EQ(alpha[i][std::size_t(side / 2) * side + side / 2], 255);
      // Not 255, because a smooth circle curves away even here: at side 16, row 8 lies up to 1
      // pixel off the centre, where radius 8 recedes by 8 - sqrt(63), about 0.06 pixel.
      EXPECT_GE(alpha[i][std::size_t(side / 2) * side], 240);  // the middle of the left edge
      bool partial = false;
      for (std::uint8_t a : alpha[i]) partial = partial || (a != 0 && a != 255);
      // Checked both ways: smooth needs at least one partial pixel at each size, the other modes
      // none.
      EXPECT_EQ(partial, c.render == RenderMode::kSmooth) << side;
    }
  }
}

// Solid blocks fill their ink box, so any corner of it beyond the shape shows.
TEST(BackgroundShape, CentredInkStaysInsideTheShape) {
  const int sizes[] = {32, 128, 512};
  for (const ShapeCase& c : kCases) {
    SCOPED_TRACE(std::string(BackgroundShapeName(c.shape)) + " " + std::string(RenderModeName(c.render)));
    for (int margin : {0, 15, 40}) {
      PreviewOptions look = LookOf(c);
      look.marginPercent = margin;
      std::vector<AlphaPlane> alpha;
      const std::vector<Bitmap24> images = ComposeIcons(InstalledFonts(), look, sizes, &alpha);
      for (std::size_t i = 0; i < images.size(); ++i) {
        int inkOutside = 0, ink = 0;
        for (int y = 0; y < sizes[i]; ++y)
          for (int x = 0; x < sizes[i]; ++x) {
            // Blends of glyph and background count as ink. A partly transparent edge pixel must
            // therefore hold exactly the background colour, or it fails as ink outside.
            if (images[i].pixel(x, y) == kBack || images[i].pixel(x, y) == kTransColor) continue;
            ++ink;
            inkOutside += alpha[i][std::size_t(y) * sizes[i] + x] != 255;
          }
        // Without this, an icon with no ink at all would pass the next check.
        EXPECT_GT(ink, 0);
        EXPECT_EQ(inkOutside, 0) << "margin " << margin << " side " << sizes[i];
      }
    }
  }
}

TEST(BackgroundShape, TransparentBackgroundHasNoShape) {
  for (const ShapeCase& c : kCases) {
    PreviewOptions look = LookOf(c);
    look.transparent = true;
    // Copied after transparency is set, so the two looks differ in shape alone.
    PreviewOptions square = look;
    square.shape = BackgroundShape::kSquare;
    const Preview shaped = ComposePreview(InstalledFonts(), look), plain = ComposePreview(InstalledFonts(), square);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shaped.images[i], plain.images[i]);
      EXPECT_EQ(shaped.alpha[i], plain.alpha[i]);
    }
  }
}

TEST(BackgroundShape, NamesRoundTrip) {
  for (BackgroundShape shape : {BackgroundShape::kSquare, BackgroundShape::kRounded, BackgroundShape::kCircle})
    EXPECT_EQ(ParseBackgroundShape(BackgroundShapeName(shape)), shape);
  EXPECT_EQ(ParseBackgroundShape("oval"), std::nullopt);
  // Names are matched case-sensitively.
  EXPECT_EQ(ParseBackgroundShape("Circle"), std::nullopt);
}

}  // namespace
}  // namespace tolvane
