#pragma once
#include <string>
#include <string_view>

namespace tolvane {

// What one icon shows travels the pipeline as a symbol code. A character's
// code is the character itself; a short text drawn as one icon (a monogram,
// an emoji sequence) has a code above U+10FFFF, which no character has,
// interned here for the process's life so that every layer that names, draws
// or reports a character does the same for a text.

// The symbol code of `text`: its one code point when it holds one, else the
// text's interned code (the same one each time). `text` must not be empty.
char32_t TextSymbol(std::u32string_view text);

// Whether `symbol` stands for an interned text rather than a character.
bool IsTextSymbol(char32_t symbol);

// The code points `symbol` stands for: the text it was interned for, or the
// character alone.
std::u32string SymbolText(char32_t symbol);

// Code points, valid ones, in UTF-8.
std::string Utf8Of(std::u32string_view codes);

}  // namespace tolvane
