#include "export/TransparencyKey.h"

namespace tolvane {

Bitmap32 ApplyTransparencyKey(const Bitmap24& image, TColor key) {
  Bitmap32 result(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* from = image.row(y);
    std::uint8_t* to = result.row(y);
    for (int x = 0; x < image.width(); ++x, from += 3, to += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = MakeColor(from[2], from[1], from[0]) == key ? kAlphaTransparent : kAlphaOpaque;
    }
  }
  return result;
}

Bitmap32 ApplyAlpha(const Bitmap24& image, std::span<const std::uint8_t> alpha) {
  Bitmap32 result(image.width(), image.height());
  std::size_t at = 0;
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* from = image.row(y);
    std::uint8_t* to = result.row(y);
    for (int x = 0; x < image.width(); ++x, from += 3, to += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = alpha[at++];
    }
  }
  return result;
}

Bitmap32 WithAlphaOrKey(const Bitmap24& image, std::span<const std::uint8_t> alpha, TColor key) {
  return alpha.empty() ? ApplyTransparencyKey(image, key) : ApplyAlpha(image, alpha);
}

}  // namespace tolvane
