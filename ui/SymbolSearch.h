#pragma once
#include <QString>

#include <optional>
#include <vector>

namespace tolvane {

// A code point as people type it: hexadecimal digits, with or without "U+"
// (either case). Nothing for anything else.
std::optional<char32_t> ParseCodePoint(const QString& text);

// The palette's characters by Unicode name, for finding a symbol as one
// types. Names are read once, when the index is made.
class SymbolNameIndex {
 public:
  SymbolNameIndex();

  // The palette characters whose name holds every word of `query` (any case),
  // best first: a typed code point, then an exact name, then names in which
  // every word is a whole word, then the rest; each group in palette order.
  std::vector<char32_t> Find(const QString& query) const;

  const QString& NameOf(char32_t codePoint) const;

 private:
  struct Entry {
    char32_t codePoint;
    QString name;  // capitals, as Unicode writes it; empty where unassigned
  };
  std::vector<Entry> entries_;
};

}  // namespace tolvane
