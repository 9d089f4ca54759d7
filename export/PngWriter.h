#pragma once
#include "export/ByteBuffer.h"
#include "imaging/Bitmap.h"

namespace tolvane {

// How hard zlib looks for repeats.
enum class PngDeflate {
  kLevel7,  // lazy matching at level 7: the keyed icons' bytes
  kRuns,    // runs only: an icon with real alpha, whose pixels all share one
            // colour, and a large icon of a set are mostly runs, found this
            // way at a third of the cost
};

// An 8-bit RGBA PNG: signature, IHDR, IDAT (one per full 65,535-byte buffer),
// IEND, nothing else. Every row uses the Sub filter.
Bytes EncodePng(const Bitmap32& image, PngDeflate deflate = PngDeflate::kLevel7);

}  // namespace tolvane
