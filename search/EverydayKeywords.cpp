/*
 * Keeps the everyday-word rows as compile-time data and finds a symbol's row by binary search,
 * whose need for sorted rows is checked during compilation.
 */
#include "search/EverydayKeywords.h"

#include <algorithm>

namespace tolvane {
namespace {

constexpr EverydayKeywords kTable[] = {
#include "search/EverydayKeywords.inc"
};

// Equal neighbours pass this check, so a repeated code point still compiles; the lookup then
// returns the first of its rows.
static_assert(std::is_sorted(std::begin(kTable), std::end(kTable),
                             [](const EverydayKeywords& a, const EverydayKeywords& b) { return a.codePoint < b.codePoint; }),
              "EverydayKeywords.inc is looked up by code point and must stay in its order");

}  // namespace

std::span<const EverydayKeywords> EverydayKeywordsTable() { return kTable; }

const EverydayKeywords* FindEverydayKeywords(char32_t codePoint) {
  const auto* found = std::lower_bound(std::begin(kTable), std::end(kTable), codePoint,
                                       [](const EverydayKeywords& entry, char32_t c) { return entry.codePoint < c; });
  return found != std::end(kTable) && found->codePoint == codePoint ? found : nullptr;
}

}  // namespace tolvane
