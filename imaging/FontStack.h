#pragma once
#include <array>
#include <string_view>

namespace tolvane {

// The face name the icons are drawn in. It carries U+3000 between the two
// words; the window's own font name carries U+0020. Both spellings resolve to
// the same installed face through an alias the font library registers.
inline constexpr const char* kGlyphFaceName = "ＭＳ　ゴシック";
inline constexpr const char* kWindowFaceName = "ＭＳ ゴシック";
inline constexpr const char* kGlyphFaceStandIn = "IPAGothic";

// The families a character is looked up in, in this order: the first whose
// face draws the character with ink draws it, and its bold comes from the same
// family (the family's own bold where it has the character, else the regular
// glyph emboldened). The primary face comes first under the name the program
// asks for; gothic (sans) designs come before the serif ones, and the faces
// with the widest symbol coverage before those that only fill gaps. A
// character none of these draws comes from fontconfig's own fallback order.
inline constexpr std::array<std::string_view, 10> kFontStack = {
    kGlyphFaceName,  // IPAGothic
    "Noto Sans CJK JP",
    "DejaVu Sans",
    "Noto Sans Math",
    "Noto Sans Symbols2",
    "Noto Sans Symbols",
    "Noto Sans",
    "Symbola",
    "Sawarabi Gothic",
    "BabelStone Han",
};

// One design a block: the primary face keeps the blocks it covers whole (the
// kana), and a block it covers only in part is drawn from the family listed
// here, ahead of the stack, rather than from the primary face plus fallbacks
// whose sizes, weights and bold forms differ. Where no sans family covers a
// block whole, the next listed families complete it. Chosen on the contact
// sheets (`make sheet`). Box Drawing comes from DejaVu Sans alone: the primary
// face has only a quarter of it, and next to it the pieces of Noto Sans CJK JP,
// whose cell is much taller than its em, come out scaled down (upright ones)
// or low in the icon (flat ones), with thinner strokes.
struct BlockFamilies {
  char32_t first;
  char32_t last;
  std::array<std::string_view, 3> families;  // unused places stay empty
};

inline constexpr std::array<BlockFamilies, 22> kBlockFamilies = {{
    {0x2100, 0x214F, {"Noto Sans"}},           // Letterlike Symbols
    {0x2150, 0x218F, {"DejaVu Sans"}},         // Number Forms
    {0x2190, 0x21FF, {"DejaVu Sans"}},         // Arrows
    {0x2200, 0x22FF, {"DejaVu Sans"}},         // Mathematical Operators
    {0x2300, 0x23FF, {"Noto Sans Symbols", "Noto Sans Math", "Noto Sans Symbols2"}},  // Miscellaneous Technical
    {0x2400, 0x243F, {"Noto Sans Symbols2"}},  // Control Pictures
    {0x2460, 0x24FF, {"Noto Sans CJK JP"}},    // Enclosed Alphanumerics
    {0x2500, 0x257F, {"DejaVu Sans"}},         // Box Drawing
    {0x2580, 0x259F, {"DejaVu Sans"}},         // Block Elements
    {0x25A0, 0x25FF, {"DejaVu Sans"}},         // Geometric Shapes
    {0x2600, 0x26FF, {"DejaVu Sans", "Noto Sans Symbols", "Noto Sans Symbols2"}},  // Miscellaneous Symbols
    {0x2700, 0x27BF, {"DejaVu Sans"}},         // Dingbats
    {0x27C0, 0x27EF, {"Noto Sans Math"}},      // Miscellaneous Mathematical Symbols-A
    {0x27F0, 0x27FF, {"DejaVu Sans"}},         // Supplemental Arrows-A
    {0x2800, 0x28FF, {"DejaVu Sans"}},         // Braille Patterns
    {0x2900, 0x297F, {"Noto Sans Math"}},      // Supplemental Arrows-B
    {0x2980, 0x29FF, {"Noto Sans Math"}},      // Miscellaneous Mathematical Symbols-B
    {0x2A00, 0x2AFF, {"Noto Sans Math"}},      // Supplemental Mathematical Operators
    {0x2B00, 0x2BFF, {"Noto Sans Symbols2"}},  // Miscellaneous Symbols and Arrows
    {0x3000, 0x303F, {"Noto Sans CJK JP"}},    // CJK Symbols and Punctuation
    {0x3200, 0x32FF, {"Noto Sans CJK JP"}},    // Enclosed CJK Letters and Months
    {0x3300, 0x33FF, {"Noto Sans CJK JP"}},    // CJK Compatibility
}};

}  // namespace tolvane
