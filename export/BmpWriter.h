#pragma once
#include "export/ByteBuffer.h"
#include "imaging/Bitmap.h"

namespace tolvane {

// A 24-bit bitmap file: file header, info header, rows bottom row first.
Bytes EncodeBmp(const Bitmap24& image);

}  // namespace tolvane
