#include "export/FileNames.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "export/IconKit.h"
#include "imaging/TextSymbols.h"

namespace tolvane {

std::string FileExtension(FileFormat format) { return std::string(TraitsOf(format).extension); }

std::string FileStem(char32_t character) {
  std::string stem;
  for (char32_t code : SymbolText(character)) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%s%04X", stem.empty() ? "" : "-", unsigned(code));
    stem += digits;
  }
  return stem;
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
// A text's stem joins its code points with '-'; texts hold a few clusters.
constexpr std::size_t kMostStemCodes = 32;

// The character or text a name's stem stands for, and the stem's length:
// four to six upper-case hexadecimal digits at the name's start, or several
// such groups joined by '-'.
struct Stem {
  char32_t character = 0;
  std::size_t length = 0;
};

// One group of digits from `at`: its code and the length of its digits.
std::pair<char32_t, std::size_t> CodeAt(const std::string& name, std::size_t at) {
  char32_t code = 0;
  std::size_t length = 0;
  for (; length < kLongestStem && at + length < name.size(); ++length) {
    const char c = name[at + length];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) break;
    code = code * 16 + char32_t(digit);
  }
  return {code, length};
}

std::optional<Stem> StemOf(const std::string& name) {
  std::u32string codes;
  std::size_t at = 0;
  for (;;) {
    const auto [code, length] = CodeAt(name, at);
    if (length < kShortestStem || code > 0x10FFFF || codes.size() == kMostStemCodes) return std::nullopt;
    codes += code;
    at += length;
    if (at + 1 >= name.size() || name[at] != '-' || CodeAt(name, at + 1).second < kShortestStem) break;
    ++at;
  }
  return Stem{TextSymbol(codes), at};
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
