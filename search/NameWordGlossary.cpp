/*
 * Translates a Unicode name into Japanese search words by trying each glossary entry against the
 * whole name. An entry that stands in the name as whole words has its Japanese side split at '|',
 * and each piece is added unless it is already in the result. The glossary's order, not the order
 * of words in the name, therefore decides the order of the result. A name that matches no entry
 * gives an empty list.
 */
#include "search/NameWordGlossary.h"

#include <algorithm>

namespace tolvane {
namespace {

struct GlossaryEntry {
  std::string_view english;  // a whole word, or words, of a Unicode name
  std::string_view japanese;  // words joined by '|'
};

// The name words of the palette's blocks that people look symbols up by.
constexpr GlossaryEntry kGlossary[] = {
    {"ARROW", "矢印"},           {"LEFTWARDS", "左"},          {"RIGHTWARDS", "右"},
    {"UPWARDS", "上"},           {"DOWNWARDS", "下"},          {"LEFT", "左"},
    {"RIGHT", "右"},             {"UP", "上"},                 {"DOWN", "下"},
    {"CIRCLED", "丸|丸囲み"},    {"CIRCLE", "丸|円"},          {"SQUARED", "四角|角囲み"},
    {"SQUARE", "四角|正方形"},   {"TRIANGLE", "三角"},         {"DIAMOND", "ひし形"},
    {"LOZENGE", "ひし形"},       {"STAR", "星"},               {"HEART", "ハート"},
    {"BLACK", "黒"},             {"WHITE", "白"},              {"BOX DRAWINGS", "罫線"},
    {"BLOCK", "ブロック"},       {"SHADE", "網掛け"},          {"BRAILLE", "点字"},
    {"DIGIT", "数字"},           {"NUMBER", "数字"},           {"ROMAN NUMERAL", "ローマ数字"},
    {"FRACTION", "分数"},        {"PARENTHESIZED", "括弧"},    {"BRACKET", "括弧"},
    {"HIRAGANA", "ひらがな"},    {"KATAKANA", "カタカナ"},     {"IDEOGRAPH", "漢字"},
    {"HANGUL", "ハングル"},      {"BOPOMOFO", "注音"},         {"KANBUN", "漢文"},
    {"CHECK", "チェック"},       {"BALLOT", "投票"},           {"CROSS", "十字|バツ"},
    {"HAND", "手"},              {"FINGER", "指"},             {"POINTING", "指差し"},
    {"TELEPHONE", "電話"},       {"POSTAL", "郵便"},           {"SIGN", "記号"},
    {"INTEGRAL", "積分"},        {"SUMMATION", "総和"},        {"EQUAL", "等号|イコール"},
    {"LESS-THAN", "小なり"},     {"GREATER-THAN", "大なり"},   {"SUBSET", "部分集合"},
    {"UNION", "和集合"},         {"INTERSECTION", "共通部分"}, {"ELEMENT", "要素"},
    {"ANGLE", "角"},             {"PERPENDICULAR", "垂直"},    {"PARALLEL", "平行"},
    {"CHESS", "チェス"},         {"MOON", "月"},               {"SUN", "太陽"},
    {"CLOCK", "時計"},           {"KEYBOARD", "キーボード"},   {"MUSIC", "音楽"},
    {"NOTE", "音符"},            {"DOUBLE", "二重"},           {"HEAVY", "太"},
    {"LIGHT", "細"},             {"DASHED", "破線"},           {"DOTTED", "点線"},
    {"HORIZONTAL", "水平|横"},   {"VERTICAL", "垂直|縦"},      {"CORNER", "角"},
    {"DICE", "サイコロ"},        {"DIE", "サイコロ"},          {"FLORAL", "花"},
    {"FLOWER", "花"},            {"SNOWFLAKE", "雪"},          {"ENVELOPE", "封筒"},
};

// True when `words` stands in `name` as whole words.
bool HasWords(std::string_view name, std::string_view words) {
  // A hit inside a longer word does not end the search, since the same letters may stand alone
  // further on.
  for (std::size_t at = name.find(words); at != std::string_view::npos; at = name.find(words, at + 1)) {
    const std::size_t end = at + words.size();
    // Only a space or an end of the name bounds a word. "UP" is thus not found in "UPWARDS ARROW",
    // and since a hyphen does not part words, "LESS-THAN" has to be listed whole.
    if ((at == 0 || name[at - 1] == ' ') && (end == name.size() || name[end] == ' ')) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> JapaneseWordsForName(std::string_view unicodeName) {
  std::vector<std::string> words;
  for (const GlossaryEntry& entry : kGlossary) {
    if (!HasWords(unicodeName, entry.english)) continue;
    for (std::size_t start = 0; start <= entry.japanese.size();) {
      // The last piece has no '|' after it, so find returns npos and min cuts it to the text's
      // end. For the seven bytes of "丸|円" the pieces are bytes 0 to 3 and 4 to 7; start then
      // becomes 8 and the loop ends.
      const std::size_t end = std::min(entry.japanese.find('|', start), entry.japanese.size());
      std::string word(entry.japanese.substr(start, end - start));
      // Different entries can share a translation: a name holding both DIGIT and NUMBER still gets
      // 数字 once.
      if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
      start = end + 1;
    }
  }
  return words;
}

}  // namespace tolvane
