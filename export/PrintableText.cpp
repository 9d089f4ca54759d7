/*
 * Turns control bytes into visible hex escapes in one pass; other bytes, multi-byte UTF-8
 * included, are copied unchanged.
 */
#include "export/PrintableText.h"

#include <cstdio>

namespace tolvane {

std::string Printable(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, since a negative char would compare below 0x20 and be escaped.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // C1 controls arrive in UTF-8 as 0xC2 0x80..0x9F.
    const bool c1 = c == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
    if (c < 0x20 || c == 0x7F || c1) {
      char escaped[16];
      // For C1, ++i consumes the second byte too: 0xC2 0x9B becomes \xC2\x9B.
      std::snprintf(escaped, sizeof escaped, c1 ? "\\xC2\\x%02X" : "\\x%02X",
                    c1 ? static_cast<unsigned char>(text[++i]) : c);
      result += escaped;
    } else {
      result += char(c);
    }
  }
  return result;
}

}  // namespace tolvane
