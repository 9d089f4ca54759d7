#pragma once
#include <array>
#include <string>

#include "export/FileFormat.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {

// The files of one press, 48, 32 and 16 pixels: the previews' sides.
inline constexpr const std::array<int, 3>& kIconSizes = kPreviewSizes;

// ".ico", ".bmp" or ".png".
std::string FileExtension(FileFormat format);

// The character as upper-case hexadecimal digits, four at least and as many
// as it needs: U+23F0 gives "23F0", U+1F680 "1F680".
std::string FileStem(char32_t character);

// stem + "_48" + extension, and so on.
std::string SizedName(const std::string& stem, int size, const std::string& extension);

// The name of the file of `size` pixels for `character`: "23F0_48.png".
std::string IconFileName(char32_t character, int size, FileFormat format);

}  // namespace tolvane
