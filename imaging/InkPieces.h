#pragma once
#include <cstdint>
#include <vector>

#include "imaging/Bitmap.h"

namespace tolvane {

// The alpha from which a smooth icon's pixel counts as ink to the eye.
inline constexpr std::uint8_t kVisibleInkAlpha = 64;

// How many separate pieces of ink an icon shows: groups of pixels whose
// alpha is at least `least`, touching at an edge or a corner.
int CountInkPieces(const Bitmap32& icon, std::uint8_t least = kVisibleInkAlpha);

// The same pieces as a label for each pixel, rows top first: 0 where there
// is no ink, else the piece's number from 1 to `count`.
std::vector<int> LabelInkPieces(const Bitmap32& icon, std::uint8_t least, int& count);

}  // namespace tolvane
