#pragma once
#include "export/ByteBuffer.h"
#include "imaging/Bitmap.h"

namespace tolvane {

// An 8-bit RGBA PNG: signature, IHDR, IDAT (one per full 65,535-byte buffer),
// IEND, nothing else. Every row uses the Sub filter; zlib at level 7.
Bytes EncodePng(const Bitmap32& image);

}  // namespace tolvane
