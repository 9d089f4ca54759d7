#pragma once
#include "export/ByteBuffer.h"
#include "imaging/FontLibrary.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {

enum class SvgBitmaps;

// The SVG icon of a colour picture, laid out as its bitmap icons are: the
// background in its shape unless transparent, and the picture cut to the
// shape, as the font's colour outlines (fills, gradients, clips), or, for a
// picture that exists only as bitmaps, as a PNG image at the bitmap's own
// scale with SvgBitmaps::kEmbed. With kRefuse such a picture throws
// Failure(kColorBitmapSvg) naming the symbol's code.
Bytes EncodeColorSvg(const ColorGlyph& glyph, const PreviewOptions& look, SvgBitmaps bitmaps);

}  // namespace tolvane
