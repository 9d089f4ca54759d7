#pragma once
#include <cstdint>

#include "export/ByteBuffer.h"

namespace tolvane {

// The 40-byte header that both the bitmap file and the icon image start with.
inline constexpr std::uint32_t kBitmapInfoHeaderSize = 40;

struct BitmapInfoHeader {
  std::int32_t width = 0;
  std::int32_t height = 0;  // positive: rows stored bottom row first
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t imageSize = 0;
};

void WriteBitmapInfoHeader(ByteWriter& out, const BitmapInfoHeader& header);

}  // namespace tolvane
