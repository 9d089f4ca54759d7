#pragma once
#include <array>
#include <string>

namespace tolvane {

// What the file-type index of the window selects.
enum class FileFormat { kIcon, kBitmap, kPng };

inline constexpr std::array<int, 3> kIconSizes = {48, 32, 16};

// 0 icon, 1 bitmap, any other index PNG.
FileFormat FormatForTypeIndex(int typeIndex);

// ".ico", ".bmp" or ".png" for the indexes 0, 1 and 2; empty for any other.
// The labels show this; the files of an unknown index are still PNG files.
std::string LabelExtension(int typeIndex);

std::string FileExtension(FileFormat format);

// The character as four upper-case hexadecimal digits: U+23F0 gives "23F0".
std::string FileStem(char16_t character);

// stem + "_48" + extension, and so on.
std::string SizedName(const std::string& stem, int size, const std::string& extension);

}  // namespace tolvane
