/*
 * Converts render modes to names and back by scanning one shared table, so both directions agree.
 */
#include "imaging/RenderMode.h"

#include <array>
#include <utility>

namespace tolvane {
namespace {

constexpr std::array<std::pair<RenderMode, std::string_view>, 4> kNames = {{
    {RenderMode::kSample, "sample"},
    {RenderMode::kCrisp, "crisp"},
    {RenderMode::kSmooth, "smooth"},
    {RenderMode::kAuto, "auto"},
}};

}  // namespace

std::string_view RenderModeName(RenderMode mode) {
  for (const auto& [each, name] : kNames)
    if (each == mode) return name;
  // A mode missing from the table gets the first row's name, "sample", so row order matters here.
  return kNames.front().second;
}

std::optional<RenderMode> ParseRenderMode(std::string_view name) {
  // The match is exact and case-sensitive: "Crisp" gives none.
  for (const auto& [mode, each] : kNames)
    if (each == name) return mode;
  return std::nullopt;
}

}  // namespace tolvane
