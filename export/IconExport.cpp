#include "export/IconExport.h"

#include <vector>

#include "export/AtomicFile.h"
#include "export/BmpWriter.h"
#include "export/FileNames.h"
#include "export/IcoWriter.h"
#include "export/PngWriter.h"
#include "export/TransparencyKey.h"

namespace tolvane {
namespace {

constexpr const char* kCreatedSuffix = " 作成";

std::string StatusLine(const std::string& path) { return path + kCreatedSuffix; }

Bytes Encode(FileFormat format, const Bitmap24& preview, TColor key) {
  switch (format) {
    case FileFormat::kIcon: return EncodeIco(ApplyTransparencyKey(preview, key));
    case FileFormat::kBitmap: return EncodeBmp(preview);
    case FileFormat::kPng: break;
  }
  return EncodePng(ApplyTransparencyKey(preview, key));
}

}  // namespace

std::string ExportPath(const ExportRequest& request, int size) {
  const FileFormat format = FormatForTypeIndex(request.fileTypeIndex);
  return request.folder + "/" + SizedName(FileStem(request.character), size, FileExtension(format));
}

void ExportIcons(const ExportRequest& request, const StatusSink& status) {
  const FileFormat format = FormatForTypeIndex(request.fileTypeIndex);
  // Bitmap files are logged only once all three stand; the others one by one.
  const bool reportAtEnd = format == FileFormat::kBitmap;
  std::vector<std::string> written;
  for (std::size_t i = 0; i < kIconSizes.size(); ++i) {
    const std::string path = ExportPath(request, kIconSizes[i]);
    WriteFileAtomically(path, Encode(format, *request.previews[i], request.transparencyKey));
    if (reportAtEnd)
      written.push_back(path);
    else
      status(StatusLine(path));
  }
  for (const std::string& path : written) status(StatusLine(path));
}

}  // namespace tolvane
