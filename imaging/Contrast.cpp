/*
 * Lightens a glyph colour for a dark tab by trying blends with white in rising shares, each
 * measured by a contrast ratio built on linearised, weighted channels.
 */
#include "imaging/Contrast.h"

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t Mix(std::uint8_t channel, int share, int of) {
  // Adding of / 2 rounds to the nearest value: channel 0 at share 1 of 255 gives (255 + 127) / 255
  // = 1, and share 0 returns the channel unchanged.
  return std::uint8_t((channel * (of - share) + 255 * share + of / 2) / of);
}

}  // namespace

double RelativeLuminance(TColor color) {
  return 0.2126 * Linear(RedOf(color)) + 0.7152 * Linear(GreenOf(color)) + 0.0722 * Linear(BlueOf(color));
}

double ContrastRatio(TColor a, TColor b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor DarkSchemeGlyphColor(TColor glyph) {
  // Luminance grows with the share of white, so the first share that
  // reaches the ratio is the least.
  constexpr int kSteps = 255;
  for (int share = 0; share <= kSteps; ++share) {
    const TColor mixed =
        MakeColor(Mix(RedOf(glyph), share, kSteps), Mix(GreenOf(glyph), share, kSteps), Mix(BlueOf(glyph), share, kSteps));
    if (ContrastRatio(mixed, kDarkTab) >= kDarkSchemeGlyphContrast) return mixed;
  }
  // The last step has already tried pure white, so only a lighter kDarkTab or a higher target
  // could lead here.
  return 0xFFFFFF;
}

}  // namespace tolvane
