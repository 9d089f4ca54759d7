#include "export/IconFiles.h"

#include "export/FileNames.h"
#include "export/IcoWriter.h"
#include "export/IconExport.h"
#include "export/SvgWriter.h"
#include "export/TransparencyKey.h"

namespace tolvane {

std::vector<KitFile> MakeIconFiles(FontLibrary& fonts, const IconPlan& plan, char16_t character) {
  if (plan.kit) return MakeIconKit(fonts, plan, character);
  PreviewOptions look = plan.look;
  look.character = character;
  const std::string stem = FileStem(character);
  if (plan.format == FileFormat::kSvg) return {{stem + FileExtension(FileFormat::kSvg), EncodeSvgIcon(fonts, look)}};
  std::vector<AlphaPlane> alpha;
  const std::vector<Bitmap24> images = ComposeIcons(fonts, look, plan.sizes, &alpha);
  if (plan.multiIco) {
    std::vector<Bitmap32> keyed;
    for (std::size_t i = 0; i < images.size(); ++i) keyed.push_back(WithAlphaOrKey(images[i], alpha[i], kTransColor));
    return {{stem + FileExtension(FileFormat::kIcon), EncodeMultiIco(keyed)}};
  }
  std::vector<KitFile> files;
  for (std::size_t i = 0; i < images.size(); ++i)
    files.push_back({SizedName(stem, plan.sizes[i], FileExtension(plan.format)),
                     EncodeIcon(plan.format, images[i], kTransColor, alpha[i])});
  return files;
}

}  // namespace tolvane
