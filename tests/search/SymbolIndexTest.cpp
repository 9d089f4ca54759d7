// The search index against query tables: everyday words in both languages,
// code and pasted forms, compatibility and kana folding, bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "search/CodeQuery.h"
#include "search/SearchText.h"
#include "search/SymbolFacts.h"
#include "search/SymbolIndex.h"

namespace tolvane {
namespace {

const SymbolIndex& Index() {
  static const SymbolIndex index;
  return index;
}

std::size_t PlaceOf(char32_t wanted, const std::vector<char32_t>& found) {
  return std::size_t(std::find(found.begin(), found.end(), wanted) - found.begin());
}

struct ListedQuery {
  std::string query;
  char32_t wanted;
  std::string writing;  // the third column, where a list has one
};

std::vector<ListedQuery> ReadQueryList(const std::string& name) {
  std::ifstream file(std::string(TOLVANE_QUERY_LISTS) + "/" + name);
  std::vector<ListedQuery> queries;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::size_t secondTab = line.find('\t', tab + 1);
    queries.push_back({line.substr(0, tab), char32_t(std::stoul(line.substr(tab + 1), nullptr, 16)),
                       secondTab == std::string::npos ? std::string() : line.substr(secondTab + 1)});
  }
  return queries;
}

// The share of listed queries whose symbol is in the top five is at least
// `percent`; the misses are printed, so a change of ranking shows its cost.
void ExpectTopFiveShare(const std::string& listName, std::size_t percent) {
  const std::vector<ListedQuery> queries = ReadQueryList(listName);
  ASSERT_GE(queries.size(), 30u) << listName;
  std::size_t hits = 0;
  for (const ListedQuery& listed : queries) {
    const std::vector<char32_t> found = Index().Find(listed.query, 5);
    if (PlaceOf(listed.wanted, found) < found.size()) {
      ++hits;
    } else {
      std::ostringstream got;
      for (char32_t c : found) got << std::hex << std::uppercase << unsigned(c) << ' ';
      std::cout << listName << ": \"" << listed.query << "\" wants " << std::hex << std::uppercase
                << unsigned(listed.wanted) << ", top five: " << got.str() << '\n';
    }
  }
  std::cout << listName << ": " << std::dec << hits << " of " << queries.size() << " in the top five\n";
  EXPECT_GE(hits * 100, queries.size() * percent) << listName;
}

TEST(SearchRankingTest, EverydayWordsFindTheirSymbolInTheTopFive) {
  const std::size_t lines = ReadQueryList("everyday-queries.tsv").size() + ReadQueryList("held-out-queries.tsv").size();
  EXPECT_GE(lines, 60u);
  ExpectTopFiveShare("everyday-queries.tsv", 95);
}

// The held-out list was never tuned against; it holds the synonyms CLDR
// lacks ("握りこぶし" for げんこつ, "まる" in kana), so its floor guards
// against a ranking that regresses, not a goal (31 of 34 when it was made).
TEST(SearchRankingTest, HeldOutWordsFindTheirSymbolInTheTopFive) {
  ExpectTopFiveShare("held-out-queries.tsv", 85);
}

// The held-out list of everyday queries in six writings, never tuned
// against: top five and first place overall and per writing, the misses
// printed with what came instead.
TEST(SearchRankingTest, HeldOutEverydayQueriesInEveryWriting) {
  const std::vector<ListedQuery> queries = ReadQueryList("held-out-reading-queries.tsv");
  ASSERT_EQ(queries.size(), 80u);
  struct Tally {
    std::size_t lines = 0, topFive = 0, first = 0;
  };
  std::map<std::string, Tally> byWriting;
  Tally all;
  for (const ListedQuery& listed : queries) {
    const std::vector<char32_t> found = Index().Find(listed.query, 5);
    const std::size_t place = PlaceOf(listed.wanted, found);
    for (Tally* tally : {&all, &byWriting[listed.writing]}) {
      ++tally->lines;
      tally->topFive += place < found.size();
      tally->first += place == 0 && !found.empty();
    }
    if (place != 0 || found.empty()) {
      std::ostringstream got;
      for (char32_t c : found) got << std::hex << std::uppercase << unsigned(c) << ' ';
      std::cout << "\"" << listed.query << "\" wants " << std::hex << std::uppercase << unsigned(listed.wanted)
                << std::dec << ", place " << place + 1 << ", top five: " << got.str() << '\n';
    }
  }
  for (const auto& [writing, tally] : byWriting)
    std::cout << writing << ": top five " << tally.topFive << " of " << tally.lines << ", first " << tally.first << '\n';
  std::cout << "all: top five " << all.topFive << " of " << all.lines << ", first " << all.first << '\n';
  EXPECT_GE(all.topFive * 100, all.lines * 95);
  EXPECT_GE(all.first * 100, all.lines * 85);
  EXPECT_GE(byWriting["hiragana"].topFive, 9u);
  EXPECT_GE(byWriting["romaji"].topFive, 4u);
}

// Queries with the lowest place their symbol may take.
struct PlacedQuery {
  const char* query;
  char32_t wanted;
  std::size_t place;  // 0 for first
};

// What people type before the input method converts it, everyday words
// CLDR lacks, and the everyday symbol before rarer ones that share a word.
TEST(SearchRankingTest, ReadingsAndEverydayWordsFindTheEverydaySymbolFirst) {
  const PlacedQuery cases[] = {
      // hiragana as typed, whole and half-typed, and half-width katakana
      {"ほし", 0x2605, 0},        {"まる", 0x25CB, 0},    {"しかく", 0x25A1, 1},   {"やじるし", 0x2192, 3},
      {"ゆうびん", 0x3012, 0},    {"でんわ", 0x260E, 0},  {"かぎかっこ", 0x300C, 0}, {"おんせ", 0x2668, 0},
      {"ゆきだる", 0x2603, 1},    {"ﾎｼ", 0x2605, 0},      {"めざまし", 0x23F0, 0},
      // romaji, Hepburn and as typed
      {"onsen", 0x2668, 0},       {"hoshi", 0x2605, 0},   {"yajirushi", 0x2192, 3}, {"hosi", 0x2605, 0},
      {"onnsenn", 0x2668, 0},     {"yuubin", 0x3012, 0},  {"yubin", 0x3012, 0},    {"yūbin", 0x3012, 0},
      {"yu^bin", 0x3012, 0},      {"shogi", 0x2616, 1},   {"syougi", 0x2616, 1},   {"shōgi", 0x2616, 1},
      {"HOSHI", 0x2605, 0},       {"ｈｏｓｈｉ", 0x2605, 0}, {"hosh", 0x2605, 4},     {"mezamashi tokei", 0x23F0, 0},
      {"kagi kakko", 0x300C, 0},
      // the everyday symbol first
      {"星", 0x2605, 0},          {"星", 0x2606, 1},      {"丸", 0x25CB, 0},       {"四角", 0x25A1, 1},
      {"三角", 0x25B3, 1},        {"郵便", 0x3012, 0},    {"無限", 0x221E, 0},
      // everyday words
      {"丸数字", 0x2460, 0},      {"丸秘", 0x3299, 0},    {"将棋", 0x2616, 1},     {"摂氏", 0x2103, 0},
      {"有限会社", 0x3232, 0},    {"コピーライト", 0x00A9, 0}, {"ナンバー", 0x2116, 0}, {"白星", 0x2606, 0},
      {"黒い星", 0x2605, 0},
  };
  for (const PlacedQuery& c : cases) {
    const std::vector<char32_t> found = Index().Find(c.query, 10);
    EXPECT_LE(PlaceOf(c.wanted, found), c.place) << c.query;
  }
}

// One slip in a long word is forgiven, ranked below every match without
// one; short words and nonsense are not.
TEST(SearchRankingTest, OneSlipInALongWordIsForgiven) {
  const PlacedQuery slips[] = {
      {"snwoman", 0x2603, 4}, {"umbrela", 0x2602, 4}, {"hart", 0x2665, 4}, {"infinty", 0x221E, 4},
      {"celcius", 0x2103, 4}, {"ゆきだるな", 0x2603, 4}, {"yukidarima", 0x2603, 4},
  };
  for (const PlacedQuery& c : slips) EXPECT_LE(PlaceOf(c.wanted, Index().Find(c.query, 5)), c.place) << c.query;
  // "snowmen" is a slip for ☃ but begins no word: exact and prefix matches
  // of "snow" come first.
  const std::vector<char32_t> snow = Index().Find("snow");
  ASSERT_FALSE(snow.empty());
  EXPECT_NE(PlaceOf(0x2603, snow), snow.size());
  for (const char* nonsense : {"zzzzqx", "qwxzvbnm", "xyzzy plugh"}) EXPECT_TRUE(Index().Find(nonsense).empty()) << nonsense;
  const std::vector<char32_t> stsr = Index().Find("stsr", 20);  // four letters: "star" not forgiven
  EXPECT_EQ(PlaceOf(0x2605, stsr), stsr.size());
}

// A query is compared up to 1 KiB and 64 words, each word once: a paste of
// any length finds what its beginning finds.
TEST(SearchBadInputTest, LongPastesAreCutToTheirBeginning) {
  std::string repeated;
  for (int i = 0; i < 16000; ++i) repeated += "snowman ";
  EXPECT_EQ(Index().Find(repeated, 1), std::vector<char32_t>{0x2603});
  std::string paste = "雪だるま";
  while (paste.size() < 128 * 1024) paste += " 雪だるま";
  EXPECT_EQ(Index().Find(paste, 1), Index().Find("雪だるま", 1));
  // Cut in the middle of a character: the cut falls where the character begins.
  std::string kana(1023, 'a');
  kana += "ほし";
  EXPECT_NO_FATAL_FAILURE(Index().Find(kana));
}

// Characters beyond the palette that CLDR annotates are found by their
// English and Japanese words and readings, after every palette match.
TEST(SearchBeyondPaletteTest, CldrWordsAndReadingsFindCharactersBeyondThePalette) {
  // すし is second: the palette's ⚔ (クロスした剣) holds it and comes first.
  const PlacedQuery cases[] = {
      {"寿司", 0x1F363, 0},  {"すし", 0x1F363, 1},   {"sushi", 0x1F363, 0}, {"ロケット", 0x1F680, 0},
      {"べんとう", 0x1F371, 0}, {"ekiben", 0x1F371, 0},
      {"カギカッコ", 0x300C, 0}, {"コピーライト", 0x00A9, 0}, {"copyright", 0x2117, 0},
  };
  for (const PlacedQuery& c : cases) EXPECT_LE(PlaceOf(c.wanted, Index().Find(c.query, 10)), c.place) << c.query;
  // "copyright" finds the palette's ℗ first and © after it.
  const std::vector<char32_t> copyright = Index().Find("copyright");
  EXPECT_LT(PlaceOf(0x2117, copyright), PlaceOf(0xA9, copyright));
  EXPECT_LT(PlaceOf(0xA9, copyright), copyright.size());
  EXPECT_EQ(Index().JapaneseName(0x1F363), "すし");
  EXPECT_EQ(Index().EnglishName(0x1F363), "SUSHI");
  EXPECT_EQ(Index().JapaneseName(0x4E00), "");
}

TEST(SearchRankingTest, CodesAndPastedCharactersComeFirst) {
  const PlacedQuery cases[] = {
      {"2603", 0x2603, 0},     {"U+2603", 0x2603, 0},   {"u+2603", 0x2603, 0}, {"0x2603", 0x2603, 0},
      {"0X2603", 0x2603, 0},   {"&#x2603;", 0x2603, 0}, {"&#9731;", 0x2603, 0}, {" ☃ ", 0x2603, 0},
      {"☃\xEF\xB8\x8F", 0x2603, 0},  // with the emoji variation selector
      {"23f0", 0x23F0, 0},     {"㍻", 0x337B, 0},       {"あ", 0x3042, 0},
  };
  for (const PlacedQuery& c : cases) {
    const std::vector<char32_t> found = Index().Find(c.query);
    ASSERT_FALSE(found.empty()) << c.query;
    EXPECT_EQ(found[0], c.wanted) << c.query;
  }
}

TEST(SearchRankingTest, DecompositionsAndFoldingFindTheirSymbol) {
  // Each query reaches its symbol only through NFKC, case, width or kana folding.
  const PlacedQuery cases[] = {
      {"平成", 0x337B, 0},  {"株", 0x3231, 0},    {"キロ", 0x3314, 0}, {"きろ", 0x3314, 0},
      {"ｷﾛ", 0x3314, 0},    {"1", 0x2460, 1},     {"ア", 0x3042, 1},
      {"丸1", 0x2460, 0},   {"郵便", 0x3012, 1},  {"点字", 0x2800, 0},   {"ａｒｒｏｗ", 0x2190, 0},
      {"SNOWMAN", 0x2603, 0}, {"snowMan", 0x2603, 0},
      // symbols alone fold to nothing and are compared in NFKC
      {"∫∫∫", 0x222D, 0},    {"::=", 0x2A74, 0},   {"∑", 0x2140, 1},
  };
  for (const PlacedQuery& c : cases) {
    const std::vector<char32_t> found = Index().Find(c.query, 10);
    EXPECT_LE(PlaceOf(c.wanted, found), c.place) << c.query;
  }
}

TEST(SearchRankingTest, ExactBeforeWordPrefixBeforeSubstring) {
  // "snowman": ☃'s name; "snow": a word that begins ☃'s keywords and is
  // exact for ❄ and ☃ alike; "owma": inside a word only.
  EXPECT_EQ(Index().Find("snowman").front(), char32_t(0x2603));
  const std::vector<char32_t> prefix = Index().Find("snowm");
  ASSERT_FALSE(prefix.empty());
  EXPECT_EQ(prefix.front(), char32_t(0x2603));
  const std::vector<char32_t> inside = Index().Find("owma");
  EXPECT_LT(PlaceOf(0x2603, inside), inside.size());
  // Words in any order, each a prefix: "clock alarm" still finds ⏰ first.
  EXPECT_EQ(Index().Find("clock alarm").front(), char32_t(0x23F0));
  // Every word must match somewhere.
  EXPECT_TRUE(Index().Find("snowman zebra").empty());
}

TEST(SearchRankingTest, LimitKeepsTheBestInOrder) {
  const std::vector<char32_t> all = Index().Find("arrow");
  ASSERT_GT(all.size(), 100u);
  const std::vector<char32_t> firstTwenty = Index().Find("arrow", 20);
  EXPECT_EQ(firstTwenty, std::vector<char32_t>(all.begin(), all.begin() + 20));
  EXPECT_TRUE(Index().Find("arrow", 0).empty());
}

TEST(SearchNamesTest, EnglishAndJapaneseNames) {
  EXPECT_EQ(Index().EnglishName(0x2603), "SNOWMAN");
  EXPECT_EQ(Index().JapaneseName(0x2603), "雪だるまと雪");
  EXPECT_EQ(Index().EnglishName(0x218C), "");  // unassigned
  EXPECT_EQ(Index().JapaneseName(0x2500), "");  // no CLDR name
  EXPECT_EQ(Index().EnglishName(0x41), "LATIN CAPITAL LETTER A");  // beyond the palette
  EXPECT_EQ(Index().EnglishName(0x4E00), "");  // named by its code
}

// Characters beyond the palette follow its symbols: by their Unicode names
// (exact first), and the character a query is or codes.
TEST(SearchBeyondPaletteTest, NamesAndCodesFindAnyCharacterAfterThePalette) {
  EXPECT_EQ(Index().Find("rocket", 3).front(), U'\U0001F680');
  EXPECT_EQ(Index().Find("U+1F680"), std::vector<char32_t>{U'\U0001F680'});
  EXPECT_EQ(Index().Find("latin capital letter a", 1), std::vector<char32_t>{U'\u24B6'});  // Ⓐ, in the palette
  const std::vector<char32_t> stock = Index().Find("株");
  ASSERT_GE(stock.size(), 2u);
  EXPECT_EQ(stock.front(), U'\u3231');                                  // ㈱ first
  EXPECT_NE(std::find(stock.begin(), stock.end(), U'\u682A'), stock.end());  // 株 itself after
  EXPECT_LE(Index().Find("a").size(), Index().Find("a", 100000).size());
  EXPECT_TRUE(Index().Find("zzzzqx").empty());
  EXPECT_TRUE(Index().Find("U+0378").empty());  // unassigned
}

TEST(SearchBadInputTest, EmptyBlankAndInvalidQueriesFindNothing) {
  for (const char* query : {"", " ", "\t\n", "\xFF", "\xE2\x98", "snow\xC3", "\xED\xA0\x80", "!!!", "^^^", "'^'"})
    EXPECT_TRUE(Index().Find(query).empty()) << query;
  EXPECT_TRUE(Index().Find(std::string_view("\0", 1)).empty());
  EXPECT_TRUE(Index().Find(std::string(5000, ' ')).empty());
  EXPECT_EQ(Index().Find(std::string_view("snowman\0", 8), 1), std::vector<char32_t>{0x2603});
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // an encoded surrogate
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // an overlong slash
  EXPECT_TRUE(IsValidUtf8("雪だるま"));
}

TEST(SearchBadInputTest, CodesOutOfRangeOrMalformed) {
  for (const char* query : {"110000", "U+", "0x", "&#x;", "&#x2603", "&#99999999;", "U+2603x", "1234567"})
    EXPECT_EQ(CharacterNamedBy(query), std::nullopt) << query;
}

TEST(SearchBadInputTest, LongAndRandomQueriesNeverCrash) {
  EXPECT_TRUE(Index().Find(std::string(100000, 'a') + "zz").empty());
  EXPECT_NO_FATAL_FAILURE(Index().Find(std::string(20000, ' ') + "arrow"));
  std::mt19937 random(15);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 40);
  for (int round = 0; round < 3000; ++round) {
    std::string query(std::size_t(length(random)), '\0');
    for (char& b : query) b = char(byte(random));
    const std::vector<char32_t> found = Index().Find(query, 20);
    EXPECT_LE(found.size(), 20u);
  }
}

