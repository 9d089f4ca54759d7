#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane {

// The outline of an opaque icon's background; outside it the icon is
// transparent. A transparent background has no shape (kSquare).
enum class BackgroundShape {
  kSquare,   // the whole icon, as ever
  kRounded,  // a square with rounded corners
  kCircle,   // the circle the icon's square holds
};

inline constexpr BackgroundShape kBackgroundShapes[] = {BackgroundShape::kSquare, BackgroundShape::kRounded,
                                                       BackgroundShape::kCircle};

// A rounded square's corner radius, as a share of the icon's side.
inline constexpr double kRoundedCornerShare = 0.2;

// "square", "rounded", "circle": the command line's and the settings file's names.
std::string_view BackgroundShapeName(BackgroundShape shape);
std::optional<BackgroundShape> ParseBackgroundShape(std::string_view name);

// The margin, in percent of the side, that puts the glyph's ink box wholly
// inside `shape` drawn `marginPercent` in from the icon's edge: the box's
// corners touch the shrunk circle or the shrunk rounded corners. The same
// margin for a square.
int ShapeMarginPercent(BackgroundShape shape, int marginPercent);

// How much of each pixel of an icon of `side` pixels the shape covers (0 to
// 255, rows top first): antialiased, or two-level (a pixel is in when its
// centre is).
std::vector<std::uint8_t> ShapeCoverage(BackgroundShape shape, int side, bool antialiased);

}  // namespace tolvane
