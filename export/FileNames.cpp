#include "export/FileNames.h"

#include <cstdio>
#include <optional>

#include "export/IconKit.h"

namespace tolvane {

std::string FileExtension(FileFormat format) { return std::string(TraitsOf(format).extension); }

std::string FileStem(char16_t character) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", unsigned(character));
  return digits;
}

std::string SizedName(const std::string& stem, int size, const std::string& extension) {
  return stem + "_" + std::to_string(size) + extension;
}

std::string IconFileName(char16_t character, int size, FileFormat format) {
  return SizedName(FileStem(character), size, FileExtension(format));
}

std::string WholeFileName(char16_t character, FileFormat format) { return FileStem(character) + FileExtension(format); }

namespace {

constexpr std::size_t kStemLength = 4;
constexpr std::size_t kMostSizeDigits = 4;

// The character a name's four upper-case hexadecimal digits stand for.
std::optional<char16_t> StemCharacter(const std::string& name) {
  if (name.size() < kStemLength) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = 0; i < kStemLength; ++i) {
    const char c = name[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + unsigned(digit);
  }
  return char16_t(value);
}

// The size in "_48.png", when the digits are a size's as SizedName writes it.
std::optional<int> SizeAfterStem(const std::string& name) {
  std::size_t at = kStemLength + 1;
  int size = 0;
  for (; at < name.size() && at - kStemLength <= kMostSizeDigits && name[at] >= '0' && name[at] <= '9'; ++at)
    size = size * 10 + (name[at] - '0');
  if (name.size() <= kStemLength || name[kStemLength] != '_' || at == kStemLength + 1) return std::nullopt;
  return size;
}

}  // namespace

bool IsOutputName(const std::string& name) {
  const std::optional<char16_t> character = StemCharacter(name);
  if (!character) return false;
  for (const IconKit kit : kIconKits)
    if (name == KitFolderName(kit, *character)) return true;
  for (const FileFormat format : kWholeFileFormats)
    if (name == WholeFileName(*character, format)) return true;
  const std::optional<int> size = SizeAfterStem(name);
  for (const FileFormatTraits& traits : EveryFileFormat())
    if (size && name == IconFileName(*character, *size, traits.format)) return true;
  return false;
}

}  // namespace tolvane
