#include "export/IconKit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "export/AndroidResources.h"
#include "export/DesktopEntry.h"
#include "export/FileNames.h"
#include "export/IcnsWriter.h"
#include "export/IcoWriter.h"
#include "export/IconRequest.h"
#include "export/PngWriter.h"
#include "export/SvgWriter.h"
#include "export/KitCanvas.h"
#include "export/KitPreview.h"
#include "export/TransparencyKey.h"
#include "export/WebTexts.h"
#include "imaging/ColorIcons.h"
#include "imaging/Contrast.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphPath.h"
#include "imaging/OutlineIcons.h"
#include "imaging/TextSymbols.h"

namespace tolvane {
namespace {

// The sides the sampled icons are known at, as the three files and --sizes
// have them; the sets' other sides are drawn from the outline.
constexpr std::array<int, 7> kSampledSides = {16, 24, 32, 48, 64, 128, 256};

constexpr std::array<int, 3> kFaviconSides = {16, 32, 48};
constexpr int kTouchIconSide = 180;
constexpr std::array<int, 2> kManifestSides = {192, 512};
constexpr int kMonochromeSide = 512;
// The Windows shell's sizes (20, 40 and 96 for its small, medium and
// extra-large views) among the usual ones.
constexpr std::array<int, 10> kDesktopIcoSides = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};
constexpr std::array<int, 7> kIcnsSides = {16, 32, 64, 128, 256, 512, 1024};
// The sizes the hicolor theme's index lists for applications.
constexpr std::array<int, 12> kHicolorSides = {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 256, 512};
// GNOME's symbolic icons are drawn in one colour, which the toolkit
// replaces with the theme's foreground.
constexpr TColor kSymbolicColor = MakeColor(0x2E, 0x34, 0x36);

// The themed and symbolic icons are one colour: a colour picture's own
// glyph where a font has one, else its silhouette.
PreviewOptions OneColour(FontLibrary& fonts, PreviewOptions look) {
  const GlyphSource source = fonts.resolve(look.character, look.bold).source;
  if (source != GlyphSource::kMissing && source != GlyphSource::kBlank) look.color = ColorChoice::kOff;
  return look;
}

// The touch and maskable icons: opaque squares, which the platforms cut to
// their own shapes.
PreviewOptions Opaque(PreviewOptions look) {
  if (look.transparent) look.chosenBackground = kOpaqueFallback;
  look.transparent = false;
  look.shape = BackgroundShape::kSquare;
  return look;
}

// The maskable layout: opaque, centred, the ink inside the safe circle.
PreviewOptions Maskable(const PreviewOptions& look) {
  PreviewOptions maskable = Opaque(look);
  maskable.center = true;
  maskable.marginPercent = std::max(maskable.marginPercent, kMaskableMargin);
  return maskable;
}

std::string Side(int side) { return std::to_string(side) + "x" + std::to_string(side); }

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The names the traits give the character, "U+2603" where they give none.
AppNames NamesOf(const KitTraits& traits, char32_t character) {
  AppNames names = traits.names ? traits.names(character) : AppNames{};
  // A text is its own name.
  if (names.name.empty() && IsTextSymbol(character)) names = {Utf8Of(SymbolText(character)), {}};
  if (names.name.empty()) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(character));
    names = {code, code};
  }
  if (names.shortName.empty()) names.shortName = names.name;
  return names;
}

