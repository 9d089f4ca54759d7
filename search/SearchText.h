#pragma once
#include <string>
#include <string_view>

namespace tolvane {

// True when `text` is well-formed UTF-8 (no stray bytes, no surrogates).
bool IsValidUtf8(std::string_view text);

// `text` in the one form that names and queries are compared in: NFKC with
// case folding (so full and half width, and compatibility forms such as ㍻,
// meet their plain letters), katakana as hiragana, and every run of anything
// that is not a letter, mark or digit as one space, trimmed; a space also
// parts ASCII letters and digits from other scripts' letters. Invalid UTF-8
// folds to an empty text.
std::string FoldForSearch(std::string_view text);

// Where `word` first stands in the folded `term`: at the start of one of
// its words (words are parted by single spaces), only inside one, or not at
// all.
enum class WordPlace { kWordStart, kInside, kNone };
WordPlace PlaceOfWord(const std::string& term, const std::string& word);

// `text` in NFKC, surrounding ASCII spaces dropped: how a run of symbols that
// folds to nothing (∫∫∫, ::=, 〈) is still compared. Empty for invalid UTF-8.
std::string CompatibilityForm(std::string_view text);

}  // namespace tolvane
