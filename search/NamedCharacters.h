#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace tolvane {

// Every assigned character outside the palette that Unicode names one by
// one, by that name: ROCKET, LATIN CAPITAL LETTER A. Left out are the
// characters named by their code (CJK UNIFIED IDEOGRAPH-4E00, HANGUL SYLLABLE
// GA and the like), which no one searches for by name.
class NamedCharacters {
 public:
  NamedCharacters();

  // The characters whose folded name holds every word of `words` (the
  // folded query `folded` split at spaces), best first: the name equal to
  // the query, then every word beginning a word of the name, then names
  // merely containing every word; shorter names first, then code order.
  std::vector<char32_t> Find(const std::string& folded, const std::vector<std::string>& words,
                             std::size_t limit) const;

  // The Unicode name in capitals; empty for a character not in the table.
  const std::string& Name(char32_t codePoint) const;

 private:
  struct Named {
    char32_t codePoint;
    std::string name;    // as Unicode writes it
    std::string folded;  // FoldForSearch of the name
  };
  std::vector<Named> named_;  // code order
};

}  // namespace tolvane
