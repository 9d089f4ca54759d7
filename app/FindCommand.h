#pragma once
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

class FontSource;

enum class FindOutcome { kMatched, kNothingMatched, kWriteFailed };

// `tolvane-cli --find`: the palette symbols matching `query`, best first, at
// most `limit`, one a line on `out`:
// "XXXX<TAB>character<TAB>English name<TAB>Japanese name", a missing name
// an empty field. The search lives in a module of its own, loaded only for
// this, so that the command's other runs never map the Unicode libraries
// the search is built on. None, with `problem` saying why, when the module
// cannot be loaded.
// Symbols already in `listed` are left out.
std::optional<FindOutcome> ListMatches(const std::string& query, std::size_t limit, std::FILE* out,
                                       std::string& problem, const std::vector<char32_t>& listed = {});

// The chosen font's glyphs named by `query` (the exact name or ligature
// first), at most `limit`, in the same lines with the glyph's name for the
// English name; a glyph no character maps to cannot be drawn and is left
// out. Appends each listed character to `listed`. Throws Failure when the
// font's glyphs cannot be read.
FindOutcome ListGlyphMatches(const FontSource& fonts, const std::string& query, std::size_t limit, std::FILE* out,
                             std::vector<char32_t>& listed);

// The module's entry, looked up by this name; returns a FindOutcome.
extern "C" using ListMatchesEntry = int(const char* query, std::size_t limit, std::FILE* out);
inline constexpr const char* kListMatchesEntry = "tolvane_list_matches";

}  // namespace tolvane
