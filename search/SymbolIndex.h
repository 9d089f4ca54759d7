#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "search/WordVocabulary.h"

namespace tolvane {

class NamedCharacters;

// The palette's characters by everything a person may type to find one:
// the character itself or its code, its Unicode name, its English and
// Japanese CLDR names and keywords, the everyday Japanese words people call
// it by, the readings of all its Japanese words in hiragana and romaji, and
// its compatibility decomposition (㍻ is found by 平成, ㌔ by キロ). Built
// once; searching is read-only. The characters beyond the palette that CLDR
// or the everyday words name are indexed the same way, on first need.
class SymbolIndex {
 public:
  SymbolIndex();
  ~SymbolIndex();

  // A query is compared up to this many bytes and words (repeated words
  // counted once): a paste of any length answers at once.
  static constexpr std::size_t kQueryBytes = 1024;
  static constexpr std::size_t kQueryWords = 64;
  // The first kQueryBytes of `query`, cut where a character begins: what
  // Find compares, for whatever else a query is given to.
  static std::string_view QueryBeginning(std::string_view query);

  // The characters matching `query` (UTF-8), best first, at most `limit`:
  // the character the query is or codes, then exact names and keywords, then
  // characters where every word of the query begins a word, then those that
  // merely contain every word, then those where a long word is one slip
  // away from a word of theirs. Within a group, matches on the query's own
  // writing come before matches on a reading; then symbols people use every
  // day before the rest; then matches on a name before everyday words,
  // decompositions, keywords and glossary words, shorter matched terms
  // first, then palette order. Where the palette has fewer than `limit`, the
  // characters beyond it follow: the one the query codes, then those whose
  // CLDR or everyday words match, then those whose Unicode name holds every
  // word (a hundred at most in all). An empty or invalid query finds nothing.
  std::vector<char32_t> Find(std::string_view query, std::size_t limit = SIZE_MAX) const;

  // The Unicode name in capitals ("SNOWMAN"), empty where unassigned or
  // named by its code.
  const std::string& EnglishName(char32_t codePoint) const;
  // The Japanese CLDR name ("雪だるまと雪"), empty where CLDR has none.
  const std::string& JapaneseName(char32_t codePoint) const;

 private:
  // Ordered by how strongly a match on it speaks for the character.
  enum class TermKind : uint8_t { kName, kEveryday, kDecomposition, kKeyword, kGlossary };
  // A term is a word as written, or its reading: a reading is of the kind
  // of the word it reads.
  enum class TermForm : uint8_t { kWritten, kKana, kRomaji };
  struct Term {
    std::string folded;  // FoldForSearch of the text; FoldRomaji word by word for kRomaji
    TermKind kind;
    TermForm form;
  };
  struct Symbol {
    char32_t codePoint;
    std::string englishName;
    std::string japaneseName;
    std::string compatibilityForm;  // NFKC of the character, compared unfolded
    uint8_t common;                 // from the everyday words' table, lower is more common
    uint32_t firstTerm;             // its terms are terms[firstTerm, endTerm)
    uint32_t endTerm;
    // Its terms one after another, parted by line feeds, the romaji apart:
    // a word found in neither is in no term, which one search tells.
    std::string allPlain;
    std::string allRomaji;
  };
  // Characters and their terms, searched as one list.
  struct Section {
    std::vector<Symbol> symbols;  // code point order
    std::vector<Term> terms;      // grouped by symbol, in the symbols' order
    // The terms' words, for slips: made on the first query that may have one.
    mutable std::once_flag vocabularyMade;
    mutable WordVocabulary vocabulary;
  };
  // Per word of a query, the section's terms one slip away from it (empty
  // where the word is too short to take one).
  using SlipTerms = std::vector<std::vector<uint8_t>>;
  // What a section is built with: folds already made, and the current
  // symbol's terms, each kept once.
  struct Builder {
    std::unordered_map<std::string, std::string> folds;
    std::unordered_set<std::string> symbolTerms;
  };
  struct BeyondPalette;
  struct Match;
  struct Query;

  static void AddSymbol(Section& section, char32_t codePoint, Builder& builder);
  static void AddTerm(Section& section, std::string_view text, TermKind kind, Builder& builder,
                      TermForm form = TermForm::kWritten);
  static void AddReadings(Section& section, std::string_view japanese, TermKind kind, Builder& builder);
  static Query MakeQuery(std::string_view text);
  static SlipTerms SlipTermsOf(const Section& section, const Query& query);
  Match MatchOf(const Section& section, const Symbol& symbol, const Query& query, const SlipTerms& slips) const;
  Match WordMatch(const Section& section, const Symbol& symbol, const Query& query, const SlipTerms& slips,
                  std::size_t w, bool first) const;
  std::vector<char32_t> FindIn(const Section& section, const Query& query, std::size_t limit) const;
  const Symbol* Lookup(char32_t codePoint) const;
  const BeyondPalette& Beyond() const;

  Section palette_;
  // The characters beyond the palette: made on first use, since most
  // searches end in the palette.
  mutable std::once_flag beyondMade_;
  mutable std::unique_ptr<BeyondPalette> beyond_;
};

}  // namespace tolvane
