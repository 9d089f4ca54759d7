/*
 * Finds palette characters by Unicode name or typed code. The constructor reads the names into
 * entries_ once; Find then uppercases the query, puts each matching entry into the bucket of its
 * rank and joins the buckets in order. NameOf searches the same entries by halving, which needs
 * them in ascending code point order.
 */
#include "ui/SymbolSearch.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

#include "imaging/SymbolRanges.h"
#include "ui/SymbolNames.h"

namespace tolvane {
namespace {

// The values double as indexes into Find's buckets, best first, so kNoMatch must stay last: it is
// also the number of buckets.
enum Rank { kTypedCode, kExactName, kWholeWords, kPartsOfWords, kNoMatch };

bool HasWholeWord(const QString& name, const QString& word) {
  // An early occurrence may sit inside a longer word: in "STARTED STAR", "STAR" fails at 0 and
  // passes at 8.
  for (qsizetype at = name.indexOf(word); at >= 0; at = name.indexOf(word, at + 1)) {
    const bool startsWord = at == 0 || name.at(at - 1) == ' ' || name.at(at - 1) == '-';
    const qsizetype end = at + word.size();
    const bool endsWord = end == name.size() || name.at(end) == ' ' || name.at(end) == '-';
    if (startsWord && endsWord) return true;
  }
  return false;
}

Rank RankOf(const QString& name, const QString& query, const QStringList& words) {
  if (name.isEmpty()) return kNoMatch;
  if (name == query) return kExactName;
  bool whole = true;
  for (const QString& word : words) {
    if (!name.contains(word)) return kNoMatch;
    whole = whole && HasWholeWord(name, word);
  }
  return whole ? kWholeWords : kPartsOfWords;
}

}  // namespace

std::optional<char32_t> ParseCodePoint(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^(?:[Uu]\\+)?([0-9A-Fa-f]{1,6})$"));
  const QRegularExpressionMatch match = pattern.match(text.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  // Six hexadecimal digits fit a uint, but FFFFFF passes the pattern and still exceeds the last
  // code point.
  const uint value = match.captured(1).toUInt(nullptr, 16);
  if (value > 0x10FFFF) return std::nullopt;
  return char32_t(value);
}

SymbolNameIndex::SymbolNameIndex() {
  entries_.reserve(kSymbolCount);
  ForEachPaletteCharacter([this](char32_t c) { entries_.push_back({c, UnicodeName(c)}); });
}

const QString& SymbolNameIndex::NameOf(char32_t codePoint) const {
  static const QString none;
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), codePoint,
                                      [](const Entry& e, char32_t c) { return e.codePoint < c; });
  return found != entries_.end() && found->codePoint == codePoint ? found->name : none;
}

std::vector<char32_t> SymbolNameIndex::Find(const QString& query) const {
  const QString simplified = query.simplified().toUpper();
  if (simplified.isEmpty()) return {};
  const QStringList words = simplified.split(' ');
  std::array<std::vector<char32_t>, kNoMatch> groups;
  const std::optional<char32_t> typed = ParseCodePoint(simplified);
  if (typed && IsPaletteCharacter(*typed)) groups[kTypedCode].push_back(*typed);
  for (const Entry& entry : entries_) {
    const Rank rank = RankOf(entry.name, simplified, words);
    // The typed code point already leads the list, so a name match must not add it twice.
    if (rank != kNoMatch && !(typed && entry.codePoint == *typed)) groups[rank].push_back(entry.codePoint);
  }
  std::vector<char32_t> found;
  for (const auto& group : groups) found.insert(found.end(), group.begin(), group.end());
  return found;
}

}  // namespace tolvane
