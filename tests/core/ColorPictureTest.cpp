// Colour pictures' building blocks: resampling in linear light with
// premultiplied alpha, composing over the background, when a symbol shows
// as emoji, and the base64 of embedded images.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/Base64.h"
#include "imaging/ColorIcons.h"
#include "imaging/ColorResample.h"
#include "imaging/EmojiPresentation.h"

namespace tolvane {
namespace {

// Blue, green, red, alpha, premultiplied, a pixel.
using Bgra = std::vector<std::uint8_t>;

ColorRaster Shrink(const Bgra& image, int width, int height, double scale) {
  ColorRaster raster(int(std::ceil(width * scale)), int(std::ceil(height * scale)));
  PaintResampled(image, width, height, ImagePlacement{scale, scale, 0, 0}, raster);
  return raster;
}

TEST(ColorResample, ShrinksInLinearLightWithPremultipliedAlpha) {
  struct Case {
    const char* what;
    Bgra image;  // 2 x 1
    float red, green, blue, alpha;  // the one pixel it shrinks to, premultiplied sRGB
  };
  const Case cases[] = {
      // Half black, half white is half the light: sRGB 188, not 128.
      {"black and white", {0, 0, 0, 255, 255, 255, 255, 255}, 188 / 255.f, 188 / 255.f, 188 / 255.f, 1},
      // A clear pixel's colour counts for nothing: no green fringe.
      {"red and clear", {0, 0, 255, 255, 0, 0, 0, 0}, 0.5f, 0, 0, 0.5f},
      {"two reds", {0, 0, 255, 255, 0, 0, 255, 255}, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColorRaster raster(1, 1);
    PaintResampled(c.image, 2, 1, ImagePlacement{0.5, 1, 0, 0}, raster);
    const float* p = raster.pixel(0, 0);
    EXPECT_NEAR(p[0], c.red, 0.005);
    EXPECT_NEAR(p[1], c.green, 0.005);
    EXPECT_NEAR(p[2], c.blue, 0.005);
    EXPECT_NEAR(p[3], c.alpha, 0.005);
  }
}

TEST(ColorResample, EnlargesSmoothlyWithinRange) {
  Bgra image;
  for (int i = 0; i < 16; ++i) image.insert(image.end(), {std::uint8_t(i * 16), 40, 200, 255});
  const ColorRaster raster = Shrink(image, 4, 4, 8);
  for (int y = 0; y < raster.height(); ++y)
    for (int x = 0; x < raster.width(); ++x) {
      const float* p = raster.pixel(x, y);
      for (int c = 0; c < 3; ++c) {
        EXPECT_GE(p[c], 0);
        EXPECT_LE(p[c], p[3] + 1e-6);  // premultiplied colour never exceeds its alpha
      }
    }
  EXPECT_NEAR(raster.pixel(16, 16)[3], 1, 1e-4);  // inside, opaque
}

TEST(ColorResample, WildPlacementsPaintNothingOrStayOnTheRaster) {
  const Bgra image(4 * 4 * 4, 255);
  const ImagePlacement placements[] = {
      {1e12, 1e12, -5e11, -5e11}, {1e-12, 1e-12, 3, 3}, {NAN, 1, 0, 0}, {1, 1, INFINITY, 0}, {-2, 2, 0, 0},
      {1, 1, 1e9, 1e9},
  };
  for (const ImagePlacement& placement : placements) {
    ColorRaster raster(8, 8);
    PaintResampled(image, 4, 4, placement, raster);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_LE(raster.pixel(x, y)[3], 1.0f + 1e-5f);
  }
}

TEST(ColorPicture, ComposesOverTheBackgroundOrKeepsItsAlpha) {
  ColorRaster picture(2, 1);
  // Half-covering pure red, premultiplied; and nothing.
  picture.pixel(0, 0)[0] = 0.5f;
  picture.pixel(0, 0)[3] = 0.5f;
  std::vector<std::uint8_t> alpha;
  const Bitmap24 clear = PaintColorPicture(picture, kTransColor, &alpha);
  EXPECT_EQ(clear.pixel(0, 0), MakeColor(255, 0, 0));  // its own colour, unpremultiplied
  EXPECT_EQ(alpha, (std::vector<std::uint8_t>{128, 0}));
  const Bitmap24 onWhite = PaintColorPicture(picture, MakeColor(255, 255, 255), &alpha);
  EXPECT_EQ(onWhite.pixel(0, 0), MakeColor(255, 128, 128));
  EXPECT_EQ(onWhite.pixel(1, 0), MakeColor(255, 255, 255));
  EXPECT_TRUE(alpha.empty());
  // An opaque pixel that would come out as the transparency key stays opaque.
  ColorRaster key(1, 1);
  float* p = key.pixel(0, 0);
  p[0] = RedOf(kTransColor) / 255.f;
  p[1] = GreenOf(kTransColor) / 255.f;
  p[2] = BlueOf(kTransColor) / 255.f;
  p[3] = 1;
  EXPECT_EQ(PaintColorPicture(key, MakeColor(0, 0, 0), nullptr).pixel(0, 0), kKeyStandIn);
}

TEST(EmojiPresentation, FollowsUnicodesDefaultsAndSelectors) {
  const std::pair<std::u32string, bool> cases[] = {
      {U"\u23F0", true},                       // alarm clock: emoji by default
      {U"\u2600", false},                      // sun: text by default
      {U"\u2600\uFE0F", true},                 // asks for emoji
      {U"\U0001F600\uFE0E", false},            // asks for text
      {U"\u270C\U0001F3FB", true},             // a skin tone makes an emoji
      {U"\U0001F1EF\U0001F1F5", true},         // a flag
      {U"1\u20E3", false},                     // a keycap without the selector
      {U"1\uFE0F\u20E3", true},
      {U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F", true},  // tags
      {U"A", false},
  };
  for (const auto& [text, emoji] : cases) EXPECT_EQ(PresentsAsEmoji(text), emoji) << std::hex << unsigned(text[0]);
}

TEST(Base64, EncodesTheStandardsVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [bytes, text] : cases) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    EXPECT_EQ(Base64(data), text);
  }
}

}  // namespace
}  // namespace tolvane
