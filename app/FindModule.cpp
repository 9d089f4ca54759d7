// The search module's side: the palette's search index over ICU, reached
// through one C entry so that the command loads it only for --find.
#include <nlohmann/json.hpp>
#include <unicode/unistr.h>

#include "app/FindCommand.h"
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

// "XXXX<TAB>character<TAB>English name<TAB>Japanese name" a line.
bool WriteLines(const tolvane::SymbolIndex& index, const std::vector<char32_t>& found, std::FILE* out) {
  for (char32_t c : found)
    if (!Write(Code(c) + '\t' + Character(c) + '\t' + index.EnglishName(c) + '\t' + index.JapaneseName(c) + '\n', out))
      return false;
  return true;
}

// One array, an object a match with its keys in the lines' order, a missing
// name null; one line, ending in a line feed.
bool WriteJson(const tolvane::SymbolIndex& index, const std::vector<char32_t>& found, std::FILE* out) {
  using Json = nlohmann::ordered_json;
  auto name = [](const std::string& text) { return text.empty() ? Json() : Json(text); };
  Json list = Json::array();
  for (char32_t c : found)
    list.push_back({{"code", Code(c)},
                    {"character", Character(c)},
                    {"english", name(index.EnglishName(c))},
                    {"japanese", name(index.JapaneseName(c))}});
  // Names that are not UTF-8 (none are) would be replaced, not thrown over.
  return Write(list.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n', out);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int tolvane_list_matches(const char* query, std::size_t limit,
                                                                            int format, std::FILE* out) {
  const tolvane::SymbolIndex index;
  const std::vector<char32_t> found = index.Find(query, limit);
  const bool written = tolvane::FindFormat(format) == tolvane::FindFormat::kJson ? WriteJson(index, found, out)
                                                                                 : WriteLines(index, found, out);
  if (!written || std::fflush(out) != 0) return int(FindOutcome::kWriteFailed);
  return int(found.empty() ? FindOutcome::kNothingMatched : FindOutcome::kMatched);
}
