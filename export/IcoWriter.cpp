#include "export/IcoWriter.h"

#include "export/BitmapInfoHeader.h"
#include "export/PngWriter.h"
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

// The multi-image directory's largest side; its entries give it as 0.
constexpr int kLargestSide = 256;
constexpr int kLargestBmpSide = 255;

void WriteIconDir(ByteWriter& out, std::uint16_t images = kImageCount) {
  out.u16le(0);  // reserved
  out.u16le(kResourceTypeIcon);
  out.u16le(images);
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

// One image of a multi-image icon as stored: a header, the colour rows and the
// mask, or for the largest size a PNG stream, which readers accept there.
Bytes IconImage(const Bitmap32& image, PngDeflate deflate) {
  if (image.width() > kLargestBmpSide) return EncodePng(image, deflate);
  Bytes bytes;
  ByteWriter out(bytes);
  WriteBitmapInfoHeader(out, {image.width(), 2 * image.height(), kBitsPerPixel, ColorSize(image)});
  WriteColorRows(out, image);
  WriteMaskRows(out, image);
  return bytes;
}

// The standard directory entry: sizes of 256 are written as 0.
void WriteStandardEntry(ByteWriter& out, const Bitmap32& image, std::uint32_t size, std::uint32_t offset) {
  out.u8(std::uint8_t(image.width() >= kLargestSide ? 0 : image.width()));
  out.u8(std::uint8_t(image.height() >= kLargestSide ? 0 : image.height()));
  out.u8(0);  // colour count: not a palette image
  out.u8(0);  // reserved
  out.u16le(kPlanes);
  out.u16le(kBitsPerPixel);
  out.u32le(size);
  out.u32le(offset);
}

}  // namespace

Bytes EncodeMultiIco(std::span<const Bitmap32> images, PngDeflate deflate) {
  std::vector<const Bitmap32*> held;
  for (const Bitmap32& image : images) held.push_back(&image);
  return EncodeMultiIco(std::span<const Bitmap32* const>(held), deflate);
}

Bytes EncodeMultiIco(std::span<const Bitmap32* const> images, PngDeflate deflate) {
  std::vector<Bytes> stored;
  for (const Bitmap32* image : images) stored.push_back(IconImage(*image, deflate));
  Bytes bytes;
  ByteWriter out(bytes);
  WriteIconDir(out, std::uint16_t(images.size()));
  std::uint32_t offset = kIconDirSize + kIconDirEntrySize * std::uint32_t(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    WriteStandardEntry(out, *images[i], std::uint32_t(stored[i].size()), offset);
    offset += std::uint32_t(stored[i].size());
  }
  for (const Bytes& image : stored) out.bytes(image.data(), image.size());
  return bytes;
}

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
