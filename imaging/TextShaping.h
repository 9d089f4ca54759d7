#pragma once
#include <string_view>
#include <vector>

#include "imaging/FontSource.h"

namespace tolvane {

// One glyph of shaped text: its index in the face, the character offset in
// the text it came from, and its advance and offset in font units.
struct ShapedGlyph {
  unsigned glyph = 0;
  unsigned cluster = 0;
  int xAdvance = 0;
  int yAdvance = 0;
  int xOffset = 0;
  int yOffset = 0;
};

// `utf8` shaped by face `faceIndex` of `font` with the face's own OpenType
// rules (ligatures, contextual forms, marks), as a text renderer would lay it
// out. The shaping library is loaded on first use, so runs that never shape
// do not pay for loading it; throws Failure(kShaperMissing) where it cannot
// be loaded, and Failure(kGlyphLoad) where it ran out of memory.
std::vector<ShapedGlyph> ShapeText(const MappedFont& font, int faceIndex, std::string_view utf8);

}  // namespace tolvane
