#include "search/RomajiSpelling.h"

#include <array>
#include <utility>

namespace tolvane {
namespace {

bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The second byte of each UTF-8 vowel with a macron or circumflex, lower and
// upper case, and how it is written out.
struct MarkedVowel {
  std::string_view utf8;
  std::string_view plain;
};
constexpr std::array<MarkedVowel, 20> kMarkedVowels = {{
    {"\xC4\x81", "aa"}, {"\xC4\xAB", "ii"}, {"\xC5\xAB", "uu"}, {"\xC4\x93", "ee"}, {"\xC5\x8D", "ou"},
    {"\xC4\x80", "aa"}, {"\xC4\xAA", "ii"}, {"\xC5\xAA", "uu"}, {"\xC4\x92", "ee"}, {"\xC5\x8C", "ou"},
    {"\xC3\xA2", "aa"}, {"\xC3\xAE", "ii"}, {"\xC3\xBB", "uu"}, {"\xC3\xAA", "ee"}, {"\xC3\xB4", "ou"},
    {"\xC3\x82", "aa"}, {"\xC3\x8E", "ii"}, {"\xC3\x9B", "uu"}, {"\xC3\x8A", "ee"}, {"\xC3\x94", "ou"},
}};

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string PlainRomajiSpelling(std::string_view query) {
  std::string plain;
  plain.reserve(query.size());
  for (std::size_t i = 0; i < query.size(); ++i) {
    const char c = query[i];
    if (c == '^' && !plain.empty() && IsVowel(char(plain.back() | 0x20))) {
      plain += (plain.back() | 0x20) == 'o' ? 'u' : char(plain.back() | 0x20);
      continue;
    }
    if (c == '\'' && !plain.empty() && IsLetter(plain.back()) && i + 1 < query.size() && IsLetter(query[i + 1]))
      continue;
    bool replaced = false;
    for (const MarkedVowel& marked : kMarkedVowels) {
      if (query.substr(i, 2) == marked.utf8) {
        plain += marked.plain;
        ++i;
        replaced = true;
        break;
      }
    }
    if (!replaced) plain += c;
  }
  return plain;
}

std::string FoldRomaji(std::string_view word) {
  if (word.empty()) return {};
  for (char c : word)
    if (c < 'a' || c > 'z') return {};
  std::string folded(word);
  // Each pass rewrites one spelling difference; the order matters (tch
  // before ch, sh before the syllables it makes).
  constexpr std::pair<std::string_view, std::string_view> kPasses[] = {
      {"tch", "cch"}, {"sh", "sy"}, {"ch", "ty"}, {"cy", "ty"}, {"ts", "t"},  {"j", "zy"},  {"dz", "z"},
      {"fu", "hu"},   {"syi", "si"}, {"tyi", "ti"}, {"zyi", "zi"}, {"zyy", "zy"}, {"tyy", "ty"}, {"syy", "sy"},
      {"cty", "tty"}, {"mb", "nb"},  {"mp", "np"},  {"nn", "n"},   {"ou", "o"},   {"oo", "o"},  {"uu", "u"},
      {"aa", "a"},    {"ii", "i"},   {"ee", "e"},
  };
  for (const auto& [from, to] : kPasses) ReplaceAll(folded, from, to);
  return folded;
}

std::string FoldTypedRomaji(std::string_view word) {
  std::string folded = FoldRomaji(word);
  // "hosh" folds to "hosy", "ch" to "ty", "j" to "zy": the y stands for a
  // vowel not typed yet. A lone trailing c ("c" of "chi") is the same.
  if (folded.size() >= 2 && folded.back() == 'y' && !IsVowel(folded[folded.size() - 2])) folded.pop_back();
  if (!folded.empty() && folded.back() == 'c') folded.back() = 't';
  return folded;
}

}  // namespace tolvane
