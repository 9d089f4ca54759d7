/*
 * Builds the whole file in memory, headers first and then the padded pixel rows. Both headers
 * state sizes that depend on the padded row length, so that is worked out before anything is
 * written. The same sizes reserve the buffer.
 */
#include "export/BmpWriter.h"

#include "export/BitmapInfoHeader.h"

namespace tolvane {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kPixelDataOffset = kFileHeaderSize + kBitmapInfoHeaderSize;
constexpr std::uint16_t kBitsPerPixel = 24;

// Rows are padded to whole 32-bit words.
std::uint32_t RowSize(int width) { return ((kBitsPerPixel * std::uint32_t(width) + 31) / 32) * 4; }

void WriteFileHeader(ByteWriter& out, std::uint32_t imageSize) {
  out.text("BM");
  out.u32le(kPixelDataOffset + imageSize);
  out.u16le(0);  // reserved
  out.u16le(0);  // reserved
  out.u32le(kPixelDataOffset);
}

}  // namespace

Bytes EncodeBmp(const Bitmap24& image) {
  // At width 5 a row has 120 bits, which round up to four words, 16 bytes.
  const std::uint32_t rowSize = RowSize(image.width());
  const std::uint32_t imageSize = rowSize * std::uint32_t(image.height());
  Bytes bytes;
  bytes.reserve(kPixelDataOffset + imageSize);
  ByteWriter out(bytes);
  WriteFileHeader(out, imageSize);
  WriteBitmapInfoHeader(out, {image.width(), image.height(), kBitsPerPixel, imageSize});
  const std::size_t padding = rowSize - image.stride();
  // The height passed to the header is positive, which promises the bottom row first.
  for (int y = image.height() - 1; y >= 0; --y) {
    out.bytes(image.row(y), image.stride());
    for (std::size_t i = 0; i < padding; ++i) out.u8(0);
  }
  return bytes;
}

}  // namespace tolvane
