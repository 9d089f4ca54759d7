#pragma once
#include <optional>
#include <string_view>

namespace tolvane {

// The character a query names by itself or by its code, in the forms people
// paste: the character ("☃", an emoji variation selector after it allowed),
// hexadecimal "2603", "U+2603", "u+2603", "0x2603", and the HTML references
// "&#x2603;" and "&#9731;". Surrounding spaces are ignored. Nothing for any
// other text or a value beyond U+10FFFF.
std::optional<char32_t> CharacterNamedBy(std::string_view query);

}  // namespace tolvane
