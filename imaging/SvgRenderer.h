#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "imaging/ColorRaster.h"

namespace tolvane {

// The SVG renderer's library, loaded on first use so that runs that never
// draw an SVG document do not load it: throws
// Failure(FailureKind::kSvgRendererMissing) naming it where it cannot be.
//
// Documents are parsed with no base location, so they can refer to nothing
// outside themselves (files, the network); only data: URLs load.

// A box in a document's user units, y down.
struct SvgBox {
  double x = 0, y = 0, width = 0, height = 0;
};

// The box the element `id` ("glyph12") draws in, the document drawn in
// `viewport`: the renderer's ink box (shapes with their strokes) joined with
// its logical box (which alone holds images); none where the document does not parse, has no such element,
// or the element draws nothing.
std::optional<SvgBox> SvgElementInk(std::string_view document, const std::string& id, const SvgBox& viewport);

// A user style sheet for PaintSvgElement, such as the colour `currentColor`
// stands for: ":root{color:#1f4e79}".

// Paints the element `id` over `target` (source-over), the document's user
// units mapped to pixels by `toPixels` (the x/y naming of Affine, here both
// y down), with the user style sheet `userStyle` (may be empty). False, with `target` untouched, where the document does not
// parse, has no such element, or fails to draw.
bool PaintSvgElement(std::string_view document, const std::string& id, const SvgBox& viewport, const Affine& toPixels,
                     std::string_view userStyle, ColorRaster& target);

}  // namespace tolvane
