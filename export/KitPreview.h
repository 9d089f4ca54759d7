#pragma once
#include <span>
#include <string>

#include "imaging/Color.h"

namespace tolvane {

// preview.html of a web set: the favicons in a tab at 16 and 32 pixels on a
// light and a dark tab, the touch icon, and the maskable icon under the
// launchers' masks (circle, squircle, rounded square, Android's teardrop).
// The page loads nothing but the set's own files: no script, no font, no
// address elsewhere; its masks are inline.
std::string WebPreviewPage(const std::string& name);

// preview.html of a desktop set: the hicolor icons named `id` at `sides` on
// a light and a dark panel, and the symbolic icon.
std::string DesktopPreviewPage(const std::string& id, std::span<const int> sides);

// preview.html of an Android set: the adaptive icon drawn from its layers
// (the background colour and the foreground's path data, inline) as a
// launcher shows it, the middle 72 of its 108 dp, under the circle,
// squircle, rounded-square and teardrop masks, in colour and as a themed
// (monochrome) icon; then the legacy icons at every density.
std::string AndroidPreviewPage(const std::string& title, const std::string& pathData, bool evenOdd, TColor glyph,
                               TColor background);

}  // namespace tolvane
