#pragma once
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

enum class FindOutcome { kMatched, kNothingMatched, kWriteFailed };

// How the matches are listed: a line each, or one JSON array.
enum class FindFormat { kLines, kJson };

// A glyph of the chosen font found by its name, listed before the symbols:
// the character it is drawn for, and its name in place of an English name.
struct FoundGlyph {
  char32_t character;
  const char* name;
};

// `tolvane-cli --find`: `glyphs`, then the symbols matching `query` (less
// those already listed), best first, at most `limit` in all, one a line on
// `out`: "XXXX<TAB>character<TAB>English name<TAB>Japanese name", a missing
// name an empty field; or, as kJson, one JSON array of objects {"code":
// "XXXX", "character", "english", "japanese"}, a missing name null, and "[]"
// when nothing matched. The search lives in a module of its own, loaded only
// for this, so that the command's other runs never map the Unicode
// libraries the search is built on. None, with `problem` saying why, when the
// module cannot be loaded.
std::optional<FindOutcome> ListMatches(const std::string& query, std::size_t limit, FindFormat format,
                                       const std::vector<FoundGlyph>& glyphs, std::FILE* out, std::string& problem);

// The module's entry, looked up by this name; returns a FindOutcome.
extern "C" using ListMatchesEntry = int(const char* query, std::size_t limit, int format, const FoundGlyph* glyphs,
                                        std::size_t glyphCount, std::FILE* out);
inline constexpr const char* kListMatchesEntry = "tolvane_list_matches";

}  // namespace tolvane
