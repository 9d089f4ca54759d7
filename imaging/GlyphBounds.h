#pragma once
#include <cstdint>

namespace tolvane {

// The ink box of a drawn glyph: first and last ink column and row, inclusive.
struct GlyphBounds {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  std::int32_t width() const { return Right - Left + 1; }
  std::int32_t height() const { return Bottom - Top + 1; }
  bool operator==(const GlyphBounds&) const = default;
};

}  // namespace tolvane
