/*
 * Writes the header's fields in their fixed file order, little-endian, filling in those that are
 * the same for every image here.
 */
#include "export/BitmapInfoHeader.h"

namespace tolvane {
namespace {
constexpr std::uint16_t kPlanes = 1;
constexpr std::uint32_t kUncompressed = 0;
}  // namespace

void WriteBitmapInfoHeader(ByteWriter& out, const BitmapInfoHeader& header) {
  out.u32le(kBitmapInfoHeaderSize);
  // The cast keeps the bit pattern, so a negative value would be stored in two's complement.
  out.u32le(std::uint32_t(header.width));
  out.u32le(std::uint32_t(header.height));
  out.u16le(kPlanes);
  out.u16le(header.bitsPerPixel);
  out.u32le(kUncompressed);
  out.u32le(header.imageSize);
  out.u32le(0);  // horizontal resolution
  out.u32le(0);  // vertical resolution
  out.u32le(0);  // colours used
  out.u32le(0);  // important colours
}

}  // namespace tolvane
