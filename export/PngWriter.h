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

// Which colour types a PNG may take.
enum class PngColours {
  kRgba,    // always 8-bit RGBA
  kFewest,  // grey (with alpha unless opaque) where every pixel is grey, else
            // indexed with tRNS where the image has 256 RGBA values or fewer
            // (a glyph colour over its coverage), else RGBA: the same pixels
            // decoded
};

// An 8-bit PNG: signature, IHDR, PLTE and tRNS when indexed (tRNS only with
// an entry that is not opaque), IDAT (one per
// full 65,535-byte buffer), IEND, nothing else. Every row of an RGBA or grey
// image uses the Sub filter, an indexed one none (neighbouring indices are
// not neighbouring colours).
Bytes EncodePng(const Bitmap32& image, PngDeflate deflate = PngDeflate::kLevel7,
                PngColours colours = PngColours::kRgba);

}  // namespace tolvane
