#pragma once
#include <string_view>

namespace tolvane {

// True when `typed` is `word` with at most one slip: a letter left out,
// one too many, one wrong, or two neighbours swapped (snwoman, umbrela,
// hart, celcius). Counted in characters, so kana slip as letters do. Only
// words of five or more characters forgive a slip, and only for a typed
// word of four or more, so short words do not find everything. UTF-8.
bool WithinOneEdit(std::string_view typed, std::string_view word);

}  // namespace tolvane
