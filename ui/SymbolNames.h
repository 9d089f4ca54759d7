#pragma once
#include <QString>

namespace tolvane {

// "U+23F0": how the program writes a code point for people.
QString CodeLabel(char32_t codePoint);

// The character's Unicode name in capitals ("ALARM CLOCK"), or an empty text
// for a code point that Unicode leaves unassigned.
QString UnicodeName(char32_t codePoint);

// "U+23F0 ALARM CLOCK", or the code alone for an unassigned code point.
QString CodeAndName(char32_t codePoint);

// The character's Japanese CLDR name ("目覚まし時計"), or an empty text.
QString JapaneseName(char32_t codePoint);

// What a screen reader says for a symbol: its Japanese name and code
// ("目覚まし時計 U+23F0"); for an everyday symbol CLDR does not name, the
// first of its everyday words ("星 U+2605"); else CodeAndName.
QString SpokenSymbolName(char32_t codePoint);

}  // namespace tolvane
