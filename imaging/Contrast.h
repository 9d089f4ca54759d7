#pragma once
#include "imaging/Color.h"

namespace tolvane {

// The tab colours a favicon is seen on: a light browser's and a dark one's.
inline constexpr TColor kLightTab = 0xFFFFFF;
inline constexpr TColor kDarkTab = MakeColor(0x35, 0x36, 0x3A);

// The least contrast a glyph keeps against the tab it is drawn on, as the
// contrast rule for graphics asks.
inline constexpr double kLeastGlyphContrast = 3.0;

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(TColor color);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(TColor a, TColor b);

// The contrast the automatic dark-scheme colour aims at: well above
// kLeastGlyphContrast, so that the thin strokes of a glyph, which a small
// icon draws in part-covered pixels only, still reach that. A one-pixel
// line on a half pixel (⏐ U+23D0) is covered about halfway in each of two
// columns: at 4.5:1 those pixels reach only 2.3:1, at 9:1 about 3.6:1.
inline constexpr double kDarkSchemeGlyphContrast = 9.0;

// The glyph colour shown on a dark tab: `glyph` itself where it reaches
// kDarkSchemeGlyphContrast against kDarkTab, else `glyph` mixed with white
// by the least share that reaches it (its hue kept, made lighter). White
// reaches about 12:1, so there always is one.
TColor DarkSchemeGlyphColor(TColor glyph);

}  // namespace tolvane
