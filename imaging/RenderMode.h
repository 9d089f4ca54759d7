#pragma once
#include <optional>
#include <string_view>

namespace tolvane {

// How the icons are drawn from the glyph.
enum class RenderMode {
  kSample,  // drawn once at 512 pixels, then point-sampled to each size
  kCrisp,   // the outline drawn at each size, hinted, in two colours only
  kSmooth,  // the outline drawn at each size, antialiased; real alpha when transparent
  kAuto,    // each icon crisp where that is the more faithful drawing of the glyph, else smooth
};

inline constexpr RenderMode kDefaultRenderMode = RenderMode::kSample;
inline constexpr RenderMode kRenderModes[] = {RenderMode::kSample, RenderMode::kCrisp, RenderMode::kSmooth,
                                              RenderMode::kAuto};

// Whether the mode antialiases: smooth, and auto, which is smooth or two
// colours; both give real alpha on a transparent background.
inline constexpr bool Antialiases(RenderMode mode) { return mode == RenderMode::kSmooth || mode == RenderMode::kAuto; }

// The name the command line and the settings file use: "sample", "crisp", "smooth", "auto".
std::string_view RenderModeName(RenderMode mode);

// The mode of that name; none for any other text.
std::optional<RenderMode> ParseRenderMode(std::string_view name);

}  // namespace tolvane
