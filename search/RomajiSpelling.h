#pragma once
#include <string>
#include <string_view>

namespace tolvane {

// `query` with romaji's long-vowel marks written out before it is folded,
// so that a marked word stays one word: ā ī ū ē ō (and â î û ê ô) become
// aa ii uu ee ou, a vowel followed by ^ is doubled the same way, and an
// apostrophe between two letters (kin'en) is dropped. Other text is kept.
std::string PlainRomajiSpelling(std::string_view query);

// One folded word of lower-case ASCII letters in the one spelling romaji is
// compared in, so that Hepburn, Kunrei and what people type at a keyboard
// meet: shi/si, chi/ti, tsu/tu, fu/hu, ja/zya, nn/n, mb/nb, and long vowels
// (ou, oo, uu, aa, ii, ee) as one vowel. Empty for anything else (a word
// with digits or other letters): it is then no romaji.
std::string FoldRomaji(std::string_view word);

// FoldRomaji of a word as it is being typed: a spelling cut in the middle
// of a syllable ("hosh", "ch") ends where its last whole sound ends, so the
// word still begins its romaji.
std::string FoldTypedRomaji(std::string_view word);

}  // namespace tolvane
