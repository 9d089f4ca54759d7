#include "export/IconKit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "export/FileNames.h"
#include "export/IcnsWriter.h"
#include "export/IcoWriter.h"
#include "export/IconRequest.h"
#include "export/PngWriter.h"
#include "export/SvgWriter.h"
#include "export/TransparencyKey.h"

namespace tolvane {
namespace {

// The sides the sampled icons are known at, as the three files and --sizes
// have them; the sets' other sides are drawn from the outline.
constexpr std::array<int, 7> kSampledSides = {16, 24, 32, 48, 64, 128, 256};
constexpr int kLargestCrispDefault = 32;

constexpr std::array<int, 3> kFaviconSides = {16, 32, 48};
constexpr int kTouchIconSide = 180;
constexpr std::array<int, 2> kManifestSides = {192, 512};
constexpr std::array<int, 7> kDesktopIcoSides = {16, 24, 32, 48, 64, 128, 256};
constexpr std::array<int, 7> kIcnsSides = {16, 32, 64, 128, 256, 512, 1024};
constexpr std::array<int, 8> kHicolorSides = {16, 24, 32, 48, 64, 128, 256, 512};

// Draws one icon of `side` pixels as the set draws it.
Bitmap32 DrawIcon(FontLibrary& fonts, PreviewOptions look, std::optional<RenderMode> render, int side) {
  look.render = KitRenderMode(render, side);
  std::vector<AlphaPlane> alpha;
  const int sides[] = {side};
  const std::vector<Bitmap24> images = ComposeIcons(fonts, look, sides, &alpha);
  return WithAlphaOrKey(images[0], alpha[0], kTransColor);
}

// The touch and maskable icons: opaque squares, which the platforms cut to
// their own shapes.
PreviewOptions Opaque(PreviewOptions look) {
  if (look.transparent) look.chosenBackground = kOpaqueFallback;
  look.transparent = false;
  look.shape = BackgroundShape::kSquare;
  return look;
}

std::string Side(int side) { return std::to_string(side) + "x" + std::to_string(side); }

std::string HexColor(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(color), GreenOf(color), BlueOf(color));
  return text;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string Manifest(TColor background) {
  std::string icons;
  for (const char* purpose : {"any", "maskable"})
    for (int side : kManifestSides) {
      const std::string name = std::string(purpose) == "any" ? "icon-" + std::to_string(side) + ".png"
                                                             : "icon-maskable-" + std::to_string(side) + ".png";
      if (!icons.empty()) icons += ",\n";
      icons += "    {\"src\": \"" + name + "\", \"sizes\": \"" + Side(side) +
               "\", \"type\": \"image/png\", \"purpose\": \"" + purpose + "\"}";
    }
  return "{\n  \"icons\": [\n" + icons + "\n  ],\n  \"background_color\": \"" + HexColor(background) + "\"\n}\n";
}

// The lines that name the set's files in a page's head; the files are taken
// to lie at the site's root, where browsers also look for favicon.ico.
std::string HeadLines() {
  return "<link rel=\"icon\" href=\"/favicon.ico\" sizes=\"16x16 32x32 48x48\">\n"
         "<link rel=\"icon\" href=\"/favicon.svg\" type=\"image/svg+xml\">\n"
         "<link rel=\"apple-touch-icon\" href=\"/apple-touch-icon.png\">\n"
         "<link rel=\"manifest\" href=\"/site.webmanifest\">\n";
}

std::vector<KitFile> WebKit(FontLibrary& fonts, const PreviewOptions& look, std::optional<RenderMode> render) {
  const std::string folder = KitFolderName(IconKit::kWeb, look.character) + "/";
  std::vector<KitFile> files;
  std::vector<Bitmap32> favicons;
  for (int side : kFaviconSides) favicons.push_back(DrawIcon(fonts, look, render, side));
  files.push_back({folder + "favicon.ico", EncodeMultiIco(favicons, PngDeflate::kRuns)});
  files.push_back({folder + "favicon.svg", EncodeSvgIcon(fonts, look)});

  PreviewOptions touch = Opaque(look);
  touch.marginPercent = std::max(touch.marginPercent, kTouchIconMargin);
  files.push_back({folder + "apple-touch-icon.png", EncodePng(DrawIcon(fonts, touch, render, kTouchIconSide), PngDeflate::kRuns)});
  for (int side : kManifestSides)
    files.push_back({folder + "icon-" + std::to_string(side) + ".png", EncodePng(DrawIcon(fonts, look, render, side), PngDeflate::kRuns)});

  PreviewOptions maskable = Opaque(look);
  maskable.center = true;
  maskable.marginPercent = std::max(maskable.marginPercent, kMaskableMargin);
  for (int side : kManifestSides)
    files.push_back(
        {folder + "icon-maskable-" + std::to_string(side) + ".png", EncodePng(DrawIcon(fonts, maskable, render, side), PngDeflate::kRuns)});
  files.push_back({folder + "site.webmanifest", Text(Manifest(maskable.chosenBackground))});
  files.push_back({folder + "head.html", Text(HeadLines())});
  return files;
}

std::vector<KitFile> DesktopKit(FontLibrary& fonts, const PreviewOptions& look, std::optional<RenderMode> render) {
  const std::string folder = KitFolderName(IconKit::kDesktop, look.character) + "/";
  const std::string stem = FileStem(look.character);
  // Each side is drawn once and shared by the files that hold it.
  std::vector<int> sides;
  for (auto list : {std::span<const int>(kDesktopIcoSides), std::span<const int>(kIcnsSides),
                    std::span<const int>(kHicolorSides)})
    for (int side : list)
      if (std::find(sides.begin(), sides.end(), side) == sides.end()) sides.push_back(side);
  std::vector<Bitmap32> drawn;
  for (int side : sides) drawn.push_back(DrawIcon(fonts, look, render, side));
  // The .icns file and the hicolor folders hold the same PNGs: each is
  // encoded once, when first wanted.
  std::vector<std::optional<Bytes>> pngs(sides.size());
  auto png = [&](int side) -> const Bytes& {
    const std::size_t index = std::size_t(std::find(sides.begin(), sides.end(), side) - sides.begin());
    if (!pngs[index]) pngs[index] = EncodePng(drawn[index], PngDeflate::kRuns);
    return *pngs[index];
  };

  std::vector<KitFile> files;
  // The .ico file's sides come first among those drawn, in its order.
  files.push_back({folder + stem + ".ico", EncodeMultiIco(std::span(drawn).first(kDesktopIcoSides.size()), PngDeflate::kRuns)});
  std::vector<IcnsPng> icns;
  for (int side : kIcnsSides) icns.push_back({side, &png(side)});
  files.push_back({folder + stem + ".icns", EncodeIcnsPngs(icns)});
  for (int side : kHicolorSides)
    files.push_back({folder + "hicolor/" + Side(side) + "/apps/" + stem + ".png", png(side)});
  files.push_back({folder + "hicolor/scalable/apps/" + stem + ".svg", EncodeSvgIcon(fonts, look)});
  return files;
}

}  // namespace

std::string_view IconKitName(IconKit kit) { return kit == IconKit::kWeb ? "web" : "desktop"; }

std::optional<IconKit> IconKitNamed(std::string_view name) {
  for (IconKit kit : kIconKits)
    if (IconKitName(kit) == name) return kit;
  return std::nullopt;
}

std::string KitFolderName(IconKit kit, char32_t character) {
  return FileStem(character) + "-" + std::string(IconKitName(kit));
}

RenderMode KitRenderMode(std::optional<RenderMode> chosen, int side) {
  if (!chosen) return side <= kLargestCrispDefault ? RenderMode::kCrisp : RenderMode::kSmooth;
  if (*chosen == RenderMode::kSample && std::find(kSampledSides.begin(), kSampledSides.end(), side) == kSampledSides.end())
    return RenderMode::kSmooth;
  return *chosen;
}

std::vector<KitFile> MakeIconKit(FontLibrary& fonts, const IconPlan& plan, char32_t character) {
  PreviewOptions look = plan.look;
  look.character = character;
  return plan.kit == IconKit::kWeb ? WebKit(fonts, look, plan.render) : DesktopKit(fonts, look, plan.render);
}

}  // namespace tolvane
