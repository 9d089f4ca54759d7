#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/FontSource.h"

namespace tolvane {

// A face's glyph found by name, and the character its character map gives it
// (the lowest where several share it; 0 for none).
struct NamedGlyph {
  FT_UInt glyph = 0;
  std::string name;
  char32_t character = 0;
};

// The glyph of `face` (opened from `font`, face `faceIndex`) called `name`:
// by its PostScript glyph name, else the ligature the face's own rules form
// from `name` spelled out, as icon fonts name their icons ("home"). 0 where
// neither names a glyph.
FT_UInt GlyphNamed(FT_Face face, const MappedFont& font, int faceIndex, const std::string& name);

// The lowest character `face`'s character map gives `glyph`; 0 for none.
char32_t CharacterOfGlyphIndex(FT_Face face, FT_UInt glyph);

// The face's glyphs whose names match `query`, at most `limit`: first the
// glyph called exactly `query` (by name or ligature), then those whose
// PostScript names hold every word of the query as one of their own words
// (words split at '-', '_' and '.'), shortest name first.
std::vector<NamedGlyph> GlyphsMatching(FT_Face face, const MappedFont& font, int faceIndex, const std::string& query,
                                       std::size_t limit);

}  // namespace tolvane
