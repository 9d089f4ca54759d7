/*
 * Turns the text one icon shows into a single char32_t and back. A one-character text is its own
 * code and skips the table; other texts are numbered upwards from the first value past Unicode as
 * they arrive, so a code less that base is the text's position. Both directions lock the one table
 * the process shares.
 */
#include "imaging/TextSymbols.h"

#include <deque>
#include <map>
#include <mutex>

namespace tolvane {
namespace {

constexpr char32_t kFirstTextSymbol = 0x110000;

// Texts only ever join the table: the codes handed out stay valid.
struct InternedTexts {
  std::mutex mutex;
  std::deque<std::u32string> texts;
  // The transparent comparator lets a lookup take a string_view without building a string first.
  std::map<std::u32string, char32_t, std::less<>> codes;
};

InternedTexts& Table() {
  static InternedTexts table;
  return table;
}

}  // namespace

char32_t TextSymbol(std::u32string_view text) {
  if (text.size() == 1) return text.front();
  InternedTexts& table = Table();
  std::lock_guard lock(table.mutex);
  if (auto it = table.codes.find(text); it != table.codes.end()) return it->second;
  // The third new text gets 0x110002, which SymbolText turns back into index 2.
  const char32_t code = kFirstTextSymbol + char32_t(table.texts.size());
  table.texts.emplace_back(text);
  table.codes.emplace(table.texts.back(), code);
  return code;
}

bool IsTextSymbol(char32_t symbol) { return symbol >= kFirstTextSymbol; }

std::u32string SymbolText(char32_t symbol) {
  if (!IsTextSymbol(symbol)) return std::u32string(1, symbol);
  InternedTexts& table = Table();
  std::lock_guard lock(table.mutex);
  const std::size_t index = symbol - kFirstTextSymbol;
  // A code not yet handed out gives an empty text.
  return index < table.texts.size() ? table.texts[index] : std::u32string();
}

std::string Utf8Of(std::u32string_view codes) {
  std::string out;
  for (const char32_t code : codes) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+2603 becomes E2 98 83.
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }
  return out;
}

}  // namespace tolvane
