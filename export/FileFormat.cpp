/*
 * Keeps one constant table of the formats, which all lookups search and the list functions expose
 * as views that stay valid for the whole run.
 */
#include "export/FileFormat.h"

#include <algorithm>
#include <array>

namespace tolvane {
namespace {

constexpr std::array<FileFormatTraits, 4> kFileFormats = {{
    {FileFormat::kIcon, "ico", ".ico", true},
    {FileFormat::kBitmap, "bmp", ".bmp", false},
    {FileFormat::kPng, "png", ".png", true},
    {FileFormat::kSvg, "svg", ".svg", true},
}};
// The vector format comes last and is the command's only.
constexpr std::size_t kBitmapFormats = 3;

}  // namespace

// Takes the leading rows, so a new bitmap format must go before the vector one and raise
// kBitmapFormats.
std::span<const FileFormatTraits> FileFormats() { return std::span(kFileFormats).first(kBitmapFormats); }

std::span<const FileFormatTraits> EveryFileFormat() { return kFileFormats; }

const FileFormatTraits& TraitsOf(FileFormat format) {
  // The result is dereferenced without a test for the end: every FileFormat value needs its row.
  return *std::find_if(kFileFormats.begin(), kFileFormats.end(),
                       [&](const FileFormatTraits& traits) { return traits.format == format; });
}

// The match is exact: "png" is found, "PNG" and ".png" are not.
std::optional<FileFormat> FileFormatNamed(std::string_view name) {
  for (const FileFormatTraits& traits : kFileFormats)
    if (traits.name == name) return traits.format;
  return std::nullopt;
}

}  // namespace tolvane