// The details dialog's facts, against what Unicode says of each character.
TEST(SymbolFactsTest, FactsOfCharacters) {
  const SymbolFacts snowman = FactsOf(0x2603, Index());
  EXPECT_EQ(snowman.character, "☃");
  EXPECT_EQ(snowman.code, "U+2603");
  EXPECT_EQ(snowman.englishName, "SNOWMAN");
  EXPECT_EQ(snowman.japaneseName, "雪だるまと雪");
  EXPECT_EQ(snowman.block, "Miscellaneous Symbols");
  EXPECT_EQ(snowman.unicodeVersion, "1.1");
  EXPECT_EQ(snowman.category, "So Other Symbol");
  EXPECT_EQ(snowman.utf8, "E2 98 83");
  EXPECT_EQ(snowman.utf16, "2603");
  EXPECT_EQ(snowman.htmlEntity, "&#x2603;");
  EXPECT_EQ(snowman.decomposition, "");

  const SymbolFacts heisei = FactsOf(0x337B, Index());
  EXPECT_EQ(heisei.decomposition, "<square> 5E73 6210");
  EXPECT_EQ(heisei.block, "CJK Compatibility");
  EXPECT_EQ(FactsOf(0x2460, Index()).decomposition, "<circle> 0031");
  EXPECT_EQ(FactsOf(0x304C, Index()).decomposition, "304B 3099");  // canonical: no type
  EXPECT_EQ(FactsOf(0x32FF, Index()).unicodeVersion, "12.1");       // ㋿, the Reiwa era

  const SymbolFacts unassigned = FactsOf(0x218C, Index());
  EXPECT_EQ(unassigned.englishName, "");
  EXPECT_EQ(unassigned.unicodeVersion, "");
  EXPECT_EQ(unassigned.category, "Cn Unassigned");
}

}  // namespace
}  // namespace tolvane
