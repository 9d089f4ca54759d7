#pragma once
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include <utility>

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

// The names of a web app made of `character` (AppNames of the sets):
// `chosen` where given, else the character's own, in Japanese where asked;
// the short name cut to `graphemes` user-perceived characters. From the
// same module, which knows the names and where a character ends. None,
// with `problem` saying why, when the module cannot be loaded.
std::optional<std::pair<std::string, std::string>> AppNamesOf(char32_t character, const std::optional<std::string>& chosen,
                                                              bool japanese, std::size_t graphemes, std::string& problem);

extern "C" using AppNamesEntry = void(char32_t character, const char* chosen, int japanese, std::size_t graphemes,
                                      std::string* name, std::string* shortName);
inline constexpr const char* kAppNamesEntry = "tolvane_app_names";

// The module's entry, looked up by this name; returns a FindOutcome.
extern "C" using ListMatchesEntry = int(const char* query, std::size_t limit, int format, const FoundGlyph* glyphs,
                                        std::size_t glyphCount, std::FILE* out);
inline constexpr const char* kListMatchesEntry = "tolvane_list_matches";

}  // namespace tolvane
