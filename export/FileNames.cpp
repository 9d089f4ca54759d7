#include "export/FileNames.h"

#include <cstdio>

namespace tolvane {

std::string FileExtension(FileFormat format) { return std::string(TraitsOf(format).extension); }

std::string FileStem(char32_t character) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04X", unsigned(character));
  return digits;
}

std::string SizedName(const std::string& stem, int size, const std::string& extension) {
  return stem + "_" + std::to_string(size) + extension;
}

std::string IconFileName(char32_t character, int size, FileFormat format) {
  return SizedName(FileStem(character), size, FileExtension(format));
}

}  // namespace tolvane
