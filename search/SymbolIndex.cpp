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
#include "search/EverydayKeywords.h"
#include "search/NameWordGlossary.h"
#include "search/NamedCharacters.h"
#include "search/Readings.h"
#include "search/RomajiSpelling.h"
#include "search/SearchText.h"

namespace tolvane {
namespace {

// How a character matched a query, best first.
enum class Rank : uint8_t { kNamedByQuery, kExact, kWordPrefix, kSubstring, kOneSlip, kNone };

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

std::string JoinedBy(const std::vector<std::string>& words, std::string_view separator) {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += separator;
    joined += word;
  }
  return joined;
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

// The palette's neighbours: the characters CLDR or the everyday words name,
// and every character by its Unicode name.
struct SymbolIndex::BeyondPalette {
  Section annotated;
  NamedCharacters named;
};

// Sorts best first: rank; then whether it matched through a reading;
// whether only through the glossary, whose words a name merely contains (a
// SQUARE ROOT is no 四角); how common the symbol is; the kind and length of
// the term that matched; then the symbol's order.
struct SymbolIndex::Match {
  Rank rank = Rank::kNone;
  bool throughReading = false;
  bool throughGlossary = false;
  uint8_t common = kUncommon;
  TermKind kind = TermKind::kKeyword;
  std::size_t termLength = SIZE_MAX;
  uint32_t symbol = 0;

  Match() = default;
  Match(Rank r, const Term& term, uint8_t symbolCommon)
      : rank(r),
        throughReading(term.form != TermForm::kWritten),
        throughGlossary(term.kind == TermKind::kGlossary),
        common(symbolCommon),
        kind(term.kind),
        termLength(term.folded.size()) {}

