#pragma once
#include <span>

#include "export/ByteBuffer.h"
#include "imaging/Bitmap.h"

namespace tolvane {

// An .icns file whose entries are PNG images, one for each image of a side
// the format has a PNG type for (16, 32, 64, 128, 256, 512, 1024); the
// double-density types (ic11..ic14, ic10) are given the same images as the
// single ones of twice the side. Other sides are left out. The PNGs are
// deflated as runs (PngDeflate::kRuns): large, and mostly runs.
Bytes EncodeIcns(std::span<const Bitmap32> images);

// One image of an .icns file, already encoded as PNG.
struct IcnsPng {
  int side;
  const Bytes* png;
};

// The same from images encoded already, so that a set whose other files hold
// the same PNGs encodes each once; `pngs` as EncodeIcns takes the images.
Bytes EncodeIcnsPngs(std::span<const IcnsPng> pngs);

}  // namespace tolvane
