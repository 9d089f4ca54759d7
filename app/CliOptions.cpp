#include "app/CliOptions.h"

#include <cctype>
#include <map>

#include "imaging/SymbolRanges.h"

namespace tolvane {

const char* const kCliUsage =
    "usage: tolvane-cli [--format ico|bmp|png] [--fore RRGGBB] [--back RRGGBB] [--transparent]\n"
    "                   [--no-center] [--bold] [--out DIR] CODEPOINT|FIRST-LAST ...\n"
    "\n"
    "Writes CODEPOINT_48, _32 and _16 icon images for each character, as the window does.\n"
    "Code points are hexadecimal, with or without \"U+\", within U+2100..U+2426,\n"
    "U+2460..U+2BCF and U+3010..U+33FF; a range takes the palette characters between\n"
    "its ends. Defaults: png, black on white, centred, not bold, written into the\n"
    "Tolvane folder of the Pictures folder.\n";

namespace {

bool AllHex(const std::string& text) {
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (!std::isxdigit(c)) return false;
  return true;
}

char32_t ParseCodePoint(std::string text) {
  const std::string original = text;
  if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') text = text.substr(2);
  if (!AllHex(text) || text.size() > 6) throw CliUsageError{"not a code point: " + original};
  const char32_t value = char32_t(std::stoul(text, nullptr, 16));
  if (!IsPaletteCharacter(value)) throw CliUsageError{"not a palette character: " + original};
  return value;
}

TColor ParseColor(const std::string& option, std::string text) {
  const std::string original = text;
  if (!text.empty() && text[0] == '#') text = text.substr(1);
  if (text.size() != 6 || !AllHex(text))
    throw CliUsageError{option + " wants a colour as RRGGBB, not: " + original};
  const unsigned long rgb = std::stoul(text, nullptr, 16);
  return MakeColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

int ParseFormat(const std::string& text) {
  static const std::map<std::string, int> kFormats = {{"ico", 0}, {"bmp", 1}, {"png", 2}};
  const auto it = kFormats.find(text);
  if (it == kFormats.end()) throw CliUsageError{"--format wants ico, bmp or png, not: " + text};
  return it->second;
}

void AddCharacters(const std::string& argument, CliOptions& options) {
  const auto dash = argument.find('-');
  if (dash == std::string::npos) {
    options.characters.push_back(char16_t(ParseCodePoint(argument)));
    return;
  }
  const char32_t first = ParseCodePoint(argument.substr(0, dash));
  const char32_t last = ParseCodePoint(argument.substr(dash + 1));
  if (last < first) throw CliUsageError{"the range runs backwards: " + argument};
  options.anyRange = true;
  for (char32_t c = first; c <= last; ++c)
    if (IsPaletteCharacter(c)) options.characters.push_back(char16_t(c));
}

}  // namespace

CliOptions ParseCliOptions(const std::vector<std::string>& arguments) {
  CliOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw CliUsageError{argument + " wants a value"};
      return arguments[++i];
    };
    if (argument == "--help" || argument == "-h") options.help = true;
    else if (argument == "--version") options.version = true;
    else if (argument == "--format") options.fileTypeIndex = ParseFormat(value());
    else if (argument == "--fore") options.glyphColor = ParseColor(argument, value());
    else if (argument == "--back") options.background = ParseColor(argument, value());
    else if (argument == "--transparent") options.transparent = true;
    else if (argument == "--no-center") options.center = false;
    else if (argument == "--bold") options.bold = true;
    else if (argument == "--out") options.outputFolder = value();
    else if (argument.starts_with("-")) throw CliUsageError{"unknown option: " + argument};
    else AddCharacters(argument, options);
  }
  if (!options.help && !options.version && options.characters.empty()) throw CliUsageError{"no code point given"};
  return options;
}

}  // namespace tolvane
