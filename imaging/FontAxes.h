#pragma once
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tolvane {

// A variable font's axis set by the user: its four-letter tag ("wght",
// "FILL", "opsz") and a value in the axis's own units.
struct FontAxis {
  std::string tag;
  double value = 0;
};

// Where a variable face is drawn: a design coordinate for every axis of the
// face (16.16), and the optical size axis where it follows each icon's pixel
// size, that is where the face has one and the user did not set it.
struct AxisSettings {
  std::vector<FT_Fixed> coordinates;  // empty: the face's default instance
  int opticalAxis = -1;               // index into `coordinates`, or -1
  FT_Fixed opticalLeast = 0;
  FT_Fixed opticalMost = 0;
};

// The settings of `axes` on `face` (of the font file `file`), the face's
// defaults for the axes not named. Throws Failure(kUnknownAxis) for a tag the
// face has no axis for (every tag of a face that is not variable), and
// Failure(kAxisRange) for a value outside its axis's range: a clamped value
// would draw another design than the one asked for.
AxisSettings SettleAxes(FT_Face face, const std::vector<FontAxis>& axes, const std::string& file);

// Puts `face` where `settings` say, its optical size at `pixels` where it
// follows the icon's size (pixels <= 0: the axis's default).
void ApplyAxes(FT_Face face, const AxisSettings& settings, double pixels = 0);

}  // namespace tolvane
