// SVG icons: drawn by librsvg at 512 px their ink is the smooth 512 px icon's,
// whatever the placement; they are well-formed XML with no text element; the
// background is a square of the chosen colour unless transparent.
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include "tests/support/TestFonts.h"
#include "export/SvgWriter.h"
#include "tests/support/SvgRendering.h"

namespace tolvane {
namespace {

using testing::InkOverlap;
using testing::RenderWithRsvg;
using testing::SmoothCoverage;
using testing::Text;

constexpr int kSide = 512;
constexpr double kLeastOverlap = 0.97;

struct Placement {
  const char* name;
  char16_t character;
  bool bold;
  bool center;
  int marginPercent;
};

// Curves and holes (alarm clock, snowman, hiragana), straight strokes (box
// drawing), a tiny mark (braille dot), a glyph that overflows the canvas
// uncentred (a wide arrow), synthetic bold on a fallback face.
constexpr Placement kPlacements[] = {
    {"alarm clock", 0x23F0, false, true, 0},     {"snowman", 0x2603, false, true, 0},
    {"hiragana a bold", 0x3042, true, true, 10}, {"box drawing", 0x253C, false, false, 0},
    {"braille dot", 0x2801, false, false, 0},    {"braille dot centred", 0x2801, false, true, 25},
    {"long arrow", 0x27F7, false, false, 5},     {"square era name", 0x337B, true, false, 0},
    {"circled digit bold", 0x2460, true, true, 40},
};

PreviewOptions LookOf(const Placement& placement) {
  PreviewOptions look;
  look.character = placement.character;
  look.bold = placement.bold;
  look.center = placement.center;
  look.marginPercent = placement.marginPercent;
  look.glyphColor = 0x3366CC;
  return look;
}

TEST(SvgIcon, InkMatchesTheSmoothIconAtFullSize) {
  for (const Placement& placement : kPlacements) {
    SCOPED_TRACE(placement.name);
    PreviewOptions look = LookOf(placement);
    look.transparent = true;
    std::string error;
    const QImage drawn = RenderWithRsvg(Text(EncodeSvgIcon(InstalledFonts(), look)), kSide, &error);
    ASSERT_FALSE(drawn.isNull()) << error;
    ASSERT_EQ(drawn.width(), kSide);
    ASSERT_EQ(drawn.height(), kSide);
    const double overlap = InkOverlap(testing::AlphaOf(drawn, 0, 0, kSide), SmoothCoverage(look, kSide));
    EXPECT_GE(overlap, kLeastOverlap);
  }
}

TEST(SvgIcon, IsWellFormedWithOnlyShapes) {
  for (const Placement& placement : kPlacements) {
    SCOPED_TRACE(placement.name);
    PreviewOptions look = LookOf(placement);
    QXmlStreamReader xml(QByteArray::fromStdString(Text(EncodeSvgIcon(InstalledFonts(), look))));
    QStringList elements;
    while (!xml.atEnd())
      if (xml.readNext() == QXmlStreamReader::StartElement) elements << xml.name().toString();
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(elements, (QStringList{"svg", "rect", "path"}));
  }
}

TEST(SvgIcon, BackgroundIsTheChosenColourOrNone) {
  PreviewOptions look;
  look.character = 0x2603;
  look.glyphColor = 0x000000;
  look.chosenBackground = MakeColor(0x20, 0xA0, 0x40);
  const QImage opaque = RenderWithRsvg(Text(EncodeSvgIcon(InstalledFonts(), look)), 64);
  ASSERT_FALSE(opaque.isNull());
  EXPECT_EQ(opaque.pixel(0, 0), qRgba(0x20, 0xA0, 0x40, 255));
  EXPECT_EQ(opaque.pixel(63, 63), qRgba(0x20, 0xA0, 0x40, 255));
  look.transparent = true;
  const QImage clear = RenderWithRsvg(Text(EncodeSvgIcon(InstalledFonts(), look)), 64);
  ASSERT_FALSE(clear.isNull());
  EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 0);
}

// The shaped background as the bitmaps have it: librsvg's pixels differ from
// the smooth icon's alpha only along the antialiased edge, and the glyph
// (a solid block, filling its ink box) is cut by nothing when centred.
TEST(SvgIcon, ShapedBackgroundMatchesTheSmoothIcon) {
  for (BackgroundShape shape : {BackgroundShape::kRounded, BackgroundShape::kCircle}) {
    SCOPED_TRACE(std::string(BackgroundShapeName(shape)));
    PreviewOptions look;
    look.character = 0x2588;
    look.shape = shape;
    look.render = RenderMode::kSmooth;
    look.chosenBackground = MakeColor(0x20, 0xA0, 0x40);
    const QImage drawn = RenderWithRsvg(Text(EncodeSvgIcon(InstalledFonts(), look)), kSide);
    ASSERT_FALSE(drawn.isNull());
    std::vector<AlphaPlane> alpha;
    const int sides[] = {kSide};
    const std::vector<Bitmap24> smooth = ComposeIcons(InstalledFonts(), look, sides, &alpha);
    EXPECT_GE(InkOverlap(testing::AlphaOf(drawn, 0, 0, kSide), alpha[0]), 0.995);
    int glyphPixels = 0, apart = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const bool glyphInSvg = drawn.pixel(x, y) == qRgba(0, 0, 0, 255);
        const bool glyphInPng = smooth[0].pixel(x, y) == 0x000000;
        glyphPixels += glyphInPng;
        apart += glyphInSvg != glyphInPng;
      }
    EXPECT_GT(glyphPixels, kSide * kSide / 4);
    EXPECT_LT(apart, glyphPixels / 50);  // about the ink box's edge pixels, drawn antialiased
  }
}

TEST(SvgIcon, BlankCharacterIsTheBackgroundAlone) {
  PreviewOptions look;
  look.character = 0x3000;  // ideographic space
  const std::string svg = Text(EncodeSvgIcon(InstalledFonts(), look));
  EXPECT_EQ(svg.find("<path"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<rect"), std::string::npos) << svg;
}

}  // namespace
}  // namespace tolvane
