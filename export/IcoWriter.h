#pragma once
#include <span>

#include "export/ByteBuffer.h"
#include "export/PngWriter.h"
#include "imaging/Bitmap.h"

namespace tolvane {

// An icon file holding one 32-bit image with alpha and its 1-bit AND mask.
Bytes EncodeIco(const Bitmap32& image);

// An icon file holding several sizes of one image, with the standard
// directory: 32-bit images with their masks, a 256-pixel image as PNG
// deflated as `deflate` says.
Bytes EncodeMultiIco(std::span<const Bitmap32> images, PngDeflate deflate = PngDeflate::kLevel7);
// The same from images held elsewhere, none copied.
Bytes EncodeMultiIco(std::span<const Bitmap32* const> images, PngDeflate deflate = PngDeflate::kLevel7);

}  // namespace tolvane
