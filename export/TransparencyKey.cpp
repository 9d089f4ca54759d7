/*
 * Turns a 24-bit image into a 32-bit one by copying the colour bytes and adding an alpha byte from
 * one of two sources: a comparison with a key colour, or a ready list of alpha values. Both go
 * through the same pixel loop, which takes the source as a callable.
 */
#include "export/TransparencyKey.h"

namespace tolvane {
namespace {

// The image's colours with the alpha `alphaOf(blue, green, red, index)` gives
// each pixel, counted in row order, written into `result` of the same size.
template <typename AlphaOf>
void WithAlpha(const Bitmap24& image, const AlphaOf& alphaOf, Bitmap32& result) {
  // Runs on across rows instead of restarting, so in an image 16 wide the pixel at x 3, y 2 gets
  // index 35.
  std::size_t at = 0;
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* from = image.row(y);
    std::uint8_t* to = result.row(y);
    for (int x = 0; x < image.width(); ++x, from += 3, to += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = alphaOf(from, at++);
    }
  }
}

auto KeyAlpha(TColor key) {
  return [key](const std::uint8_t* bgr, std::size_t) {
    return MakeColor(bgr[2], bgr[1], bgr[0]) == key ? kAlphaTransparent : kAlphaOpaque;
  };
}

// Only the span is captured, so its bytes must outlive the loop, and there must be one for each
// pixel.
auto GivenAlpha(std::span<const std::uint8_t> alpha) {
  return [alpha](const std::uint8_t*, std::size_t at) { return alpha[at]; };
}

}  // namespace

Bitmap32 ApplyTransparencyKey(const Bitmap24& image, TColor key) {
  Bitmap32 result(image.width(), image.height());
  WithAlpha(image, KeyAlpha(key), result);
  return result;
}

Bitmap32 ApplyAlpha(const Bitmap24& image, std::span<const std::uint8_t> alpha) {
  Bitmap32 result(image.width(), image.height());
  WithAlpha(image, GivenAlpha(alpha), result);
  return result;
}

Bitmap32 WithAlphaOrKey(const Bitmap24& image, std::span<const std::uint8_t> alpha, TColor key) {
  return alpha.empty() ? ApplyTransparencyKey(image, key) : ApplyAlpha(image, alpha);
}

// All four bytes of each pixel are overwritten, so what `into` held before does not show through.
void WithAlphaOrKeyInto(const Bitmap24& image, std::span<const std::uint8_t> alpha, TColor key, Bitmap32& into) {
  if (alpha.empty())
    WithAlpha(image, KeyAlpha(key), into);
  else
    WithAlpha(image, GivenAlpha(alpha), into);
}

}  // namespace tolvane
