#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/OutlineIcons.h"

namespace tolvane {

// Draws `outline`, placed in an icon of `size` pixels (26.6, y up, the
// icon's bottom-left at the origin), antialiased into `coverage` (size x size
// bytes, rows top first, all 0 before), clipped to the icon, one column of at
// most `columnWidth` pixels at a time.
//
// FreeType keeps the cells of a pixel row in a pool of fixed size, and a long
// edge a hair off the horizontal (a bar a font draws almost level) crosses
// more cells in its row than the pool holds once the icon is large: the
// whole-icon render fails with FT_Err_Raster_Overflow. A narrower column
// holds fewer cells in each row, and the cells left of a column still carry
// their cover into it, so the coverage is exactly the whole render's. A
// column that still overflows is split in two until it fits.
// Returns 0 or FreeType's error.
FT_Error DrawOutlineInColumns(FT_Library library, FT_Outline& outline, int size, int columnWidth, Coverage& coverage);

}  // namespace tolvane
