#pragma once
#include <cstdint>
#include <functional>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/FontLibrary.h"
#include "imaging/GlyphRasteriser.h"
#include "imaging/OutlineIcons.h"

namespace tolvane {

// Where a glyph drawn at some pixel height lies on the canvas: its pen on
// (0, baseline), the outline then scaled about a centre (only when the ink is
// larger than the canvas) and moved to keep the ink whole.
struct CanvasPlacement {
  int baseline = 0;                  // canvas row, y down
  std::int64_t scale = kUnitScale;   // 16.16
  std::int64_t centreX = 0;          // the scale's centre, 26.6, relative to the pen, y up
  std::int64_t centreY = 0;
  InkMove move;                      // 26.6, y down
  InkExtent ink;                     // the placed ink, canvas coordinates
};

// Loads the glyph's outline at the face's current size with `loadFlags`
// (hinting), emboldened where the glyph is a synthetic bold, and returns it:
// the face's glyph slot holds it, or for a text the run. Throws when the face
// has no outline for it.
FT_Outline& LoadOutline(const ResolvedGlyph& glyph, FT_Int32 loadFlags);

// Sets the size the glyph is drawn at, on every face that draws it: in whole
// pixels per em, or as a 26.6 height at 72 dpi.
void SetGlyphPixelSize(const ResolvedGlyph& glyph, int pixels);
void SetGlyphCharSize(const ResolvedGlyph& glyph, FT_F26Dot6 height);

// Loads the glyph unhinted at `pixelHeight` and places it on a canvas of
// `side` pixels, its em box where the primary face of `fonts` has its own; the
// outline LoadOutline returned holds the placed outline.
CanvasPlacement PlaceOnCanvas(FontLibrary& fonts, const ResolvedGlyph& glyph, int side, int pixelHeight);

// Hands `take` the glyph's outline placed in an icon of `size` pixels just as
// DrawOutlineIcons places it for `mode` (26.6 pixels, y up, the icon's
// bottom-left at the origin), while the face's glyph slot holds it. A blank
// character has no outline: `take` is not called.
void WithPlacedOutline(FontLibrary& fonts, char32_t character, const IconLayout& layout, RenderMode mode, int size,
                       const std::function<void(const FT_Outline&)>& take);

}  // namespace tolvane
