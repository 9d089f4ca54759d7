#include "export/IconFiles.h"

#include <cstdio>

#include "export/FileNames.h"
#include "export/IcoWriter.h"
#include "export/IconExport.h"
#include "export/SvgWriter.h"
#include "export/TransparencyKey.h"
#include "imaging/ColorIcons.h"
#include "imaging/Failure.h"
#include "imaging/FontLibrary.h"
#include "imaging/TextClusters.h"
#include "imaging/TextSymbols.h"
#include "palette/SymbolRanges.h"

namespace tolvane {

namespace {

// A palette character no font has is drawn as the primary face's
// missing-glyph box, as the palette shows it; any other character no font
// draws is refused rather than written as a box.
void CheckSomeFontDraws(FontLibrary& fonts, const PreviewOptions& look) {
  const char32_t character = look.character;
  if (IsPaletteCharacter(character) || fonts.resolve(character, false).source != GlyphSource::kMissing) return;
  if (ColorGlyphFor(fonts, look)) return;
  // A text names the first of its characters that no font draws.
  char32_t missing = character;
  const std::u32string text = SymbolText(character);
  if (IsTextSymbol(character))
    for (std::u32string_view cluster : TextClusters(text))
      if (fonts.resolve(cluster.front(), false).source == GlyphSource::kMissing) {
        missing = cluster.front();
        break;
      }
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", unsigned(missing));
  throw Failure(FailureKind::kNoGlyph, code);
}

}  // namespace

std::vector<KitFile> MakeIconFiles(FontLibrary& fonts, const IconPlan& plan, char32_t character) {
  const PreviewOptions look = LookFor(plan, character);
  CheckSomeFontDraws(fonts, look);
  if (plan.kit) return MakeIconKit(fonts, plan, character);
  const std::string stem = FileStem(character);
  if (plan.format == FileFormat::kSvg) return {{WholeFileName(character, FileFormat::kSvg), EncodeSvgIcon(fonts, look, std::nullopt,
                                                                               plan.embedBitmap ? SvgBitmaps::kEmbed : SvgBitmaps::kRefuse)}};
  std::vector<AlphaPlane> alpha;
  const std::vector<Bitmap24> images = ComposeIcons(fonts, look, plan.sizes, &alpha);
  if (plan.multiIco) {
    std::vector<Bitmap32> keyed;
    for (std::size_t i = 0; i < images.size(); ++i) keyed.push_back(WithAlphaOrKey(images[i], alpha[i], kTransColor));
    return {{WholeFileName(character, FileFormat::kIcon), EncodeMultiIco(keyed)}};
  }
  // The sampled icons' files keep their RGBA bytes; the outline modes' take
  // the smallest colour type that holds their pixels.
  const PngColours colours = look.render == RenderMode::kSample ? PngColours::kRgba : PngColours::kFewest;
  std::vector<KitFile> files;
  for (std::size_t i = 0; i < images.size(); ++i)
    files.push_back({SizedName(stem, plan.sizes[i], FileExtension(plan.format)),
                     EncodeIcon(plan.format, images[i], kTransColor, alpha[i], colours)});
  return files;
}

}  // namespace tolvane
