#pragma once
#include "export/ByteBuffer.h"
#include "imaging/Bitmap.h"

namespace tolvane {

// How hard zlib looks for repeats in RGBA rows.
enum class PngDeflate {
  kLevel7,  // lazy matching at level 7: the keyed icons' bytes
  kRuns,    // runs only: an icon with real alpha, whose pixels all share one
            // colour, and a large icon of a set are mostly runs, found this
            // way at a third of the cost
};

// Which colour types a PNG may take.
enum class PngColours {
  kRgba,    // always 8-bit RGBA
  kFewest,  // the smallest of the colour types that give the same pixels
            // decoded: indexed (with tRNS) at 1 to 8 bits, grey, grey with
            // alpha, RGBA (see EncodePng); RGBA as kRgba writes it, the
            // others by zlib's level 7 or libdeflate, by their size
};

// A PNG: signature, IHDR, PLTE and tRNS when indexed (tRNS only with an
// entry that is not opaque), IDAT (one per full 65,535-byte buffer), IEND,
// nothing else. RGBA is 8 bits a channel and every row uses the Sub filter;
// grey (8 bits) and indexed rows use none: neighbouring indices are not
// neighbouring colours, and antialiased grey repeats better as it is.
Bytes EncodePng(const Bitmap32& image, PngDeflate deflate = PngDeflate::kLevel7,
                PngColours colours = PngColours::kRgba);

}  // namespace tolvane
