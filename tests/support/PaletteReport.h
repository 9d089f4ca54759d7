#pragma once
// Naming characters in the palette-wide checks' failure messages.
#include <cstdio>
#include <string>
#include <vector>

namespace tolvane::testing {

inline std::string Hex(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
  return text;
}

// The first forty items, enough to look at without flooding the log.
inline std::string FirstOf(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < 40; ++i) text += items[i] + " ";
  return text;
}

}  // namespace tolvane::testing
