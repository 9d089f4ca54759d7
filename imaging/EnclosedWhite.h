#pragma once
#include "imaging/OutlineIcons.h"

namespace tolvane {

// The white an icon's ink encloses: the pixels covered less than half that
// no path through such pixels (stepping across edges, not corners) joins to
// the icon's edge, each counted by what it lacks of full coverage. A ring's
// hole, a white digit on a black disc, the gap between a double arrow's
// lines; not the background around the glyph.
double EnclosedWhite(const Coverage& coverage, int size);

}  // namespace tolvane
