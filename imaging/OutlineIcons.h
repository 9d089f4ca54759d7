#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/RenderMode.h"

namespace tolvane {
class FontLibrary;
}

namespace tolvane {

// One icon's glyph coverage, a byte a pixel, rows top first: 0 is background,
// 255 the glyph colour.
using Coverage = std::vector<std::uint8_t>;

// How the glyph sits in the icon, as the sampled icons place it.
struct IconLayout {
  bool bold = false;
  bool center = true;      // cropped to its ink and centred, else where the canvas's cell puts it
  int marginPercent = 0;   // background border on each side
  int canvasSide = 512;    // the canvas the uncentred placement is taken from
};

// The coverage of `character` in `fonts` at each of `sizes`, drawn straight from its
// outline at that size, hinted wherever hinting keeps the ink within half a
// pixel of where the outline puts it: for RenderMode::kCrisp fully hinted, in
// two levels (0 or 255 only) that keep every stroke whole; for
// RenderMode::kSmooth antialiased with light hinting.
// A glyph with ink never gives an icon without any.
std::vector<Coverage> DrawOutlineIcons(FontLibrary& fonts, char32_t character, const IconLayout& layout, RenderMode mode,
                                       std::span<const int> sizes);

}  // namespace tolvane
