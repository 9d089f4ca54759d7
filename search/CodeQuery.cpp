/*
 * Turns a search query into the one code point it spells out, or into nothing. The text is
 * trimmed, matched against the prefixed notations, then read as bare hexadecimal, and last as a
 * single UTF-8 character. A recognised prefix settles the form: when the number after it is
 * malformed the answer is nothing, and the later forms are not tried.
 */
#include "search/CodeQuery.h"

#include <unicode/utf8.h>

#include <cctype>

namespace tolvane {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// `prefix` must be given in lower case, because only `text` is lowered before the comparison.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// All of `digits` in base 16 or 10, at most six digits (seven decimal).
std::optional<char32_t> NumberIn(std::string_view digits, int base) {
  // The largest code point is 10FFFF or 1114111, so these lengths admit it and keep the 32-bit sum
  // below from overflowing.
  const std::size_t longest = base == 16 ? 6 : 7;
  if (digits.empty() || digits.size() > longest) return std::nullopt;
  char32_t value = 0;
  for (char digit : digits) {
    const unsigned char d = static_cast<unsigned char>(digit);
    if (base == 16 ? !std::isxdigit(d) : !std::isdigit(d)) return std::nullopt;
    value = value * char32_t(base) + char32_t(std::isdigit(d) ? d - '0' : std::tolower(d) - 'a' + 10);
  }
  if (value > kLastCodePoint) return std::nullopt;
  return value;
}

// One code point, optionally followed by a variation selector (U+FE0E or
// U+FE0F), as pasted from a picker that adds emoji or text presentation.
std::optional<char32_t> SingleCharacter(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = int32_t(text.size());
  int32_t at = 0;
  UChar32 first = 0;
  U8_NEXT(bytes, at, length, first);
  if (first < 0) return std::nullopt;
  if (at < length) {
    UChar32 selector = 0;
    U8_NEXT(bytes, at, length, selector);
    if ((selector != 0xFE0E && selector != 0xFE0F) || at != length) return std::nullopt;
  }
  return char32_t(first);
}

}  // namespace

std::optional<char32_t> CharacterNamedBy(std::string_view query) {
  const std::string_view text = Trimmed(query);
  if (text.empty() || text.size() > 32) return std::nullopt;
  // Tested before "&#", which would match this form too. For the eight characters of "&#x2603;",
  // substr(3, 4) leaves "2603".
  if (StartsWithNoCase(text, "&#x"))
    return text.back() == ';' ? NumberIn(text.substr(3, text.size() - 4), 16) : std::nullopt;
  if (StartsWithNoCase(text, "&#"))
    return text.back() == ';' ? NumberIn(text.substr(2, text.size() - 3), 10) : std::nullopt;
  if (StartsWithNoCase(text, "u+") || StartsWithNoCase(text, "0x")) return NumberIn(text.substr(2), 16);
  // Hexadecimal wins over the character itself: "a" gives U+000A, while "g" falls through and
  // gives U+0067.
  if (const std::optional<char32_t> hex = NumberIn(text, 16)) return hex;
  return SingleCharacter(text);
}

}  // namespace tolvane
