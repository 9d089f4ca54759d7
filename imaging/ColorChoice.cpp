/*
 * Turns a ColorChoice into its name and back; parsing compares with the names ColorChoiceName
 * gives, so both directions share one spelling.
 */
#include "imaging/ColorChoice.h"

namespace tolvane {

std::string_view ColorChoiceName(ColorChoice choice) {
  switch (choice) {
    case ColorChoice::kOff: return "off";
    case ColorChoice::kAuto: return "auto";
    case ColorChoice::kOn: return "on";
  }
  return {};
}

std::optional<ColorChoice> ParseColorChoice(std::string_view name) {
  for (ColorChoice choice : {ColorChoice::kOff, ColorChoice::kAuto, ColorChoice::kOn})
    if (ColorChoiceName(choice) == name) return choice;
  // Matching is exact: "Auto" or an empty name gives nullopt.
  return std::nullopt;
}

}  // namespace tolvane