std::vector<KitFile> WebKit(FontLibrary& fonts, const PreviewOptions& look, std::optional<RenderMode> render,
                            const KitTraits& traits) {
  const std::string folder = KitFolderName(IconKit::kWeb, look.character) + "/";
  KitCanvas& canvas = KitCanvas::ForNewSet();
  std::vector<KitFile> files;
  // The favicons and the manifest's icons share one look: drawn together.
  std::vector<int> sides(kFaviconSides.begin(), kFaviconSides.end());
  sides.insert(sides.end(), kManifestSides.begin(), kManifestSides.end());
  const std::vector<const Bitmap32*> drawn = canvas.Draw(fonts, look, render, sides);
  const std::span<const Bitmap32* const> favicons = std::span(drawn).first(kFaviconSides.size());
  const std::span<const Bitmap32* const> manifest = std::span(drawn).subspan(kFaviconSides.size());
  files.push_back({folder + "favicon.ico", EncodeMultiIco(favicons, PngDeflate::kRuns)});
  // A clear favicon sits on the tab's own colour, light or dark.
  const std::optional<TColor> dark =
      look.transparent ? std::optional(DarkGlyphColor(traits, look.glyphColor)) : std::nullopt;
  files.push_back({folder + "favicon.svg", EncodeSvgIcon(fonts, look, dark)});

  PreviewOptions touch = Opaque(look);
  touch.marginPercent = std::max(touch.marginPercent, kTouchIconMargin);
  const int touchSides[] = {kTouchIconSide};
  files.push_back({folder + "apple-touch-icon.png", EncodePng(*canvas.Draw(fonts, touch, render, touchSides)[0], PngDeflate::kRuns)});
  std::vector<ManifestIcon> icons;
  for (std::size_t i = 0; i < kManifestSides.size(); ++i) {
    icons.push_back({"icon-" + std::to_string(kManifestSides[i]) + ".png", kManifestSides[i], "any"});
    files.push_back({folder + icons.back().src, EncodePng(*manifest[i], PngDeflate::kRuns)});
  }

  const PreviewOptions maskable = Maskable(look);
  const std::vector<const Bitmap32*> masked = canvas.Draw(fonts, maskable, render, kManifestSides);
  for (std::size_t i = 0; i < kManifestSides.size(); ++i) {
    icons.push_back({"icon-maskable-" + std::to_string(kManifestSides[i]) + ".png", kManifestSides[i], "maskable"});
    files.push_back({folder + icons.back().src, EncodePng(*masked[i], PngDeflate::kRuns)});
  }
  // The themed icon: only its alpha counts, laid out as the maskable one so
  // that a launcher's mask keeps it whole (and its glyph is the maskable
  // one's, drawn once).
  PreviewOptions monochrome = OneColour(fonts, maskable);
  monochrome.transparent = true;
  monochrome.glyphColor = 0x000000;
  const int monochromeSides[] = {kMonochromeSide};
  icons.push_back({"icon-monochrome-" + std::to_string(kMonochromeSide) + ".png", kMonochromeSide, "monochrome"});
  files.push_back({folder + icons.back().src,
                   EncodePng(*canvas.Draw(fonts, monochrome, render, monochromeSides)[0], PngDeflate::kRuns)});

  const AppNames names = NamesOf(traits, look.character);
  const TColor theme = maskable.chosenBackground;
  files.push_back({folder + "site.webmanifest", Text(WebManifest({names.name, names.shortName, theme, theme}, icons))});
  files.push_back({folder + "head.html", Text(HeadLines(traits.base, {theme, look.transparent ? kDarkTab : theme}))});
  files.push_back({folder + "preview.html", Text(WebPreviewPage(names.name))});
  return files;
}

