#pragma once
#include <array>
#include <cstdint>

#include "imaging/Color.h"

namespace tolvane {

inline constexpr int kCoverageMax = 255;

// Every blend of a glyph colour over a background colour, by antialiasing
// coverage 0..255, as blue, green, red bytes: coverage 0 is the background
// exactly, 255 the glyph colour exactly, and each channel in between moves
// from the background toward the glyph colour by coverage/255, rounded.
//
// An edge blend that lands exactly on the transparency key would be a hole in
// a written file. Over an opaque background it takes the key's stand-in, as an
// opaque background equal to the key does; only the glyph colour itself, at
// full coverage, may be the key.
struct BlendTable {
  std::array<std::array<std::uint8_t, 3>, kCoverageMax + 1> bgr;
  // Whether a pixel of this coverage differs from the background.
  std::array<bool, kCoverageMax + 1> inks;

  BlendTable(TColor foreground, TColor background);

  // A light glyph on a darker background, blended so that its ink weighs
  // what the same coverage weighs dark on light. Blended in sRGB bytes, a
  // dark glyph's part-covered pixels take away more light than their
  // coverage and a light glyph's add less, so light-on-dark strokes look
  // thin. Here each channel moves, in linear light, from the background
  // toward the glyph colour by the share of light a dark-on-light pixel of
  // that coverage takes away: 1 - linear(1 - coverage/255).
  static BlendTable EvenWeight(TColor foreground, TColor background);

 private:
  struct EvenWeightTag {};
  BlendTable(TColor foreground, TColor background, EvenWeightTag);
  void KeepOffTheKey(TColor background);
};

}  // namespace tolvane
