// The spellings romaji is compared in, and what counts as one slip.
#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "search/CldrNames.h"
#include "search/EverydayKeywords.h"
#include "search/OneEdit.h"
#include "search/Readings.h"
#include "search/RomajiSpelling.h"

namespace tolvane {
namespace {

TEST(RomajiSpellingTest, SpellingsOfOneWordFoldAlike) {
  const struct {
    const char* typed;
    const char* as;
  } cases[] = {
      {"hoshi", "hosi"},     {"shougi", "syogi"},   {"shogi", "syogi"},     {"syougi", "syogi"},
      {"yuubin", "yubin"},   {"yuubinn", "yubin"},  {"onnsenn", "onsen"},   {"tsuki", "tuki"},
      {"fuji", "huzi"},      {"chizu", "tizu"},     {"tizu", "tizu"},       {"jouhou", "zyoho"},
      {"zyouhou", "zyoho"},  {"matcha", "mattya"},  {"maccha", "mattya"},   {"shimbun", "sinbun"},
      {"toukyou", "tokyo"},  {"tookyoo", "tokyo"},  {"kyuukei", "kyukei"},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldRomaji(c.typed), c.as) << c.typed;
  EXPECT_EQ(FoldRomaji("m2"), "");  // not romaji
  EXPECT_EQ(FoldRomaji(""), "");
  EXPECT_EQ(FoldTypedRomaji("hosh"), "hos");
  EXPECT_EQ(FoldTypedRomaji("yajiru"), "yaziru");
  EXPECT_EQ(FoldTypedRomaji("c"), "t");
}

TEST(RomajiSpellingTest, LongVowelMarksAndApostrophesAreWrittenOut) {
  EXPECT_EQ(PlainRomajiSpelling("tōkyō"), "toukyou");
  EXPECT_EQ(PlainRomajiSpelling("TŌKYŌ"), "TouKYou");
  EXPECT_EQ(PlainRomajiSpelling("yūbin kâ"), "yuubin kaa");
  EXPECT_EQ(PlainRomajiSpelling("to^kyo^"), "toukyou");
  EXPECT_EQ(PlainRomajiSpelling("kin'en"), "kinen");
  EXPECT_EQ(PlainRomajiSpelling("'quoted'"), "'quoted'");
  EXPECT_EQ(PlainRomajiSpelling("^"), "^");
  EXPECT_EQ(PlainRomajiSpelling("雪だるま"), "雪だるま");
}

TEST(OneEditTest, OneSlipInWordsOfFiveOrMore) {
  const struct {
    const char* typed;
    const char* word;
    bool forgiven;
  } cases[] = {
      {"snwoman", "snowman", true},    // two swapped
      {"umbrela", "umbrella", true},   // one left out
      {"hart", "heart", true},         // one left out of five
      {"celcius", "celsius", true},    // one wrong
      {"snowmman", "snowman", true},   // one too many
      {"ゆきだるな", "ゆきだるま", true},  // kana slip as letters do
      {"ゆきだる", "ゆきだるま", true},
      {"hrat", "heart", false},        // two slips
      {"star", "stare", true},
      {"stsr", "star", false},         // the word is under five
      {"abc", "abcd", false},
      {"snowman", "snowman", true},
      {"zzzzqx", "snowman", false},
      {"abcdefgh", "abcdxfgy", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WithinOneEdit(c.typed, c.word), c.forgiven) << c.typed << " / " << c.word;
  EXPECT_FALSE(WithinOneEdit(std::string(200, 'a'), std::string(201, 'a')));  // longer than compared
}

TEST(ReadingsTest, JapaneseWordsHaveTheirReadings) {
  const struct {
    const char* word;
    const char* kana;
    const char* romaji;
  } cases[] = {
      {"星", "ほし", "hoshi"},
      {"目覚まし時計", "めざまし とけい", "mezamashi tokei"},
      {"鉤括弧", "かぎ かっこ", "kagi kakko"},
      {"郵便", "ゆうびん", "yuubin"},
      {"スペード", "すぺーど", "supeedo"},
  };
  for (const auto& c : cases) {
    const Reading* reading = FindReading(c.word);
    ASSERT_NE(reading, nullptr) << c.word;
    EXPECT_STREQ(reading->kana, c.kana);
    EXPECT_STREQ(reading->romaji, c.romaji);
  }
  EXPECT_EQ(FindReading("snowman"), nullptr);
  EXPECT_EQ(FindReading(""), nullptr);
}

// The readings table is generated from the CLDR and everyday tables: every
// Japanese word in them has its reading, so an edit of either that was not
// followed by scripts/generate-readings shows here.
TEST(ReadingsTest, EveryJapaneseWordOfTheTablesHasAReading) {
  // Words with kana or kanji, as the generator picks them (※ alone has none).
  auto japanese = [](std::string_view word) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(word.data(), int32_t(word.size())));
    for (int32_t i = 0; i < text.length(); ++i) {
      const char16_t c = text[i];
      if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xFF66 && c <= 0xFF9F) ||
          (c >= 0xF900 && c <= 0xFAFF) || c == u'々' || c == u'〆')
        return true;
    }
    return false;
  };
  auto expectReadings = [&](std::string_view words) {
    for (std::size_t start = 0; start <= words.size();) {
      const std::size_t end = std::min(words.find('|', start), words.size());
      const std::string_view word = words.substr(start, end - start);
      if (japanese(word)) EXPECT_NE(FindReading(word), nullptr) << word;
      start = end + 1;
    }
  };
  for (const CldrNames& entry : CldrNamesTable()) {
    expectReadings(entry.japaneseName);
    expectReadings(entry.japaneseKeywords);
  }
  for (const EverydayKeywords& entry : EverydayKeywordsTable()) expectReadings(entry.words);
}

}  // namespace
}  // namespace tolvane
