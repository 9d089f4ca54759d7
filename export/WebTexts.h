#pragma once
#include <span>
#include <string>
#include <string_view>

#include "imaging/Color.h"

namespace tolvane {

// `text` as the inside of a JSON string: quotes, backslashes and every
// control character escaped, '<', '>' and '&' too (\u003c...), so that the
// text can also sit in a page's script.
std::string JsonEscaped(std::string_view text);

// `text` as HTML text or an attribute's value in double quotes: & < > " '
// as character references.
std::string HtmlEscaped(std::string_view text);

// "#rrggbb".
std::string CssColor(TColor color);

// One icon the manifest lists.
struct ManifestIcon {
  std::string src;
  int side;
  const char* purpose;  // "any", "maskable" or "monochrome"
};

// What makes a web app installable besides its icons.
struct ManifestFields {
  std::string name;
  std::string shortName;
  TColor themeColor;
  TColor backgroundColor;
};

// site.webmanifest: the names, start_url ".", display "standalone", the
// icons, theme_color and background_color; JSON, two-space indented.
std::string WebManifest(const ManifestFields& fields, std::span<const ManifestIcon> icons);

// The colours the browser tints its bar with under each colour scheme.
struct ThemeColors {
  TColor light;
  TColor dark;
};

// The lines of head.html: the favicons, the touch icon, the manifest and
// the theme colours. Links begin with `base`: empty for paths relative to
// the page, else a path or https:// address ending in '/'.
std::string HeadLines(std::string_view base, const ThemeColors& theme);

}  // namespace tolvane
