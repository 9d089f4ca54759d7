#include "search/SymbolIndex.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

#include "palette/SymbolRanges.h"
#include "search/CldrNames.h"
#include "search/CodeQuery.h"
#include "search/NameWordGlossary.h"
#include "search/NamedCharacters.h"
#include "search/SearchText.h"

namespace tolvane {
namespace {

// How a character matched a query, best first.
enum class Rank : uint8_t { kNamedByQuery, kExact, kWordPrefix, kSubstring, kNone };

std::string UnicodeNameOf(char32_t codePoint) {
  std::array<char, 128> name{};  // the longest Unicode name is 88 characters
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      u_charName(UChar32(codePoint), U_UNICODE_CHAR_NAME, name.data(), int32_t(name.size()), &status);
  if (U_FAILURE(status) || length <= 0) return {};
  return std::string(name.data(), std::size_t(length));
}

std::vector<std::string> SplitOn(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// How `word` occurs in `term`, as a rank.
Rank WordRank(const std::string& term, const std::string& word) {
  switch (PlaceOfWord(term, word)) {
    case WordPlace::kWordStart: return Rank::kWordPrefix;
    case WordPlace::kInside: return Rank::kSubstring;
    case WordPlace::kNone: return Rank::kNone;
  }
  return Rank::kNone;
}

}  // namespace

// Sorts best first: rank, then the kind and length of the term that matched,
// then palette order.
struct SymbolIndex::Match {
  Rank rank = Rank::kNone;
  TermKind kind = TermKind::kKeyword;
  std::size_t termLength = SIZE_MAX;
  uint32_t symbol = 0;

