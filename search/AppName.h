#pragma once
#include <cstddef>
#include <string>

namespace tolvane {

// The name an app made of one character goes by: in English its Unicode
// name ("SNOWMAN"); in Japanese its CLDR name where it has one
// ("雪だるまと雪"), else the English one. Empty for a code point without a
// name.
std::string CharacterAppName(char32_t character, bool japanese);

// Whether the user's locale asks for Japanese names: the first of LC_ALL,
// LC_MESSAGES and LANG that is set begins with "ja", as the command's
// messages decide their language.
bool JapaneseNamesWanted();

// A short name of at most `graphemes` user-perceived characters, never
// splitting one (a base and its marks, an emoji sequence): `name` itself
// when it is that short; else cut after the last space that leaves at
// least half of them, or else after the last whole one that fits; spaces
// at the cut dropped. UTF-8 in and out.
std::string ShortAppName(const std::string& name, std::size_t graphemes);

}  // namespace tolvane
