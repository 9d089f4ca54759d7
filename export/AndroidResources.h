#pragma once
#include <string>

#include "imaging/Color.h"
#include "imaging/GlyphPath.h"

namespace tolvane {

// An adaptive icon's layers are 108 dp squares; launchers show the middle
// 72 dp and keep at least the circle of 66 dp about the centre whatever
// their mask, so the foreground's ink stays inside it.
inline constexpr int kAdaptiveSide = 108;
inline constexpr double kAdaptiveSafeRadius = 33.0;
// The ink, cropped and centred, fills a square of 42 % of the side, whose
// corners lie 0.297 of the side (32.1 dp) from the centre.
inline constexpr int kAdaptiveMargin = 29;

// res/mipmap-anydpi-v26/ic_launcher.xml (and _round): the background
// colour, the foreground and the monochrome layer of Android 13's themed
// icons.
std::string AdaptiveIconXml();

// res/drawable/ic_launcher_foreground.xml and ic_launcher_monochrome.xml:
// `path` (placed in a kAdaptiveSide square) as a vector drawable in `color`.
std::string VectorDrawableXml(const GlyphPath& path, TColor color);

// res/values/ic_launcher_background.xml: the background layer's colour.
std::string BackgroundColorXml(TColor color);

}  // namespace tolvane
