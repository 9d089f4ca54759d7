// The search module's side: the palette's search index over ICU, reached
// through one C entry so that the command loads it only for --find.
#include <nlohmann/json.hpp>
#include <unicode/unistr.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/FindCommand.h"
#include "search/AppName.h"
#include "search/SymbolIndex.h"

namespace {

using tolvane::FindOutcome;

bool Write(const std::string& text, std::FILE* out) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

std::string Code(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "%04X", unsigned(c));
  return code;
}

std::string Character(char32_t c) {
  std::string character;
  icu::UnicodeString{UChar32(c)}.toUTF8String(character);
  return character;
}

// One match: a glyph of the chosen font goes by its own name.
struct Listed {
  char32_t character;
  std::string english;
  std::string japanese;
};

// "XXXX<TAB>character<TAB>English name<TAB>Japanese name" a line.
bool WriteLines(const std::vector<Listed>& found, std::FILE* out) {
  for (const Listed& m : found)
    if (!Write(Code(m.character) + '\t' + Character(m.character) + '\t' + m.english + '\t' + m.japanese + '\n', out))
      return false;
  return true;
}

// One array, an object a match with its keys in the lines' order, a missing
// name null; one line, ending in a line feed.
bool WriteJson(const std::vector<Listed>& found, std::FILE* out) {
  using Json = nlohmann::ordered_json;
  auto name = [](const std::string& text) { return text.empty() ? Json() : Json(text); };
  Json list = Json::array();
  for (const Listed& m : found)
    list.push_back({{"code", Code(m.character)},
                    {"character", Character(m.character)},
                    {"english", name(m.english)},
                    {"japanese", name(m.japanese)}});
  // Names that are not UTF-8 (none are) would be replaced, not thrown over.
  return Write(list.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n', out);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int tolvane_list_matches(const char* query, std::size_t limit,
                                                                            int format,
                                                                            const tolvane::FoundGlyph* glyphs,
                                                                            std::size_t glyphCount, std::FILE* out) {
  std::vector<Listed> found;
  auto listed = [&found](char32_t c) {
    return std::any_of(found.begin(), found.end(), [c](const Listed& m) { return m.character == c; });
  };
  for (std::size_t i = 0; i < glyphCount && found.size() < limit; ++i)
    if (!listed(glyphs[i].character)) found.push_back({glyphs[i].character, glyphs[i].name, {}});
  if (found.size() < limit) {
    const tolvane::SymbolIndex index;
    for (char32_t c : index.Find(query, limit))
      if (found.size() < limit && !listed(c)) found.push_back({c, index.EnglishName(c), index.JapaneseName(c)});
  }
  const bool written =
      tolvane::FindFormat(format) == tolvane::FindFormat::kJson ? WriteJson(found, out) : WriteLines(found, out);
  if (!written || std::fflush(out) != 0) return int(FindOutcome::kWriteFailed);
  return int(found.empty() ? FindOutcome::kNothingMatched : FindOutcome::kMatched);
}

// The web app's names of one character for the sets: `chosen` (may be null)
// or the character's own name, and the short name cut from it.
extern "C" __attribute__((visibility("default"))) void tolvane_app_names(char32_t character, const char* chosen,
                                                                        int japanese, std::size_t graphemes,
                                                                        std::string* name, std::string* shortName) {
  *name = chosen ? std::string(chosen) : tolvane::CharacterAppName(character, japanese != 0);
  *shortName = tolvane::ShortAppName(*name, graphemes);
}
