#pragma once
#include "imaging/OutlineIcons.h"

namespace tolvane {

// Two-level coverage (0 or 255) from an icon's antialiased coverage, `size`
// pixels square. A pixel is ink when the glyph covers half of it or more, and
// then what that threshold alone would lose comes back:
//  - a stroke thinner than a pixel, or running between pixel centres, that
//    the threshold breaks apart is joined again along its darkest pixels;
//  - a mark covering no pixel by half still shows, as its darkest pixel;
//  - a tip (the point of a star or an arrow, the end of a stem) reaches the
//    outermost row or column that the outline's box `ink` enters by a
//    quarter of a pixel or more, however little of it the point covers.
// So the two-level icon has no more pieces of ink than the coverage has, and
// its ink spans what the outline spans.
struct OutlineBox {
  double left = 0, top = 0, right = 0, bottom = 0;  // pixels, y down
};
Coverage ToTwoLevels(const Coverage& coverage, int size, const OutlineBox& ink);

// The two-level icon `twoLevels` with the tips hinting pulled in brought
// back: on each side where its ink falls short of the outermost line the
// unhinted outline's box `ink` enters by a quarter of a pixel or more, the
// darkest pixels of that line in the unhinted outline's `coverage` that touch
// the icon's ink (so no new piece starts).
Coverage WithTipsOf(const Coverage& twoLevels, const Coverage& coverage, int size, const OutlineBox& ink);

}  // namespace tolvane
