#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tolvane {

// A glyph's SVG document from the face's `SVG ` table, as plain text
// (gzip-compressed documents inflated), with the range of glyphs it holds.
struct SvgDocument {
  std::string text;
  FT_UInt firstGlyph = 0;
  FT_UInt lastGlyph = 0;
};

// The largest document inflated or read: a bigger one is refused.
inline constexpr std::size_t kMaxSvgDocumentBytes = 16u << 20;

// Whether the face's `SVG ` table lists a document for `glyph` that lies
// whole inside the table. Reads only the table's index.
bool HasSvgDocument(FT_Face face, FT_UInt glyph);

// The document for `glyph`; none where the table lists none, where the
// index or the document lies past the table's end, where a compressed
// document is damaged or inflates past kMaxSvgDocumentBytes, or where it is
// compressed twice over.
std::optional<SvgDocument> LoadSvgDocument(FT_Face face, FT_UInt glyph);

}  // namespace tolvane
