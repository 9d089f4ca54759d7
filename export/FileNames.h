#pragma once
#include <array>
#include <string>

#include "export/FileFormat.h"

namespace tolvane {

inline constexpr std::array<int, 3> kIconSizes = {48, 32, 16};

// ".ico", ".bmp" or ".png".
std::string FileExtension(FileFormat format);

// The character as four upper-case hexadecimal digits: U+23F0 gives "23F0".
std::string FileStem(char16_t character);

// stem + "_48" + extension, and so on.
std::string SizedName(const std::string& stem, int size, const std::string& extension);

// The name of the file of `size` pixels for `character`: "23F0_48.png".
std::string IconFileName(char16_t character, int size, FileFormat format);

}  // namespace tolvane