  auto Key() const { return std::tie(rank, throughReading, throughGlossary, common, kind, termLength, symbol); }
  bool operator<(const Match& other) const { return Key() < other.Key(); }
};

// A query in the forms it is compared in.
struct SymbolIndex::Query {
  std::optional<char32_t> named;  // the character it is or codes
  std::string folded;             // its words, each once, joined by spaces
  std::vector<std::string> words;
  std::vector<std::string> romajiWords;  // FoldTypedRomaji of each word, empty where it is no romaji
  std::string romaji;                    // FoldRomaji of each word, joined by spaces; empty unless all are romaji
  std::string compatibilityForm;
};

SymbolIndex::SymbolIndex() {
  Builder builder;
  palette_.symbols.reserve(kSymbolCount);
  ForEachPaletteCharacter([this, &builder](char32_t c) { AddSymbol(palette_, c, builder); });
}

SymbolIndex::~SymbolIndex() = default;

std::string_view SymbolIndex::QueryBeginning(std::string_view text) {
  if (text.size() <= kQueryBytes) return text;
  std::size_t end = kQueryBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

const SymbolIndex::BeyondPalette& SymbolIndex::Beyond() const {
  std::call_once(beyondMade_, [this] {
    auto beyond = std::make_unique<BeyondPalette>();
    std::vector<char32_t> annotated;
    for (const CldrNames& entry : CldrNamesTable())
      if (!IsPaletteCharacter(entry.codePoint)) annotated.push_back(entry.codePoint);
    for (const EverydayKeywords& entry : EverydayKeywordsTable())
      if (!IsPaletteCharacter(entry.codePoint)) annotated.push_back(entry.codePoint);
    std::sort(annotated.begin(), annotated.end());
    annotated.erase(std::unique(annotated.begin(), annotated.end()), annotated.end());
    Builder builder;
    for (char32_t c : annotated) AddSymbol(beyond->annotated, c, builder);
    beyond_ = std::move(beyond);
  });
  return *beyond_;
}

void SymbolIndex::AddSymbol(Section& section, char32_t c, Builder& builder) {
  std::string self;
  icu::UnicodeString{UChar32(c)}.toUTF8String(self);
  Symbol symbol{c, UnicodeNameOf(c), {}, CompatibilityForm(self), kUncommon, uint32_t(section.terms.size()), 0};
  builder.symbolTerms.clear();
  AddTerm(section, symbol.englishName, TermKind::kName, builder);
  const CldrNames* cldr = FindCldrNames(c);
  if (cldr) {
    symbol.japaneseName = cldr->japaneseName;
    AddTerm(section, cldr->englishName, TermKind::kName, builder);
    AddTerm(section, cldr->japaneseName, TermKind::kName, builder);
  }
  std::vector<std::string> keywords;  // the Japanese ones, everyday words first
  if (const EverydayKeywords* everyday = FindEverydayKeywords(c)) {
    symbol.common = everyday->common;
    for (std::string& word : SplitOn(everyday->words, '|')) keywords.push_back(std::move(word));
    for (const std::string& word : keywords) AddTerm(section, word, TermKind::kEveryday, builder);
  }
  const std::size_t everydayWords = keywords.size();
  if (cldr) {
    for (const std::string& keyword : SplitOn(cldr->englishKeywords, '|')) AddTerm(section, keyword, TermKind::kKeyword, builder);
    for (std::string& keyword : SplitOn(cldr->japaneseKeywords, '|')) keywords.push_back(std::move(keyword));
    for (std::size_t k = everydayWords; k < keywords.size(); ++k) AddTerm(section, keywords[k], TermKind::kKeyword, builder);
  }
  const std::vector<std::string> glossary = JapaneseWordsForName(symbol.englishName);
  for (const std::string& word : glossary) AddTerm(section, word, TermKind::kGlossary, builder);
  // The character's own folded form finds ア by あ and Ａ by a; its
  // decomposition finds ㍻ by 平成.
  AddTerm(section, self, TermKind::kDecomposition, builder);
  if (symbol.compatibilityForm != self) AddTerm(section, symbol.compatibilityForm, TermKind::kDecomposition, builder);
  // Readings last, each of the kind of the word it reads, the strongest
  // first so that a reading two words share keeps the stronger kind.
  if (cldr) AddReadings(section, cldr->japaneseName, TermKind::kName, builder);
  for (std::size_t k = 0; k < keywords.size(); ++k)
    AddReadings(section, keywords[k], k < everydayWords ? TermKind::kEveryday : TermKind::kKeyword, builder);
  for (const std::string& word : glossary) AddReadings(section, word, TermKind::kGlossary, builder);
  symbol.endTerm = uint32_t(section.terms.size());
  for (uint32_t t = symbol.firstTerm; t < symbol.endTerm; ++t)
    (section.terms[t].form == TermForm::kRomaji ? symbol.allRomaji : symbol.allPlain) += section.terms[t].folded + '\n';
  section.symbols.push_back(std::move(symbol));
}

void SymbolIndex::AddTerm(Section& section, std::string_view text, TermKind kind, Builder& builder, TermForm form) {
  if (text.empty()) return;
  auto [fold, made] = builder.folds.try_emplace(std::string(text));
  if (made) fold->second = FoldForSearch(text);
  const std::string& folded = fold->second;
  if (folded.empty() || !builder.symbolTerms.insert(folded).second) return;
  section.terms.push_back({folded, kind, form});
}

// The word's reading in hiragana and romaji, each whole (めざましとけい) and,
// for a compound, part by part (めざまし とけい), so that typing either finds it.
void SymbolIndex::AddReadings(Section& section, std::string_view japanese, TermKind kind, Builder& builder) {
  const Reading* reading = FindReading(japanese);
  if (!reading) return;
  const std::vector<std::string> kanaParts = SplitOn(reading->kana, ' ');
  AddTerm(section, JoinedBy(kanaParts, ""), kind, builder, TermForm::kKana);
  if (kanaParts.size() > 1) AddTerm(section, reading->kana, kind, builder, TermForm::kKana);
  const std::vector<std::string> romajiParts = SplitOn(reading->romaji, ' ');
  std::vector<std::string> folded;
  for (const std::string& part : romajiParts) {
    std::string romaji = FoldRomaji(part);
    folded.push_back(romaji.empty() ? part : std::move(romaji));
  }
  for (std::string term : {FoldRomaji(JoinedBy(romajiParts, "")), JoinedBy(folded, " ")})
    if (!term.empty() && builder.symbolTerms.insert("\x01" + term).second)
      section.terms.push_back({std::move(term), kind, TermForm::kRomaji});
}

SymbolIndex::Query SymbolIndex::MakeQuery(std::string_view text) {
  Query query{CharacterNamedBy(text), {}, {}, {}, {}, CompatibilityForm(text)};
  std::vector<std::string> romaji;
  for (std::string& word : SplitOn(FoldForSearch(PlainRomajiSpelling(text)), ' ')) {
    if (query.words.size() == kQueryWords) break;
    if (std::find(query.words.begin(), query.words.end(), word) != query.words.end()) continue;
    query.romajiWords.push_back(FoldTypedRomaji(word));
    romaji.push_back(FoldRomaji(word));
    query.words.push_back(std::move(word));
  }
  query.folded = JoinedBy(query.words, " ");
  if (std::none_of(romaji.begin(), romaji.end(), [](const std::string& w) { return w.empty(); }))
    query.romaji = JoinedBy(romaji, " ");
  return query;
}

SymbolIndex::SlipTerms SymbolIndex::SlipTermsOf(const Section& section, const Query& query) {
  SlipTerms slips(query.words.size());
  for (std::size_t w = 0; w < query.words.size(); ++w) {
    // A slip needs a typed word of four characters, and so of four bytes.
    if (query.words[w].size() < 4) continue;
    std::call_once(section.vocabularyMade, [&section] {
      for (uint32_t t = 0; t < section.terms.size(); ++t)
        section.vocabulary.Add(section.terms[t].folded, t, section.terms[t].form == TermForm::kRomaji);
      section.vocabulary.Finish();
    });
    slips[w] = section.vocabulary.TermsOneSlipFrom(query.words[w], false, section.terms.size());
    if (query.romajiWords[w].size() >= 4) {
      const std::vector<uint8_t> romaji = section.vocabulary.TermsOneSlipFrom(query.romajiWords[w], true, section.terms.size());
      for (std::size_t t = 0; t < romaji.size(); ++t) slips[w][t] |= romaji[t];
    }
  }
  return slips;
}

// The best match of the query's word `w` on the symbol's terms. Only the
// first word's term orders the matches, so for the others the first term
// that a word begins is enough. A reading in kana is compared only with a
// word that is not plain ASCII.
SymbolIndex::Match SymbolIndex::WordMatch(const Section& section, const Symbol& symbol, const Query& query,
                                          const SlipTerms& slips, std::size_t w, bool first) const {
  Match best;
  const bool slipped = !slips[w].empty() &&
                       std::any_of(slips[w].begin() + symbol.firstTerm, slips[w].begin() + symbol.endTerm,
                                   [](uint8_t slip) { return slip != 0; });
  if (!slipped && symbol.allPlain.find(query.words[w]) == std::string::npos &&
      (query.romajiWords[w].empty() || symbol.allRomaji.find(query.romajiWords[w]) == std::string::npos))
    return best;
  const bool ascii = std::all_of(query.words[w].begin(), query.words[w].end(), [](char c) { return (c & 0x80) == 0; });
  for (uint32_t t = symbol.firstTerm; t < symbol.endTerm; ++t) {
    const Term& term = section.terms[t];
    if (term.form == TermForm::kKana && ascii) continue;
    const std::string& word = term.form == TermForm::kRomaji ? query.romajiWords[w] : query.words[w];
    if (word.empty()) continue;
    const Rank rank = WordRank(term.folded, word);
    // A reading is typed from its start: one found inside another
    // (すし in くろすしたけん) is chance.
    if (rank == Rank::kNone || (rank == Rank::kSubstring && term.form != TermForm::kWritten)) continue;
    best = std::min(best, Match(rank, term, symbol.common));
    if (!first && rank == Rank::kWordPrefix) return best;
  }
  if (best.rank != Rank::kNone || slips[w].empty()) return best;
  for (uint32_t t = symbol.firstTerm; t < symbol.endTerm; ++t)
    if (slips[w][t]) best = std::min(best, Match(Rank::kOneSlip, section.terms[t], symbol.common));
  return best;
}

SymbolIndex::Match SymbolIndex::MatchOf(const Section& section, const Symbol& symbol, const Query& query,
                                        const SlipTerms& slips) const {
  const Term compatibility{symbol.compatibilityForm, TermKind::kDecomposition, TermForm::kWritten};
  if (symbol.codePoint == query.named) return Match(Rank::kNamedByQuery, compatibility, 0);
  Match best;
  if (!query.compatibilityForm.empty() && symbol.compatibilityForm == query.compatibilityForm)
    best = Match(Rank::kExact, compatibility, symbol.common);
  if (query.words.empty()) return best;
  for (uint32_t t = symbol.firstTerm; t < symbol.endTerm; ++t) {
    const Term& term = section.terms[t];
    if (term.folded == (term.form == TermForm::kRomaji ? query.romaji : query.folded))
      best = std::min(best, Match(Rank::kExact, term, symbol.common));
  }
  if (best.rank == Rank::kExact) return best;
  // Every word must occur; the weakest word decides the rank, the first
  // word's best term the order within it.
  Rank weakest = Rank::kNamedByQuery;
  Match bestForWords;
  for (std::size_t w = 0; w < query.words.size(); ++w) {
    const Match bestForWord = WordMatch(section, symbol, query, slips, w, w == 0);
    if (bestForWord.rank == Rank::kNone) return best;
    weakest = std::max(weakest, bestForWord.rank);
    if (w == 0) bestForWords = bestForWord;
  }
  bestForWords.rank = weakest;
  return std::min(best, bestForWords);
}

std::vector<char32_t> SymbolIndex::FindIn(const Section& section, const Query& query, std::size_t limit) const {
  std::vector<Match> matches;
  const SlipTerms slips = SlipTermsOf(section, query);
  for (uint32_t s = 0; s < section.symbols.size(); ++s) {
    Match match = MatchOf(section, section.symbols[s], query, slips);
    if (match.rank == Rank::kNone) continue;
    match.symbol = s;
    matches.push_back(match);
  }
  const std::size_t kept = std::min(limit, matches.size());
  std::partial_sort(matches.begin(), matches.begin() + std::ptrdiff_t(kept), matches.end());
  std::vector<char32_t> found;
  found.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) found.push_back(section.symbols[matches[i].symbol].codePoint);
  return found;
}

std::vector<char32_t> SymbolIndex::Find(std::string_view text, std::size_t limit) const {
  if (limit == 0 || !IsValidUtf8(text)) return {};
  const Query query = MakeQuery(QueryBeginning(text));
  if (!query.named && query.words.empty() && query.compatibilityForm.empty()) return {};
  std::vector<char32_t> found = FindIn(palette_, query, limit);
  if (found.size() >= limit) return found;
  // Beyond the palette, after its symbols (株 finds ㈱ first): the character
  // the query is or codes, where it is one that can be drawn.
  if (const std::optional<char32_t> named = query.named; named && !IsPaletteCharacter(*named)) {
    const int8_t type = u_charType(UChar32(*named));
    if (type != U_UNASSIGNED && type != U_CONTROL_CHAR && type != U_SURROGATE) found.push_back(*named);
  }
  if (query.words.empty() || found.size() >= limit) return found;
  // A list runs out of use long before the names do ("a" is in most).
  constexpr std::size_t kMostBeyond = 100;
  const std::size_t end = found.size() + std::min(kMostBeyond, limit - found.size());
  auto add = [&found, end](const std::vector<char32_t>& more) {
    for (char32_t c : more)
      if (found.size() < end && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
  };
  add(FindIn(Beyond().annotated, query, end - found.size()));
  if (found.size() < end) add(Beyond().named.Find(query.folded, query.words, end - found.size()));
  return found;
}

const SymbolIndex::Symbol* SymbolIndex::Lookup(char32_t codePoint) const {
  const auto found = std::lower_bound(palette_.symbols.begin(), palette_.symbols.end(), codePoint,
                                      [](const Symbol& s, char32_t c) { return s.codePoint < c; });
  return found != palette_.symbols.end() && found->codePoint == codePoint ? &*found : nullptr;
}

const std::string& SymbolIndex::EnglishName(char32_t codePoint) const {
  static const std::string none;
  const Symbol* symbol = Lookup(codePoint);
  if (symbol) return symbol->englishName;
  return IsPaletteCharacter(codePoint) ? none : Beyond().named.Name(codePoint);
}

const std::string& SymbolIndex::JapaneseName(char32_t codePoint) const {
  static const std::string none;
  if (const Symbol* symbol = Lookup(codePoint)) return symbol->japaneseName;
  if (IsPaletteCharacter(codePoint)) return none;
  const BeyondPalette& beyond = Beyond();
  const auto found = std::lower_bound(beyond.annotated.symbols.begin(), beyond.annotated.symbols.end(), codePoint,
                                      [](const Symbol& s, char32_t c) { return s.codePoint < c; });
  return found != beyond.annotated.symbols.end() && found->codePoint == codePoint ? found->japaneseName : none;
}

}  // namespace tolvane
