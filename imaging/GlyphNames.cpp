/*
 * Finds a face's glyphs by name and the characters that map to them. A name is looked up first
 * among the face's own glyph names, then shaped as text to see whether it forms a single glyph.
 * The search puts the exact match first, then the glyphs whose names contain each word of the
 * query, shortest name first. Zero stands for "none" both as a glyph and as a character.
 */
#include "imaging/GlyphNames.h"

#include <algorithm>
#include <cctype>

#include "imaging/TextShaping.h"

namespace tolvane {
namespace {

// Glyph names are short ASCII words; longer text is no name, and shaping it
// would only cost time.
constexpr std::size_t kLongestName = 255;

std::string Lowered(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Words(const std::string& text, const char* separators) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a further separator the word runs to the end of the text; empty words are dropped,
    // so "arrow__left" gives "arrow" and "left".
    const std::size_t end = std::min(text.find_first_of(separators, at), text.size());
    if (end > at) words.push_back(Lowered(text.substr(at, end - at)));
    at = end + 1;
  }
  return words;
}

std::string PostScriptName(FT_Face face, FT_UInt glyph) {
  char name[kLongestName + 1] = {};
  // A failed read gives an empty name, which has no words and so matches no query.
  if (FT_Get_Glyph_Name(face, glyph, name, sizeof name) != 0) return {};
  return name;
}

// The ligature `name` forms in the face: one glyph made of two or more
// characters. A single character's own glyph is no ligature.
FT_UInt LigatureNamed(const MappedFont& font, int faceIndex, const std::string& name) {
  if (name.size() < 2) return 0;
  const std::vector<ShapedGlyph> glyphs = ShapeText(font, faceIndex, name);
  if (glyphs.size() != 1) return 0;
  return glyphs.front().glyph;
}

}  // namespace

FT_UInt GlyphNamed(FT_Face face, const MappedFont& font, int faceIndex, const std::string& name) {
  // FreeType reads the name as a C string, so an embedded NUL would let a shorter name match.
  if (name.empty() || name.size() > kLongestName || name.find('\0') != std::string::npos) return 0;
  if (FT_HAS_GLYPH_NAMES(face))
    if (const FT_UInt glyph = FT_Get_Name_Index(face, name.c_str()); glyph != 0) return glyph;
  return LigatureNamed(font, faceIndex, name);
}

char32_t CharacterOfGlyphIndex(FT_Face face, FT_UInt glyph) {
  if (glyph == 0) return 0;
  FT_UInt index = 0;
  // The index, not the code, ends the walk: FreeType sets it to 0 after the last character. Codes
  // come in ascending order, so the lowest one wins.
  for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index))
    if (index == glyph) return char32_t(code);
  return 0;
}

std::vector<NamedGlyph> GlyphsMatching(FT_Face face, const MappedFont& font, int faceIndex, const std::string& query,
                                       std::size_t limit) {
  std::vector<NamedGlyph> found;
  if (limit == 0) return found;
  const std::string trimmed = Lowered(query.substr(0, std::min(query.size(), kLongestName)));
  const std::vector<std::string> wanted = Words(trimmed, " \t\n\r\f\v");
  if (wanted.empty()) return found;
  // Icon fonts spell names with '_' or '-' where a query has spaces.
  std::string joined = wanted.front();
  for (std::size_t i = 1; i < wanted.size(); ++i) joined += "_" + wanted[i];
  // "Arrow Left" is tried as "arrow_left", then as "arrow-left".
  FT_UInt exact = GlyphNamed(face, font, faceIndex, joined);
  if (exact == 0 && wanted.size() > 1) {
    std::replace(joined.begin(), joined.end(), '_', '-');
    exact = GlyphNamed(face, font, faceIndex, joined);
  }
  if (exact != 0) found.push_back({exact, joined, CharacterOfGlyphIndex(face, exact)});
  if (!FT_HAS_GLYPH_NAMES(face)) return found;

  std::vector<NamedGlyph> partial;
  // Glyph 0 is the missing-glyph box, so the search starts at 1.
  for (FT_Long glyph = 1; glyph < face->num_glyphs; ++glyph) {
    if (FT_UInt(glyph) == exact) continue;
    const std::string name = PostScriptName(face, FT_UInt(glyph));
    const std::vector<std::string> words = Words(name, "-_.");
    const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const std::string& word) {
      return std::find(words.begin(), words.end(), word) != words.end();
    });
    if (all) partial.push_back({FT_UInt(glyph), name, 0});
  }
  // Each glyph's character from one pass over the character map: a glyph at
  // a time would be quadratic in a large font.
  if (!partial.empty()) {
    // Indexed by glyph; the first code met is kept, as in CharacterOfGlyphIndex, and 0 stays for
    // unmapped glyphs.
    std::vector<char32_t> characters(std::size_t(face->num_glyphs), 0);
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index))
      if (index < characters.size() && characters[index] == 0) characters[index] = char32_t(code);
    for (NamedGlyph& glyph : partial) glyph.character = characters[glyph.glyph];
  }
  // Stable, so names of equal length keep glyph order.
  std::stable_sort(partial.begin(), partial.end(),
                   [](const NamedGlyph& a, const NamedGlyph& b) { return a.name.size() < b.name.size(); });
  for (NamedGlyph& glyph : partial) {
    // The exact match counts towards the limit.
    if (found.size() >= limit) break;
    found.push_back(std::move(glyph));
  }
  return found;
}

}  // namespace tolvane