// The launcher icon's legacy PNGs, by density, before adaptive icons.
constexpr std::array<std::pair<const char*, int>, 5> kLegacyLauncherSides = {
    {{"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144}, {"xxxhdpi", 192}}};

// The adaptive icon's densities, its 108 dp side in pixels at each.
constexpr std::array<std::pair<const char*, int>, 5> kAdaptiveDensitySides = {
    {{"mdpi", 108}, {"hdpi", 162}, {"xhdpi", 216}, {"xxhdpi", 324}, {"xxxhdpi", 432}}};

// A colour picture's adaptive layer: a clear PNG a density, cropped and
// centred inside the safe circle.
void AddAdaptivePngs(FontLibrary& fonts, const PreviewOptions& look, std::optional<RenderMode> render,
                     const std::string& folder, const std::string& name, std::vector<KitFile>& files) {
  PreviewOptions layer = look;
  layer.transparent = true;
  layer.center = true;
  layer.shape = BackgroundShape::kSquare;
  layer.marginPercent = std::max(look.marginPercent, kAdaptiveMargin);
  std::vector<int> sides;
  for (const auto& [density, side] : kAdaptiveDensitySides) sides.push_back(side);
  const std::vector<const Bitmap32*> drawn = KitCanvas::ForNewSet().Draw(fonts, layer, render, sides);
  for (std::size_t i = 0; i < sides.size(); ++i)
    files.push_back({folder + "drawable-" + kAdaptiveDensitySides[i].first + "/" + name + ".png",
                     EncodePng(*drawn[i], PngDeflate::kRuns)});
}

std::vector<KitFile> AndroidKit(FontLibrary& fonts, const PreviewOptions& look, std::optional<RenderMode> render) {
  const std::string folder = KitFolderName(IconKit::kAndroid, look.character) + "/res/";
  const PreviewOptions opaque = Opaque(look);
  // The foreground: the outline, cropped and centred inside the safe circle;
  // a colour picture as PNGs, and the monochrome layer from the one-colour
  // glyph where a font has one, else the picture, whose alpha alone counts.
  const IconLayout layout{look.bold, true, std::max(look.marginPercent, kAdaptiveMargin), kCanvasSide};
  const PreviewOptions oneColour = OneColour(fonts, look);
  const bool colour = ColorGlyphFor(fonts, look) != nullptr;
  const bool colourMonochrome = ColorGlyphFor(fonts, oneColour) != nullptr;
  const GlyphPath path =
      colourMonochrome ? GlyphPath{} : TraceGlyphPath(fonts, look.character, layout, kAdaptiveSide);
  std::vector<KitFile> files;
  files.push_back({folder + "mipmap-anydpi-v26/ic_launcher.xml", Text(AdaptiveIconXml())});
  files.push_back({folder + "mipmap-anydpi-v26/ic_launcher_round.xml", Text(AdaptiveIconXml())});
  if (colour)
    AddAdaptivePngs(fonts, look, render, folder, "ic_launcher_foreground", files);
  else
    files.push_back({folder + "drawable/ic_launcher_foreground.xml", Text(VectorDrawableXml(path, look.glyphColor))});
  if (colourMonochrome)
    AddAdaptivePngs(fonts, oneColour, render, folder, "ic_launcher_monochrome", files);
  else
    files.push_back({folder + "drawable/ic_launcher_monochrome.xml", Text(VectorDrawableXml(path, 0x000000))});
  files.push_back({folder + "values/ic_launcher_background.xml", Text(BackgroundColorXml(opaque.chosenBackground))});
  PreviewOptions legacy = opaque;
  legacy.center = true;
  legacy.marginPercent = std::max(legacy.marginPercent, kTouchIconMargin);
  KitCanvas& canvas = KitCanvas::ForNewSet();
  std::vector<int> sides;
  for (const auto& [density, side] : kLegacyLauncherSides) sides.push_back(side);
  legacy.shape = BackgroundShape::kRounded;
  const std::vector<const Bitmap32*> rounded = canvas.Draw(fonts, legacy, render, sides);
  legacy.shape = BackgroundShape::kCircle;
  const std::vector<const Bitmap32*> round = canvas.Draw(fonts, legacy, render, sides);
  for (std::size_t i = 0; i < kLegacyLauncherSides.size(); ++i) {
    const std::string density = folder + "mipmap-" + kLegacyLauncherSides[i].first + "/";
    files.push_back({density + "ic_launcher.png", EncodePng(*rounded[i], PngDeflate::kRuns)});
    files.push_back({density + "ic_launcher_round.png", EncodePng(*round[i], PngDeflate::kRuns)});
  }
  files.push_back({KitFolderName(IconKit::kAndroid, look.character) + "/preview.html",
                   Text(AndroidPreviewPage(FileStem(look.character), SvgPathData(path), path.evenOdd, look.glyphColor,
                                           opaque.chosenBackground))});
  return files;
}

std::vector<KitFile> DesktopKit(FontLibrary& fonts, const PreviewOptions& look, std::optional<RenderMode> render,
                                const KitTraits& traits) {
  const std::string folder = KitFolderName(IconKit::kDesktop, look.character) + "/";
  const std::string id = traits.appId.value_or(FileStem(look.character));
  // Each side is drawn once and shared by the files that hold it.
  std::vector<int> sides;
  for (auto list : {std::span<const int>(kDesktopIcoSides), std::span<const int>(kIcnsSides),
                    std::span<const int>(kHicolorSides)})
    for (int side : list)
      if (std::find(sides.begin(), sides.end(), side) == sides.end()) sides.push_back(side);
  const std::vector<const Bitmap32*> drawn = KitCanvas::ForNewSet().Draw(fonts, look, render, sides);
  // The .icns file and the hicolor folders hold the same PNGs: each is
  // encoded once, when first wanted.
  std::vector<std::optional<Bytes>> pngs(sides.size());
  auto png = [&](int side) -> const Bytes& {
    const std::size_t index = std::size_t(std::find(sides.begin(), sides.end(), side) - sides.begin());
    if (!pngs[index]) pngs[index] = EncodePng(*drawn[index], PngDeflate::kRuns);
    return *pngs[index];
  };

  std::vector<KitFile> files;
  // The .ico file's sides come first among those drawn, in its order.
  files.push_back({folder + id + ".ico", EncodeMultiIco(std::span(drawn).first(kDesktopIcoSides.size()), PngDeflate::kRuns)});
  std::vector<IcnsPng> icns;
  for (int side : kIcnsSides) icns.push_back({side, &png(side)});
  files.push_back({folder + id + ".icns", EncodeIcnsPngs(icns)});
  for (int side : kHicolorSides)
    files.push_back({folder + "hicolor/" + Side(side) + "/apps/" + id + ".png", png(side)});
  files.push_back({folder + "hicolor/scalable/apps/" + id + ".svg", EncodeSvgIcon(fonts, look)});
  PreviewOptions symbolic = OneColour(fonts, look);
  symbolic.transparent = true;
  symbolic.glyphColor = kSymbolicColor;
  files.push_back({folder + "hicolor/symbolic/apps/" + id + "-symbolic.svg", EncodeSvgIcon(fonts, symbolic)});
  files.push_back({folder + id + ".desktop", Text(DesktopEntryStub(id, NamesOf(traits, look.character).name))});
  files.push_back({folder + "INSTALL.txt", Text(DesktopInstallNote(id))});
  std::vector<int> shown(kHicolorSides.begin(), kHicolorSides.end());
  files.push_back({folder + "preview.html", Text(DesktopPreviewPage(id, shown))});
  return files;
}

}  // namespace

std::string_view IconKitName(IconKit kit) {
  switch (kit) {
    case IconKit::kWeb: return "web";
    case IconKit::kDesktop: return "desktop";
    case IconKit::kAndroid: return "android";
  }
  return {};
}

std::optional<IconKit> IconKitNamed(std::string_view name) {
  for (IconKit kit : kIconKits)
    if (IconKitName(kit) == name) return kit;
  return std::nullopt;
}

std::string KitFolderName(IconKit kit, char32_t character) {
  return FileStem(character) + "-" + std::string(IconKitName(kit));
}

TColor DarkGlyphColor(const KitTraits& traits, TColor glyphColor) {
  return traits.darkGlyphColor.value_or(DarkSchemeGlyphColor(glyphColor));
}

RenderMode KitRenderMode(std::optional<RenderMode> chosen, int side) {
  if (!chosen) return RenderMode::kAuto;
  if (*chosen == RenderMode::kSample && std::find(kSampledSides.begin(), kSampledSides.end(), side) == kSampledSides.end())
    return RenderMode::kSmooth;
  return *chosen;
}

std::vector<KitFile> MakeIconKit(FontLibrary& fonts, const IconPlan& plan, char32_t character) {
  const PreviewOptions look = LookFor(plan, character);
  switch (plan.kit.value_or(IconKit::kWeb)) {
    case IconKit::kWeb: return WebKit(fonts, look, plan.render, plan.kitTraits);
    case IconKit::kDesktop: return DesktopKit(fonts, look, plan.render, plan.kitTraits);
    case IconKit::kAndroid: return AndroidKit(fonts, look, plan.render);
  }
  return {};
}

}  // namespace tolvane
