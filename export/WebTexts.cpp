/*
 * Builds the text of a web app manifest and of the link and meta lines for a page's head.
 * Caller-supplied strings are escaped for the format they land in, JSON or HTML, while colours are
 * formatted from their numbers.
 */
#include "export/WebTexts.h"

#include <cstdio>

namespace tolvane {

std::string JsonEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
    // character. As unsigned it falls through and is copied unchanged.
    const unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (u < 0x20 || u == 0x7F || c == '<' || c == '>' || c == '&') {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(u));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out;
}

// Works in a single pass over the input, so the '&' of a reference just written is not escaped
// again.
std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string CssColor(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(color), GreenOf(color), BlueOf(color));
  return text;
}

std::string WebManifest(const ManifestFields& fields, std::span<const ManifestIcon> icons) {
  std::string list;
  for (const ManifestIcon& icon : icons) {
    // The comma goes before each icon but the first, since JSON allows none after the last. With
    // no icons the array is empty and still valid.
    if (!list.empty()) list += ",\n";
    const std::string side = std::to_string(icon.side);
    // `purpose` is written as it stands, unlike `src`, so it must hold nothing that JSON needs
    // escaped. A side of 192 gives the size "192x192".
    list += "    {\"src\": \"" + JsonEscaped(icon.src) + "\", \"sizes\": \"" + side + "x" + side +
            "\", \"type\": \"image/png\", \"purpose\": \"" + icon.purpose + "\"}";
  }
  return "{\n"
         "  \"name\": \"" + JsonEscaped(fields.name) + "\",\n"
         "  \"short_name\": \"" + JsonEscaped(fields.shortName) + "\",\n"
         "  \"start_url\": \".\",\n"
         "  \"display\": \"standalone\",\n"
         "  \"icons\": [\n" + list + "\n  ],\n"
         "  \"theme_color\": \"" + CssColor(fields.themeColor) + "\",\n"
         "  \"background_color\": \"" + CssColor(fields.backgroundColor) + "\"\n"
         "}\n";
}

std::string HeadLines(std::string_view base, const ThemeColors& theme) {
  // Escaped once for all four links, and no slash is added: "/icons/" gives "/icons/favicon.ico",
  // while "/icons" would give "/iconsfavicon.ico".
  const std::string at = HtmlEscaped(base);
  return "<link rel=\"icon\" href=\"" + at + "favicon.ico\" sizes=\"16x16 32x32 48x48\">\n"
         "<link rel=\"icon\" href=\"" + at + "favicon.svg\" type=\"image/svg+xml\">\n"
         "<link rel=\"apple-touch-icon\" href=\"" + at + "apple-touch-icon.png\">\n"
         "<link rel=\"manifest\" href=\"" + at + "site.webmanifest\">\n"
         "<meta name=\"theme-color\" content=\"" + CssColor(theme.light) + "\" media=\"(prefers-color-scheme: light)\">\n"
         "<meta name=\"theme-color\" content=\"" + CssColor(theme.dark) + "\" media=\"(prefers-color-scheme: dark)\">\n";
}

}  // namespace tolvane
