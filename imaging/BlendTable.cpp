/*
 * Fills a table with one blend per coverage value, in sRGB bytes or, for EvenWeight, in linear
 * light, then passes it through KeepOffTheKey. That step must come last, since it replaces blends
 * equal to the key and derives inks from the final bytes.
 */
#include "imaging/BlendTable.h"

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

std::uint8_t Blend(std::uint8_t background, std::uint8_t foreground, int coverage) {
  const int delta = (int(foreground) - int(background)) * coverage;
  // Integer division cuts toward zero, so a falling channel is rounded on its magnitude: from 200
  // to 100 at coverage 128, 12800 / 255 rounds to 50 and gives 150.
  const int rounded = delta >= 0 ? (delta + kCoverageMax / 2) / kCoverageMax
                                 : -((-delta + kCoverageMax / 2) / kCoverageMax);
  return std::uint8_t(background + rounded);
}

// The sRGB transfer function and its inverse, on 0..1.
double ToLinear(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}
double ToSrgb(double linear) {
  linear = std::clamp(linear, 0.0, 1.0);
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

}  // namespace

BlendTable::BlendTable(TColor foreground, TColor background) {
  const std::uint8_t fore[3] = {BlueOf(foreground), GreenOf(foreground), RedOf(foreground)};
  const std::uint8_t back[3] = {BlueOf(background), GreenOf(background), RedOf(background)};
  for (int c = 0; c <= kCoverageMax; ++c)
    for (int channel = 0; channel < 3; ++channel) bgr[c][channel] = Blend(back[channel], fore[channel], c);
  KeepOffTheKey(background);
}

BlendTable BlendTable::EvenWeight(TColor foreground, TColor background) {
  return BlendTable(foreground, background, EvenWeightTag{});
}

BlendTable::BlendTable(TColor foreground, TColor background, EvenWeightTag) {
  const std::uint8_t fore[3] = {BlueOf(foreground), GreenOf(foreground), RedOf(foreground)};
  const std::uint8_t back[3] = {BlueOf(background), GreenOf(background), RedOf(background)};
  for (int c = 0; c <= kCoverageMax; ++c) {
    // The weight is 0 at no coverage and 1 at full, so both ends stay exact; coverage 128 gives
    // about 0.79 rather than 0.50.
    const double weight = 1.0 - ToLinear(1.0 - double(c) / kCoverageMax);
    for (int channel = 0; channel < 3; ++channel) {
      const double from = ToLinear(back[channel] / 255.0), to = ToLinear(fore[channel] / 255.0);
      bgr[c][channel] = std::uint8_t(std::lround(ToSrgb(from + (to - from) * weight) * 255.0));
    }
  }
  KeepOffTheKey(background);
}

void BlendTable::KeepOffTheKey(TColor background) {
  for (int c = 0; c <= kCoverageMax; ++c) {
    const TColor blended = MakeColor(bgr[c][2], bgr[c][1], bgr[c][0]);
    // Over a background that is itself the key, blends equal to the key are left as they are.
    if (background != kTransColor && c < kCoverageMax && blended == kTransColor)
      bgr[c] = {BlueOf(kKeyStandIn), GreenOf(kKeyStandIn), RedOf(kKeyStandIn)};
    // Entry 0 is settled in the first pass, so later entries compare with its final bytes.
    inks[c] = bgr[c] != bgr[0];
  }
}

}  // namespace tolvane
