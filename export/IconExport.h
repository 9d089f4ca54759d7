#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "export/ByteBuffer.h"
#include "export/FileNames.h"
#include "export/PngWriter.h"
#include "imaging/Bitmap.h"
#include "imaging/Color.h"

namespace tolvane {

// What one press of the create button writes.
struct ExportRequest {
  char32_t character = 0;
  FileFormat format = FileFormat::kPng;
  std::array<const Bitmap24*, 3> previews{};  // 48, 32 and 16 pixels, as they stand
  std::array<std::span<const std::uint8_t>, 3> alpha{};  // each empty, or the preview's own alpha
  std::string folder;                          // no trailing separator
  TColor transparencyKey = kTransColor;
};

// Receives the full path of each file, in the order the press reports them.
using StatusSink = std::function<void(const std::string& path)>;

// Writes the three files 48, 32, 16. Icon and PNG files are reported one by one
// as each is written; the bitmap files are reported together after all three.
// A failure throws FileWriteError: files and lines before it stay, the failing
// file is not reported and no later file is written. The three are made
// durable together before any of them replaces an older file.
void ExportIcons(const ExportRequest& request, const StatusSink& status);

// The full path of the file of `size` pixels, and its name.
std::string ExportPath(const ExportRequest& request, int size);
std::string ExportName(const ExportRequest& request, int size);

// A preview in a file format's bytes; icon and PNG files make the key colour
// transparent, or carry `alpha` where the preview has one (a bitmap file has
// no alpha: its preview is drawn over an opaque background). A PNG with alpha
// is deflated as runs (PngDeflate::kRuns), in the colour type `colours`
// allows.
Bytes EncodeIcon(FileFormat format, const Bitmap24& preview, TColor key, std::span<const std::uint8_t> alpha = {},
                 PngColours colours = PngColours::kRgba);

}  // namespace tolvane
