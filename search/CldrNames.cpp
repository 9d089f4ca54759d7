/*
 * Holds the CLDR annotation rows as compile-time data and finds one by binary search, which works
 * only while the included rows stay in ascending code point order.
 */
#include "search/CldrNames.h"

#include <algorithm>

namespace tolvane {
namespace {

constexpr CldrNames kTable[] = {
#include "search/CldrNames.inc"
};

}  // namespace

std::span<const CldrNames> CldrNamesTable() { return kTable; }

const CldrNames* FindCldrNames(char32_t codePoint) {
  const auto* found = std::lower_bound(std::begin(kTable), std::end(kTable), codePoint,
                                       [](const CldrNames& entry, char32_t c) { return entry.codePoint < c; });
  return found != std::end(kTable) && found->codePoint == codePoint ? found : nullptr;
}

}  // namespace tolvane
