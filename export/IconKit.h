#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/ByteBuffer.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {

class FontLibrary;
struct IconPlan;

// The sets of files a site, a desktop application or an Android app wants
// for its icon.
enum class IconKit { kWeb, kDesktop, kAndroid };
inline constexpr IconKit kIconKits[] = {IconKit::kWeb, IconKit::kDesktop, IconKit::kAndroid};

// "web", "desktop" or "android", as the command line spells them; none for
// other names.
std::optional<IconKit> IconKitNamed(std::string_view name);
std::string_view IconKitName(IconKit kit);

// One file of a set: its path below the output folder ('/' between folders)
// and its bytes.
struct KitFile {
  std::string path;
  Bytes bytes;
};

// The set's own folder below the output folder: "2603-web", "2603-desktop",
// "2603-android".
std::string KitFolderName(IconKit kit, char32_t character);

// The render mode of the set's icons of `side` pixels. Without a chosen mode,
// the automatic one: each side up to 48 pixels crisp or smooth, whichever
// draws the glyph the more faithfully, as --render=auto has it, and smooth
// above. A chosen mode holds, but the sides the sampled icons do not come in
// (180, 192, 512, 1024) are drawn smooth from the outline instead of sampled.
RenderMode KitRenderMode(std::optional<RenderMode> chosen, int side);

// The names an installed web app goes by: the full one, and the short one
// under its icon (at most kShortNameGraphemes user-perceived characters).
struct AppNames {
  std::string name;
  std::string shortName;
};
inline constexpr std::size_t kShortNameGraphemes = 12;
inline constexpr std::size_t kMostNameCharacters = 45;

// What a set says of its app besides the pictures; each empty choice has
// its default.
struct KitTraits {
  // The web app's names for a character; empty, or giving an empty name:
  // "U+2603".
  std::function<AppNames(char32_t)> names;
  std::string base;                      // head.html's links: "" relative, else ending in '/'
  std::optional<TColor> darkGlyphColor;  // favicon.svg's glyph under a dark scheme (transparent sets)
  std::optional<std::string> appId;      // the desktop icons' name (reverse DNS); default the code point
};

// The glyph colour under a dark scheme in a transparent set's favicon.svg:
// the chosen one, else DarkSchemeGlyphColor of the glyph colour.
TColor DarkGlyphColor(const KitTraits& traits, TColor glyphColor);

// The opaque icons' background: the chosen colour, white when a transparent
// background was asked for.
inline constexpr TColor kOpaqueFallback = 0xFFFFFF;

// The apple-touch icon's margin at least, and the maskable icons'. The
// maskable icon's ink, cropped and centred, fills a square of 54 % of the
// side, whose corners lie 0.38 of the side from the centre: inside the safe
// circle of radius 0.4 that a mask keeps.
inline constexpr int kTouchIconMargin = 10;
inline constexpr int kMaskableMargin = 23;
inline constexpr double kMaskableSafeRadius = 0.4;

// Every file of the plan's set for `character`, drawn in `fonts` with the
// plan's look (colours, transparency, shape, bold, centring, margin) and each
// side in KitRenderMode(plan.render, side): paths below the output folder,
// in writing order.
//   web:     favicon.ico (16, 32, 48), favicon.svg (with a dark-scheme glyph
//            colour when transparent), apple-touch-icon.png (180, opaque),
//            icon-192.png, icon-512.png, icon-maskable-192.png,
//            icon-maskable-512.png (opaque, centred), icon-monochrome-512.png
//            (the glyph's shape in alpha), site.webmanifest, head.html,
//            preview.html;
//   desktop: ID.ico (16 to 256), ID.icns (16 to 1024),
//            hicolor/NxN/apps/ID.png (16 to 512), hicolor/scalable/apps/ID.svg,
//            hicolor/symbolic/apps/ID-symbolic.svg, ID.desktop, INSTALL.txt,
//            preview.html; ID the app id, else the code point XXXX;
//   android: res/mipmap-anydpi-v26/ic_launcher.xml and ic_launcher_round.xml
//            (adaptive icons: background colour, foreground, monochrome),
//            res/drawable/ic_launcher_foreground.xml and
//            ic_launcher_monochrome.xml (vector drawables of the outline,
//            its ink inside the 66 dp safe circle),
//            res/values/ic_launcher_background.xml,
//            res/mipmap-{m,h,xh,xxh,xxx}hdpi/ic_launcher.png (rounded square)
//            and ic_launcher_round.png (circle), 48 to 192, preview.html.
std::vector<KitFile> MakeIconKit(FontLibrary& fonts, const IconPlan& plan, char32_t character);

}  // namespace tolvane
