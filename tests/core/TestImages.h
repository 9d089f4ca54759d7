#pragma once
#include <cstdint>
#include <string>

#include "export/ByteBuffer.h"
#include "imaging/Bitmap.h"

namespace tolvane::testing {

// A W×W image in which every pixel differs from its neighbours, with the key
// colour at the corners and near-key colours beside them.
inline Bitmap24 PatternImage(int side) {
  Bitmap24 image(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) image.setPixel(x, y, MakeColor(std::uint8_t(x * 5), std::uint8_t(y * 5), std::uint8_t(x + y)));
  image.setPixel(0, 0, kTransColor);
  image.setPixel(side - 1, side - 1, kTransColor);
  image.setPixel(1, 0, MakeColor(251, 253, 254));
  image.setPixel(2, 0, MakeColor(252, 253, 255));
  return image;
}

inline std::uint32_t ReadU32le(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
inline std::uint32_t ReadU32be(const Bytes& b, std::size_t at) {
  return (std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}
inline std::uint16_t ReadU16le(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }

inline Bytes Slice(const Bytes& b, std::size_t at, std::size_t size) {
  return Bytes(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + size));
}

}  // namespace tolvane::testing
