#include "export/IcoWriter.h"

#include "export/BitmapInfoHeader.h"
#include "export/TransparencyKey.h"

namespace tolvane {
namespace {

constexpr std::uint16_t kResourceTypeIcon = 1;
constexpr std::uint16_t kImageCount = 1;
constexpr std::uint32_t kIconDirSize = 6;
constexpr std::uint32_t kIconDirEntrySize = 16;
constexpr std::uint32_t kImageOffset = kIconDirSize + kIconDirEntrySize;
constexpr std::uint16_t kBitsPerPixel = 32;
constexpr std::uint16_t kPlanes = 1;

std::uint32_t ColorSize(const Bitmap32& image) {
  return 4u * std::uint32_t(image.width()) * std::uint32_t(image.height());
}
std::uint32_t MaskRowSize(int width) { return ((std::uint32_t(width) + 31) / 32) * 4; }
std::uint32_t MaskSize(const Bitmap32& image) {
  return MaskRowSize(image.width()) * std::uint32_t(image.height());
}

void WriteIconDir(ByteWriter& out) {
  out.u16le(0);  // reserved
  out.u16le(kResourceTypeIcon);
  out.u16le(kImageCount);
}

// Planes times bits per pixel goes as one 16-bit value over the colour-count
// and reserved bytes, and the planes and bit-count fields stay 0. Readers take
// the depth from the image's own header; files already written rely on this.
void WriteIconDirEntry(ByteWriter& out, const Bitmap32& image) {
  out.u8(std::uint8_t(image.width()));
  out.u8(std::uint8_t(image.height()));
  out.u16le(kPlanes * kBitsPerPixel);
  out.u16le(0);  // planes
  out.u16le(0);  // bit count
  out.u32le(kBitmapInfoHeaderSize + ColorSize(image) + MaskSize(image));
  out.u32le(kImageOffset);
}

void WriteColorRows(ByteWriter& out, const Bitmap32& image) {
  const std::size_t rowBytes = std::size_t(image.width()) * Bitmap32::kBytesPerPixel;
  for (int y = image.height() - 1; y >= 0; --y) out.bytes(image.row(y), rowBytes);
}

// Bit 1 (screen shows through) where the pixel is fully transparent, 0 elsewhere;
// leftmost pixel in the most significant bit; rows padded to four bytes.
void WriteMaskRows(ByteWriter& out, const Bitmap32& image) {
  const std::uint32_t rowSize = MaskRowSize(image.width());
  for (int y = image.height() - 1; y >= 0; --y) {
    Bytes row(rowSize, 0);
    const std::uint8_t* pixel = image.row(y);
    for (int x = 0; x < image.width(); ++x, pixel += Bitmap32::kBytesPerPixel)
      if (pixel[3] == kAlphaTransparent) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    out.bytes(row.data(), row.size());
  }
}

}  // namespace

Bytes EncodeIco(const Bitmap32& image) {
  Bytes bytes;
  bytes.reserve(kImageOffset + kBitmapInfoHeaderSize + ColorSize(image) + MaskSize(image));
  ByteWriter out(bytes);
  WriteIconDir(out);
  WriteIconDirEntry(out, image);
  // The height covers the colour image and the mask together.
  WriteBitmapInfoHeader(out, {image.width(), 2 * image.height(), kBitsPerPixel, ColorSize(image)});
  WriteColorRows(out, image);
  WriteMaskRows(out, image);
  return bytes;
}

}  // namespace tolvane
