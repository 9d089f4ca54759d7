#include "export/FileNames.h"

#include <cstdio>

namespace tolvane {

FileFormat FormatForTypeIndex(int typeIndex) {
  switch (typeIndex) {
    case 0: return FileFormat::kIcon;
    case 1: return FileFormat::kBitmap;
    default: return FileFormat::kPng;
  }
}

std::string LabelExtension(int typeIndex) {
  switch (typeIndex) {
    case 0: return ".ico";
    case 1: return ".bmp";
    case 2: return ".png";
    default: return "";
  }
}

std::string FileExtension(FileFormat format) {
  switch (format) {
    case FileFormat::kIcon: return ".ico";
    case FileFormat::kBitmap: return ".bmp";
    case FileFormat::kPng: break;
  }
  return ".png";
}

std::string FileStem(char16_t character) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", unsigned(character));
  return digits;
}

std::string SizedName(const std::string& stem, int size, const std::string& extension) {
  return stem + "_" + std::to_string(size) + extension;
}

}  // namespace tolvane
