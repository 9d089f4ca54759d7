#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/ByteBuffer.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {

class FontLibrary;
struct IconPlan;

// The sets of files a site or a desktop application wants for its icon.
enum class IconKit { kWeb, kDesktop };
inline constexpr IconKit kIconKits[] = {IconKit::kWeb, IconKit::kDesktop};

// "web" or "desktop", as the command line spells them; none for other names.
std::optional<IconKit> IconKitNamed(std::string_view name);
std::string_view IconKitName(IconKit kit);

// One file of a set: its path below the output folder ('/' between folders)
// and its bytes.
struct KitFile {
  std::string path;
  Bytes bytes;
};

// The set's own folder below the output folder: "2603-web", "2603-desktop".
std::string KitFolderName(IconKit kit, char32_t character);

// The render mode of the set's icons of `side` pixels. Without a chosen mode,
// crisp up to 32 pixels (the favicon sizes stay sharp) and smooth above. A
// chosen mode holds, but the sides the sampled icons do not come in (180,
// 192, 512, 1024) are drawn smooth from the outline instead of sampled.
RenderMode KitRenderMode(std::optional<RenderMode> chosen, int side);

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
//   web:     favicon.ico (16, 32, 48), favicon.svg, apple-touch-icon.png
//            (180, opaque), icon-192.png, icon-512.png, icon-maskable-192.png,
//            icon-maskable-512.png (opaque, centred), site.webmanifest,
//            head.html;
//   desktop: XXXX.ico (16 to 256), XXXX.icns (16 to 1024),
//            hicolor/NxN/apps/XXXX.png (16 to 512), hicolor/scalable/apps/XXXX.svg.
std::vector<KitFile> MakeIconKit(FontLibrary& fonts, const IconPlan& plan, char32_t character);

}  // namespace tolvane
