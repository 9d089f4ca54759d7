/*
 * Builds the launcher icon's XML as strings and leaves saving to the caller. The adaptive icon
 * refers to its layers by resource name, so the other two functions' output must be stored under
 * those names to resolve.
 */
#include "export/AndroidResources.h"

#include <cstdio>

#include "export/SvgWriter.h"

namespace tolvane {
namespace {

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
constexpr const char* kAndroidNamespace = "xmlns:android=\"http://schemas.android.com/apk/res/android\"";

// "#RRGGBB", as Android's colour resources spell it.
std::string AndroidColor(TColor color) {
  // Room for seven characters and the terminator: red 255, green 128, blue 0 gives #FF8000.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
  return text;
}

}  // namespace

std::string AdaptiveIconXml() {
  return std::string(kXmlHead) + "<adaptive-icon " + kAndroidNamespace + ">\n"
         "    <background android:drawable=\"@color/ic_launcher_background\"/>\n"
         "    <foreground android:drawable=\"@drawable/ic_launcher_foreground\"/>\n"
         "    <monochrome android:drawable=\"@drawable/ic_launcher_monochrome\"/>\n"
         "</adaptive-icon>\n";
}

// Viewport and dp size are both 108, so one path unit is one dp and the path needs no scaling
// here.
std::string VectorDrawableXml(const GlyphPath& path, TColor color) {
  const std::string side = std::to_string(kAdaptiveSide);
  std::string xml = std::string(kXmlHead) + "<vector " + kAndroidNamespace + "\n"
                    "    android:width=\"" + side + "dp\"\n"
                    "    android:height=\"" + side + "dp\"\n"
                    "    android:viewportWidth=\"" + side + "\"\n"
                    "    android:viewportHeight=\"" + side + "\">\n";
  // A glyph without ink still yields a well-formed drawable, just with no path element.
  if (!path.segments.empty()) {
    xml += "    <path\n"
           "        android:fillColor=\"" + AndroidColor(color) + "\"\n";
    // Android fills by the non-zero rule by default, so only even-odd paths need the attribute.
    if (path.evenOdd) xml += "        android:fillType=\"evenOdd\"\n";
    xml += "        android:pathData=\"" + SvgPathData(path) + "\"/>\n";
  }
  return xml + "</vector>\n";
}

std::string BackgroundColorXml(TColor color) {
  return std::string(kXmlHead) + "<resources>\n    <color name=\"ic_launcher_background\">" + AndroidColor(color) +
         "</color>\n</resources>\n";
}

}  // namespace tolvane
