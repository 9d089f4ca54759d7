#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// Japanese words for the words that recur in the palette's Unicode names
// (CIRCLED → 丸, ARROW → 矢印, BOX DRAWINGS → 罫線), so the many symbols CLDR
// leaves unnamed can still be found in Japanese. `unicodeName` in capitals;
// each Japanese word once, in glossary order.
std::vector<std::string> JapaneseWordsForName(std::string_view unicodeName);

}  // namespace tolvane
