#include "imaging/BlendTable.h"

namespace tolvane {
namespace {

std::uint8_t Blend(std::uint8_t background, std::uint8_t foreground, int coverage) {
  const int delta = (int(foreground) - int(background)) * coverage;
  const int rounded = delta >= 0 ? (delta + kCoverageMax / 2) / kCoverageMax
                                 : -((-delta + kCoverageMax / 2) / kCoverageMax);
  return std::uint8_t(background + rounded);
}

}  // namespace

BlendTable::BlendTable(TColor foreground, TColor background) {
  const std::uint8_t fore[3] = {BlueOf(foreground), GreenOf(foreground), RedOf(foreground)};
  const std::uint8_t back[3] = {BlueOf(background), GreenOf(background), RedOf(background)};
  for (int c = 0; c <= kCoverageMax; ++c) {
    for (int channel = 0; channel < 3; ++channel) bgr[c][channel] = Blend(back[channel], fore[channel], c);
    const TColor blended = MakeColor(bgr[c][2], bgr[c][1], bgr[c][0]);
    if (background != kTransColor && c < kCoverageMax && blended == kTransColor)
      bgr[c] = {BlueOf(kKeyStandIn), GreenOf(kKeyStandIn), RedOf(kKeyStandIn)};
    inks[c] = bgr[c] != bgr[0];
  }
}

}  // namespace tolvane