  auto Key() const { return std::tie(rank, kind, termLength, symbol); }
  bool operator<(const Match& other) const { return Key() < other.Key(); }
};

// A query in the forms it is compared in.
struct SymbolIndex::Query {
  std::optional<char32_t> named;  // the character it is or codes
  std::string folded;
  std::vector<std::string> words;  // of `folded`
  std::string compatibilityForm;
};

SymbolIndex::SymbolIndex() {
  symbols_.reserve(kSymbolCount);
  ForEachPaletteCharacter([this](char32_t c) {
    std::string self;
    icu::UnicodeString{UChar32(c)}.toUTF8String(self);
    Symbol symbol{c, UnicodeNameOf(c), {}, CompatibilityForm(self), uint32_t(terms_.size()), 0};
    AddTerm(symbol.englishName, TermKind::kName);
    if (const CldrNames* cldr = FindCldrNames(c)) {
      symbol.japaneseName = cldr->japaneseName;
      AddTerm(cldr->englishName, TermKind::kName);
      AddTerm(cldr->japaneseName, TermKind::kName);
      for (const std::string& keyword : SplitOn(cldr->englishKeywords, '|')) AddTerm(keyword, TermKind::kKeyword);
      for (const std::string& keyword : SplitOn(cldr->japaneseKeywords, '|')) AddTerm(keyword, TermKind::kKeyword);
    }
    for (const std::string& word : JapaneseWordsForName(symbol.englishName)) AddTerm(word, TermKind::kGlossary);
    // The character's own folded form finds ア by あ and Ａ by a; its
    // decomposition finds ㍻ by 平成.
    AddTerm(self, TermKind::kDecomposition);
    if (symbol.compatibilityForm != self) AddTerm(symbol.compatibilityForm, TermKind::kDecomposition);
    symbol.endTerm = uint32_t(terms_.size());
    symbols_.push_back(std::move(symbol));
  });
}

SymbolIndex::~SymbolIndex() = default;

const NamedCharacters& SymbolIndex::Beyond() const {
  std::call_once(beyondMade_, [this] { beyond_ = std::make_unique<NamedCharacters>(); });
  return *beyond_;
}

void SymbolIndex::AddTerm(std::string_view text, TermKind kind) {
  std::string folded = FoldForSearch(text);
  if (folded.empty()) return;
  terms_.push_back({std::move(folded), kind});
}

SymbolIndex::Match SymbolIndex::MatchOf(const Symbol& symbol, const Query& query) const {
  if (symbol.codePoint == query.named) return {Rank::kNamedByQuery, TermKind::kName, 0, 0};
  Match best;
  if (!query.compatibilityForm.empty() && symbol.compatibilityForm == query.compatibilityForm)
    best = {Rank::kExact, TermKind::kDecomposition, symbol.compatibilityForm.size(), 0};
  const std::string& folded = query.folded;
  const std::vector<std::string>& words = query.words;
  if (folded.empty()) return best;
  for (uint32_t t = symbol.firstTerm; t < symbol.endTerm; ++t) {
    const Term& term = terms_[t];
    if (term.folded == folded) best = std::min(best, Match{Rank::kExact, term.kind, term.folded.size(), 0});
  }
  if (best.rank == Rank::kExact) return best;
  // Every word must occur; the weakest word decides the rank, the first
  // word's best term the order within it.
  Rank weakest = Rank::kNamedByQuery;
  Match bestForWords;
  for (std::size_t w = 0; w < words.size(); ++w) {
    Match bestForWord;
    for (uint32_t t = symbol.firstTerm; t < symbol.endTerm; ++t) {
      const Term& term = terms_[t];
      const Rank rank = WordRank(term.folded, words[w]);
      if (rank != Rank::kNone) bestForWord = std::min(bestForWord, Match{rank, term.kind, term.folded.size(), 0});
    }
    if (bestForWord.rank == Rank::kNone) return best;
    weakest = std::max(weakest, bestForWord.rank);
    if (w == 0) bestForWords = bestForWord;
  }
  bestForWords.rank = weakest;
  return std::min(best, bestForWords);
}

std::vector<char32_t> SymbolIndex::Find(std::string_view text, std::size_t limit) const {
  if (limit == 0 || !IsValidUtf8(text)) return {};
  Query compared{CharacterNamedBy(text), FoldForSearch(text), {}, CompatibilityForm(text)};
  if (!compared.named && compared.folded.empty() && compared.compatibilityForm.empty()) return {};
  compared.words = SplitOn(compared.folded, ' ');
  std::vector<Match> matches;
  for (uint32_t s = 0; s < symbols_.size(); ++s) {
    Match match = MatchOf(symbols_[s], compared);
    if (match.rank == Rank::kNone) continue;
    match.symbol = s;
    matches.push_back(match);
  }
  const std::size_t kept = std::min(limit, matches.size());
  std::partial_sort(matches.begin(), matches.begin() + std::ptrdiff_t(kept), matches.end());
  std::vector<char32_t> found;
  found.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) found.push_back(symbols_[matches[i].symbol].codePoint);
  if (found.size() >= limit) return found;
  // Beyond the palette, after its symbols (株 finds ㈱ first): the character
  // the query is or codes, where it is one that can be drawn.
  if (const std::optional<char32_t> named = compared.named; named && !IsPaletteCharacter(*named)) {
    const int8_t type = u_charType(UChar32(*named));
    if (type != U_UNASSIGNED && type != U_CONTROL_CHAR && type != U_SURROGATE) found.push_back(*named);
  }
  if (compared.words.empty() || found.size() >= limit) return found;
  // A list runs out of use long before the names do ("a" is in most).
  constexpr std::size_t kMostBeyond = 100;
  for (char32_t c : Beyond().Find(compared.folded, compared.words, std::min(kMostBeyond, limit - found.size())))
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
  return found;
}

const SymbolIndex::Symbol* SymbolIndex::Lookup(char32_t codePoint) const {
  const auto found = std::lower_bound(symbols_.begin(), symbols_.end(), codePoint,
                                      [](const Symbol& s, char32_t c) { return s.codePoint < c; });
  return found != symbols_.end() && found->codePoint == codePoint ? &*found : nullptr;
}

const std::string& SymbolIndex::EnglishName(char32_t codePoint) const {
  static const std::string none;
  const Symbol* symbol = Lookup(codePoint);
  if (symbol) return symbol->englishName;
  return IsPaletteCharacter(codePoint) ? none : Beyond().Name(codePoint);
}

const std::string& SymbolIndex::JapaneseName(char32_t codePoint) const {
  static const std::string none;
  const Symbol* symbol = Lookup(codePoint);
  return symbol ? symbol->japaneseName : none;
}

}  // namespace tolvane
