#pragma once
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace tolvane {

enum class FindOutcome { kMatched, kNothingMatched, kWriteFailed };

// How the matches are listed: a line each, or one JSON array.
enum class FindFormat { kLines, kJson };

// `tolvane-cli --find`: the palette symbols matching `query`, best first, at
// most `limit`, one a line on `out`:
// "XXXX<TAB>character<TAB>English name<TAB>Japanese name", a missing name
// an empty field; or, as kJson, one JSON array of objects {"code": "XXXX",
// "character", "english", "japanese"}, a missing name null, and "[]" when
// nothing matched. The search lives in a module of its own, loaded only for
// this, so that the command's other runs never map the Unicode libraries
// the search is built on. None, with `problem` saying why, when the module
// cannot be loaded.
std::optional<FindOutcome> ListMatches(const std::string& query, std::size_t limit, FindFormat format,
                                       std::FILE* out, std::string& problem);

// The module's entry, looked up by this name; returns a FindOutcome.
extern "C" using ListMatchesEntry = int(const char* query, std::size_t limit, int format, std::FILE* out);
inline constexpr const char* kListMatchesEntry = "tolvane_list_matches";

}  // namespace tolvane
