#pragma once
#include "export/ByteBuffer.h"
#include "imaging/Bitmap.h"

namespace tolvane {

// An icon file holding one 32-bit image with alpha and its 1-bit AND mask.
Bytes EncodeIco(const Bitmap32& image);

}  // namespace tolvane
