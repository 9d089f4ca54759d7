#pragma once
#include <array>

namespace tolvane {

// Code points that extend the character before them into one grapheme
// cluster rather than start a cluster of their own, for the texts an icon
// shows (a monogram, an emoji sequence): combining marks, variation
// selectors, joiners, the keycap's enclosing mark, skin-tone modifiers and
// the tags of subdivision flags. A character after a zero width joiner joins
// the cluster too, and two regional indicators make one flag.
struct CodeRange {
  char32_t first;
  char32_t last;
};

inline constexpr std::array<CodeRange, 14> kClusterExtenders = {{
    {0x0300, 0x036F},    // combining diacritical marks
    {0x0483, 0x0489},    // Cyrillic combining marks
    {0x0591, 0x05BD},    // Hebrew points
    {0x064B, 0x065F},    // Arabic harakat
    {0x093C, 0x094D},    // Devanagari signs and vowel signs
    {0x1AB0, 0x1AFF},    // combining diacritical marks extended
    {0x1DC0, 0x1DFF},    // combining diacritical marks supplement
    {0x200C, 0x200D},    // zero width non-joiner and joiner
    {0x20D0, 0x20FF},    // combining marks for symbols, the keycap's U+20E3 among them
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFE20, 0xFE2F},    // combining half marks
    {0x1F3FB, 0x1F3FF},  // emoji skin-tone modifiers
    {0xE0020, 0xE007F},  // tags
    {0xE0100, 0xE01EF},  // variation selectors supplement
}};

inline constexpr char32_t kZeroWidthJoiner = 0x200D;
inline constexpr CodeRange kRegionalIndicators = {0x1F1E6, 0x1F1FF};

}  // namespace tolvane
