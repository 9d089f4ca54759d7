#include "export/IconExport.h"

#include <vector>

#include "export/BmpWriter.h"
#include "export/FileNames.h"
#include "export/IcoWriter.h"
#include "export/OutputDirectory.h"
#include "export/PngWriter.h"
#include "export/TransparencyKey.h"

namespace tolvane {

Bytes EncodeIcon(FileFormat format, const Bitmap24& preview, TColor key, std::span<const std::uint8_t> alpha,
                 PngColours colours) {
  switch (format) {
    case FileFormat::kIcon: return EncodeIco(WithAlphaOrKey(preview, alpha, key));
    case FileFormat::kBitmap: return EncodeBmp(preview);
    case FileFormat::kPng: break;
    case FileFormat::kSvg: break;  // drawn from the outline, not from a bitmap: EncodeSvgIcon
  }
  return EncodePng(WithAlphaOrKey(preview, alpha, key), alpha.empty() ? PngDeflate::kLevel7 : PngDeflate::kRuns,
                   colours);
}

std::string ExportName(const ExportRequest& request, int size) {
  return IconFileName(request.character, size, request.format);
}

std::string ExportPath(const ExportRequest& request, int size) {
  return PathInFolder(request.folder, ExportName(request, size));
}

void ExportIcons(const ExportRequest& request, const StatusSink& status) {
  const FileFormat format = request.format;
  // Bitmap files are logged only once all three stand; the others one by one.
  const bool reportAtEnd = format == FileFormat::kBitmap;
  std::vector<std::string> written;
  auto placed = [&](const std::string& path) {
    if (reportAtEnd)
      written.push_back(path);
    else
      status(path);
  };
  OutputDirectory folder(request.folder);
  try {
    for (std::size_t i = 0; i < kIconSizes.size(); ++i)
      folder.Stage(ExportName(request, kIconSizes[i]),
                   EncodeIcon(format, *request.previews[i], request.transparencyKey, request.alpha[i]));
  } catch (const FileWriteError&) {
    // The files before the failing one are written and stay; nothing after it.
    folder.Commit(placed);
    throw;
  }
  folder.Commit(placed);
  if (written.size() == kIconSizes.size())
    for (const std::string& path : written) status(path);
}

}  // namespace tolvane
