#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "imaging/OutlineIcons.h"

namespace tolvane {

// The darkest pixel a smooth icon must have before it counts as sharp: 75 %
// ink. A one-pixel stem that straddles two pixel columns (light hinting
// snaps only vertical positions) shows as two grey columns of about half.
inline constexpr std::uint8_t kSharpCoverage = 192;

// Where a smooth icon has no pixel of kSharpCoverage, moves its placed
// outline (26.6, y up, in an icon of `size` pixels) by the fraction of a
// pixel, at most half a pixel each way, that gives its thin strokes the
// darkest pixels, keeping the ink inside the icon, and draws it there into
// `coverage`. Strokes still too thin for any dark pixel are grown a little
// on every side, the least that makes one, and drawn so instead (`outline`
// keeps the moved but ungrown shape). An icon that is sharp already, or
// that nothing darkens, is left as it is. True when `coverage` changed.
bool SharpenFaintStrokes(FT_Library library, FT_Outline& outline, int size, Coverage& coverage);

}  // namespace tolvane
