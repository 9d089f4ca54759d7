#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class NamedCharacters;

// The palette's characters by everything a person may type to find one:
// the character itself or its code, its Unicode name, its English and
// Japanese CLDR names and keywords, and its compatibility decomposition
// (㍻ is found by 平成, ㌔ by キロ). Built once; searching is read-only.
class SymbolIndex {
 public:
  SymbolIndex();
  ~SymbolIndex();

  // The characters matching `query` (UTF-8), best first, at most `limit`:
  // the character the query is or codes, then exact names and keywords, then
  // characters where every word of the query begins a word, then those that
  // merely contain every word. Within a group, matches on a name come before
  // keywords and decompositions, shorter matched terms first, then palette
  // order. Where the palette has fewer than `limit`, the characters beyond
  // it follow: the one the query codes, then those whose Unicode name holds
  // every word (a hundred at most). An empty or invalid query finds nothing.
  std::vector<char32_t> Find(std::string_view query, std::size_t limit = SIZE_MAX) const;

  // The Unicode name in capitals ("SNOWMAN"), empty where unassigned or
  // named by its code.
  const std::string& EnglishName(char32_t codePoint) const;
  // The Japanese CLDR name ("雪だるまと雪"), empty where CLDR has none.
  const std::string& JapaneseName(char32_t codePoint) const;

 private:
  // Ordered by how strongly a match on it speaks for the character.
  enum class TermKind : uint8_t { kName, kDecomposition, kKeyword, kGlossary };
  struct Term {
    std::string folded;  // FoldForSearch of the name, keyword or decomposition
    TermKind kind;
  };
  struct Symbol {
    char32_t codePoint;
    std::string englishName;
    std::string japaneseName;
    std::string compatibilityForm;  // NFKC of the character, compared unfolded
    uint32_t firstTerm;  // its terms are terms_[firstTerm, endTerm)
    uint32_t endTerm;
  };
  struct Match;

  void AddTerm(std::string_view text, TermKind kind);
  struct Query;
  Match MatchOf(const Symbol& symbol, const Query& query) const;
  const Symbol* Lookup(char32_t codePoint) const;
  const NamedCharacters& Beyond() const;

  std::vector<Symbol> symbols_;  // palette order
  std::vector<Term> terms_;      // grouped by symbol, in palette order
  // The characters beyond the palette by name: made on first use, since
  // most searches end in the palette.
  mutable std::once_flag beyondMade_;
  mutable std::unique_ptr<NamedCharacters> beyond_;
};

}  // namespace tolvane
