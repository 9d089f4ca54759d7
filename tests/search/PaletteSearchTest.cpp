// Every palette character is found by a Japanese query: its CLDR name where
// it has one, else its compatibility decomposition, else the character itself.
#include <gtest/gtest.h>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <string>

#include "palette/SymbolRanges.h"
#include "search/CldrNames.h"
#include "search/SymbolIndex.h"

namespace tolvane {
namespace {

// Checks that the search index can reach each character it should. Palette characters are searched
// for by pasting them and by a Japanese query, and the other characters of the CLDR table by their
// names. Utf8 and Nfkc build the query text when a character has no Japanese name to use.
std::string Utf8(char32_t c) {
  std::string text;
  icu::UnicodeString{UChar32(c)}.toUTF8String(text);
  return text;
}

// Gives the compatibility form, in which ① becomes "1"; text without one comes back unchanged
// apart from canonical composition.
std::string Nfkc(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::string out;
  icu::Normalizer2::getNFKCInstance(status)->normalize(icu::UnicodeString::fromUTF8(text), status).toUTF8String(out);
  return out;
}

TEST(PaletteSearchTest, EveryAssignedCharacterIsFoundByAJapaneseQuery) {
  const SymbolIndex index;
  int byName = 0, byDecomposition = 0, byItself = 0;
  ForEachPaletteCharacter([&](char32_t c) {
    if (!IsAssignedSymbol(c)) return;
    const std::vector<char32_t> pasted = index.Find(Utf8(c), 1);
    // A failed ASSERT leaves only this lambda, so the walk goes on and the character is missing
    // from the counters.
    ASSERT_EQ(pasted.size(), 1u) << std::hex << unsigned(c);
    EXPECT_EQ(pasted[0], c) << std::hex << unsigned(c);
    std::string query = index.JapaneseName(c);
    int* counter = &byName;
    if (query.empty()) {
      query = Nfkc(Utf8(c));
      counter = query != Utf8(c) ? &byDecomposition : &byItself;
    }
    const std::vector<char32_t> found = index.Find(query);
    // Here the character may stand anywhere in the results, while a pasted one must be first.
    EXPECT_NE(std::find(found.begin(), found.end(), c), found.end()) << std::hex << unsigned(c) << " by " << query;
    ++*counter;
  });
  std::cout << "found by Japanese name " << byName << ", by decomposition " << byDecomposition
            << ", by the character itself " << byItself << '\n';
  // Each assigned character raises exactly one counter, so a skipped one makes the sum fall short.
  EXPECT_EQ(byName + byDecomposition + byItself, kSymbolCount - int(kUnassignedSymbols.size()));
}

// Every character CLDR annotates beyond the palette is found by its CLDR
// English and Japanese names, and reports its Japanese name.
TEST(PaletteSearchTest, EveryCldrCharacterBeyondThePaletteIsFoundByItsNames) {
  const SymbolIndex index;
  int checked = 0;
  for (const CldrNames& entry : CldrNamesTable()) {
    if (IsPaletteCharacter(entry.codePoint)) continue;
    for (const char* name : {entry.englishName, entry.japaneseName}) {
      if (*name == '\0') continue;
      const std::vector<char32_t> found = index.Find(name);
      EXPECT_NE(std::find(found.begin(), found.end(), entry.codePoint), found.end())
          << std::hex << unsigned(entry.codePoint) << " by " << name;
    }
    EXPECT_EQ(index.JapaneseName(entry.codePoint), entry.japaneseName) << std::hex << unsigned(entry.codePoint);
    ++checked;
  }
  // Keeps the test from passing on an empty table.
  EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace tolvane
