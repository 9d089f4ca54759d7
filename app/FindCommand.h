#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace tolvane {

enum class FindOutcome { kMatched, kNothingMatched, kWriteFailed };

// `tolvane-cli --find`: the palette symbols matching `query`, best first, at
// most `limit`, one a line on `out`:
// "XXXX<TAB>character<TAB>English name<TAB>Japanese name", a missing name
// an empty field.
FindOutcome ListMatches(const std::string& query, std::size_t limit, std::FILE* out);

}  // namespace tolvane
