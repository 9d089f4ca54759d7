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
// as it needs: U+23F0 gives "23F0", U+1F680 "1F680". A text's symbol joins
// its code points' with '-': "0041-0042", "1F469-200D-1F4BB".
std::string FileStem(char32_t character);

// stem + "_48" + extension, and so on.
std::string SizedName(const std::string& stem, int size, const std::string& extension);

// The name of the file of `size` pixels for `character`: "23F0_48.png".
std::string IconFileName(char32_t character, int size, FileFormat format);

// The formats a character's one file holding every size comes in: the
// multi-size .ico and the scalable .svg.
inline constexpr FileFormat kWholeFileFormats[] = {FileFormat::kIcon, FileFormat::kSvg};

// The one file of `character` that holds every size: "23F0.ico" or "23F0.svg".
std::string WholeFileName(char32_t character, FileFormat format);

// Whether `name` is one this program gives something in an output folder:
// a character's file of any size in any format, its whole file, or one of
// its set folders. Worked out by naming them again with the functions that
// name them, so that every name written is known to the sweep of leftovers.
bool IsOutputName(const std::string& name);

}  // namespace tolvane
