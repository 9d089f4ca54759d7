#include "export/FileNames.h"

#include <cstdio>
#include <optional>

#include "export/IconKit.h"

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

std::string WholeFileName(char32_t character, FileFormat format) { return FileStem(character) + FileExtension(format); }

namespace {

constexpr std::size_t kShortestStem = 4;
constexpr std::size_t kLongestStem = 6;
constexpr std::size_t kMostSizeDigits = 4;

// The character a name's stem stands for, and the stem's length: four to six
// upper-case hexadecimal digits at the name's start.
struct Stem {
  char32_t character = 0;
  std::size_t length = 0;
};
std::optional<Stem> StemOf(const std::string& name) {
  Stem stem;
  for (; stem.length < kLongestStem && stem.length < name.size(); ++stem.length) {
    const char c = name[stem.length];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) break;
    stem.character = stem.character * 16 + char32_t(digit);
  }
  if (stem.length < kShortestStem) return std::nullopt;
  return stem;
}

// The size in "_48.png", when the digits are a size's as SizedName writes it.
std::optional<int> SizeAfterStem(const std::string& name, std::size_t stemLength) {
  std::size_t at = stemLength + 1;
  int size = 0;
  for (; at < name.size() && at - stemLength <= kMostSizeDigits && name[at] >= '0' && name[at] <= '9'; ++at)
    size = size * 10 + (name[at] - '0');
  if (name.size() <= stemLength || name[stemLength] != '_' || at == stemLength + 1) return std::nullopt;
  return size;
}

}  // namespace

bool IsOutputName(const std::string& name) {
  const std::optional<Stem> stem = StemOf(name);
  if (!stem) return false;
  const char32_t* character = &stem->character;
  for (const IconKit kit : kIconKits)
    if (name == KitFolderName(kit, *character)) return true;
  for (const FileFormat format : kWholeFileFormats)
    if (name == WholeFileName(*character, format)) return true;
  const std::optional<int> size = SizeAfterStem(name, stem->length);
  for (const FileFormatTraits& traits : EveryFileFormat())
    if (size && name == IconFileName(*character, *size, traits.format)) return true;
  return false;
}

}  // namespace tolvane
