/*
 * Builds the texts by which a symbol is shown and spoken, each falling back to a plainer one when
 * a name is missing. Unicode names come from ICU and Japanese ones from the CLDR table, and a
 * missing name is an empty string, which the combining functions test.
 */
#include "ui/SymbolNames.h"

#include <unicode/uchar.h>

#include <array>

#include "search/CldrNames.h"
#include "search/EverydayKeywords.h"

namespace tolvane {

QString CodeLabel(char32_t codePoint) { return QString::asprintf("U+%04X", unsigned(codePoint)); }

QString UnicodeName(char32_t codePoint) {
  std::array<char, 128> name{};  // the longest Unicode name is 88 characters
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      u_charName(UChar32(codePoint), U_UNICODE_CHAR_NAME, name.data(), int32_t(name.size()), &status);
  if (U_FAILURE(status) || length <= 0) return {};
  return QString::fromLatin1(name.data(), length);
}

QString CodeAndName(char32_t codePoint) {
  const QString name = UnicodeName(codePoint);
  return name.isEmpty() ? CodeLabel(codePoint) : CodeLabel(codePoint) + ' ' + name;
}

QString JapaneseName(char32_t codePoint) {
  const CldrNames* names = FindCldrNames(codePoint);
  return names ? QString::fromUtf8(names->japaneseName) : QString();
}

QString SpokenSymbolName(char32_t codePoint) {
  QString japanese = JapaneseName(codePoint);
  // The CLDR name wins even if everyday words exist; of those, section() keeps only the part
  // before the first '|'.
  if (const EverydayKeywords* everyday = FindEverydayKeywords(codePoint); japanese.isEmpty() && everyday)
    japanese = QString::fromUtf8(everyday->words).section('|', 0, 0);
  return japanese.isEmpty() ? CodeAndName(codePoint) : japanese + ' ' + CodeLabel(codePoint);
}

}  // namespace tolvane
