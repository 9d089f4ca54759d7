/*
 * Checks application ids and produces the two texts that go with a set of icons: the desktop entry
 * and the install instructions. The id ties them together, as the entry's Icon value and as the
 * name of the .desktop file the instructions copy. Neither text function checks the id itself.
 */
#include "export/DesktopEntry.h"

#include <algorithm>

namespace tolvane {
namespace {

constexpr std::size_t kMostAppIdLength = 255;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A value of a desktop entry's string key: backslash escapes for the
// characters the format gives a meaning to.
std::string EntryValue(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  // Readers ignore spaces after the '=', so a leading one would be lost unless written as \s.
  // Escaping the first is enough: it ends the run, and later spaces are kept as they are.
  if (!out.empty() && out.front() == ' ') out = "\\s" + out.substr(1);
  return out;
}

}  // namespace

bool IsAppId(std::string_view id) {
  if (id.empty() || id.size() > kMostAppIdLength) return false;
  int elements = 0;
  std::size_t at = 0;
  // Running up to and including the size gives a trailing dot its own empty element: for "org."
  // the second pass starts at 4, finds nothing and is refused.
  while (at <= id.size()) {
    // Without a further dot, find() gives npos, which min() turns into the end of the id.
    const std::size_t dot = std::min(id.find('.', at), id.size());
    const std::string_view element = id.substr(at, dot - at);
    if (element.empty() || IsAsciiDigit(element.front())) return false;
    for (const char c : element)
      if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_' && c != '-') return false;
    ++elements;
    at = dot + 1;
  }
  // A single element such as "editor" is well formed but has no domain part, so it is refused.
  return elements >= 2;
}

// Only the name is escaped; an id accepted by IsAppId() holds no character that EntryValue() would
// change.
std::string DesktopEntryStub(const std::string& id, const std::string& name) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + EntryValue(name) + "\n"
         "Icon=" + id + "\n"
         "# The command that starts the application goes here.\n"
         "Exec=true\n"
         "Terminal=false\n";
}

std::string DesktopInstallNote(const std::string& id) {
  return "The icons of " + id + " in the folder layout of the hicolor icon theme.\n"
         "\n"
         "For yourself:\n"
         "  mkdir -p ~/.local/share/icons\n"
         "  cp -r hicolor ~/.local/share/icons/\n"
         "  cp " + id + ".desktop ~/.local/share/applications/\n"
         "\n"
         "For everyone (as root):\n"
         "  cp -r hicolor /usr/share/icons/\n"
         "  gtk-update-icon-cache -q /usr/share/icons/hicolor\n"
         "\n"
         "The sizes are those the system's hicolor theme lists, so no index.theme\n"
         "of your own is needed: the theme's own one covers every folder here.\n"
         "A folder without an icon cache is read directly, so none is needed below\n"
         "your home folder; where you keep one anyway, refresh it with\n"
         "  gtk-update-icon-cache -f -t ~/.local/share/icons/hicolor\n"
         "\n"
         "In the .desktop file, replace the Exec line with the application's\n"
         "command. Icon=" + id + " finds the icons by name at every size.\n";
}

}  // namespace tolvane
