#pragma once
#include <cstdint>

namespace tolvane {

// A colour packed as 0x00BBGGRR: red in the low byte. Pixels read back from an
// image are rebuilt into this packing and compared as whole integers.
using TColor = std::uint32_t;

constexpr TColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}
constexpr std::uint8_t RedOf(TColor c) { return std::uint8_t(c); }
constexpr std::uint8_t GreenOf(TColor c) { return std::uint8_t(c >> 8); }
constexpr std::uint8_t BlueOf(TColor c) { return std::uint8_t(c >> 16); }

// The transparency key: red 252, green 253, blue 254. Written files make
// exactly this colour transparent and nothing else.
constexpr TColor kTransColor = 0x00FEFDFC;

// The key one lower in its red channel: what an opaque pixel that would equal
// the key is drawn as, so that it stays opaque in a written file.
constexpr TColor kKeyStandIn = kTransColor - 1;

}  // namespace tolvane
