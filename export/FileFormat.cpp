#include "export/FileFormat.h"

#include <algorithm>
#include <array>

namespace tolvane {
namespace {

constexpr std::array<FileFormatTraits, 3> kFileFormats = {{
    {FileFormat::kIcon, "ico", ".ico", true},
    {FileFormat::kBitmap, "bmp", ".bmp", false},
    {FileFormat::kPng, "png", ".png", true},
}};

}  // namespace

std::span<const FileFormatTraits> FileFormats() { return kFileFormats; }

const FileFormatTraits& TraitsOf(FileFormat format) {
  return *std::find_if(kFileFormats.begin(), kFileFormats.end(),
                       [&](const FileFormatTraits& traits) { return traits.format == format; });
}

std::optional<FileFormat> FileFormatNamed(std::string_view name) {
  for (const FileFormatTraits& traits : kFileFormats)
    if (traits.name == name) return traits.format;
  return std::nullopt;
}

}  // namespace tolvane
