/*
 * Gathers what can be shown about one character into a SymbolFacts. Names come from the given
 * index; block, age, category and decomposition come from ICU; the code and encodings are computed
 * here. The UTF-8 bytes are read back from the character field, so that field has to be filled
 * first.
 */
#include "search/SymbolFacts.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cctype>
#include <cstdio>

#include "search/SymbolIndex.h"

namespace tolvane {
namespace {

// `digits` is a minimum width: 0x41 with four gives "0041", while 0x1F680 keeps its five digits.
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string Joined(const std::string& left, const std::string& right) {
  return left.empty() ? right : left + ' ' + right;
}

// ICU's name for a property value, with spaces for its underscores.
std::string PropertyValueName(UProperty property, int32_t value, UPropertyNameChoice choice) {
  const char* name = u_getPropertyValueName(property, value, choice);
  std::string text = name ? name : "";
  for (char& c : text)
    if (c == '_') c = ' ';
  return text;
}

// The decomposition mapping as UnicodeData.txt writes it: the type in angle
// brackets for a compatibility mapping, then the code points.
std::string Decomposition(char32_t codePoint) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  icu::UnicodeString mapping;
  // A character without a mapping returns false here and gets an empty text. The raw mapping is a
  // single step, not decomposed further.
  if (U_FAILURE(status) || !nfkc->getRawDecomposition(UChar32(codePoint), mapping)) return {};
  std::string text;
  const int32_t type = u_getIntPropertyValue(UChar32(codePoint), UCHAR_DECOMPOSITION_TYPE);
  // Canonical mappings carry no type in brackets. For ½ the type is a fraction, so the result is
  // "<fraction> 0031 2044 0032".
  if (type != U_DT_CANONICAL && type != U_DT_NONE)
  {
    text = PropertyValueName(UCHAR_DECOMPOSITION_TYPE, type, U_LONG_PROPERTY_NAME);
    for (char& letter : text) letter = char(std::tolower(static_cast<unsigned char>(letter)));
    text = "<" + text + ">";
  }
  for (int32_t i = 0; i < mapping.length();) {
    const UChar32 c = mapping.char32At(i);
    text = Joined(text, Hex(unsigned(c), 4));
    i += U16_LENGTH(c);
  }
  return text;
}

}  // namespace

SymbolFacts FactsOf(char32_t codePoint, const SymbolIndex& index) {
  const UChar32 c = UChar32(codePoint);
  SymbolFacts facts;
  const icu::UnicodeString text{c};
  text.toUTF8String(facts.character);
  facts.code = "U+" + Hex(unsigned(codePoint), 4);
  facts.englishName = index.EnglishName(codePoint);
  facts.japaneseName = index.JapaneseName(codePoint);
  facts.block = PropertyValueName(UCHAR_BLOCK, u_getIntPropertyValue(c, UCHAR_BLOCK), U_LONG_PROPERTY_NAME);
  UVersionInfo age;
  u_charAge(c, age);
  // ICU reports an age of zeros for an unassigned code point, which leaves the version empty.
  if (age[0] != 0) facts.unicodeVersion = std::to_string(age[0]) + "." + std::to_string(age[1]);
  const int32_t category = u_charType(c);
  // Short name first, then the long one, as in "So Other Symbol".
  facts.category = Joined(PropertyValueName(UCHAR_GENERAL_CATEGORY, category, U_SHORT_PROPERTY_NAME),
                          PropertyValueName(UCHAR_GENERAL_CATEGORY, category, U_LONG_PROPERTY_NAME));
  // The unsigned loop variable matters: where char is signed, a byte such as E2 would widen to
  // FFFFFFE2. ☃ gives "E2 98 83".
  for (unsigned char byte : facts.character) facts.utf8 = Joined(facts.utf8, Hex(byte, 2));
  // Goes by UTF-16 units, not characters, so U+1F680 gives its surrogate pair "D83D DE80".
  for (int32_t i = 0; i < text.length(); ++i) facts.utf16 = Joined(facts.utf16, Hex(text[i], 4));
  facts.htmlEntity = "&#x" + Hex(unsigned(codePoint), 4) + ";";
  facts.decomposition = Decomposition(codePoint);
  return facts;
}

}  // namespace tolvane
