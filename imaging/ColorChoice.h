#pragma once
#include <optional>
#include <string_view>

namespace tolvane {

// When a symbol is drawn as its colour picture rather than in the glyph colour.
enum class ColorChoice {
  kOff,   // never: the glyph in one colour
  kAuto,  // where the symbol shows as emoji by default or asks to (U+FE0F), or no one-colour font draws it
  kOn,    // wherever a colour font has the symbol
};

inline constexpr ColorChoice kColorChoices[] = {ColorChoice::kAuto, ColorChoice::kOn, ColorChoice::kOff};

// The names the command line and the settings file use: "off", "auto", "on".
std::string_view ColorChoiceName(ColorChoice choice);
std::optional<ColorChoice> ParseColorChoice(std::string_view name);

}  // namespace tolvane
