#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace tolvane {

// The file formats icons are written in.
enum class FileFormat { kIcon, kBitmap, kPng, kSvg };

// What each format is called and can carry. The window's file-type choices
// are the bitmap formats, in the table's order; the command's --format names
// are all of them.
struct FileFormatTraits {
  FileFormat format;
  std::string_view name;       // as the command line spells it
  std::string_view extension;  // with its dot
  bool keepsTransparency;      // a transparent background stays transparent
};

// The bitmap formats: ico, bmp, png, the window's file-type choices.
std::span<const FileFormatTraits> FileFormats();
const FileFormatTraits& TraitsOf(FileFormat format);

// Every format, the vector one too.
std::span<const FileFormatTraits> EveryFileFormat();

// The format the command line calls `name`; none for an unknown name.
std::optional<FileFormat> FileFormatNamed(std::string_view name);

}  // namespace tolvane
