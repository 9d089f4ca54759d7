// Every fully-qualified emoji of Unicode's emoji-test.txt that the installed
// colour emoji font has, drawn in colour at every size the files and sets
// use; and the palette's symbols that have an emoji form, with colour on.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/ColorIcons.h"
#include "imaging/EmojiPresentation.h"
#include "imaging/FontLibrary.h"
#include "imaging/PreviewComposer.h"
#include "imaging/TextSymbols.h"
#include "palette/SymbolRanges.h"
#include "tests/support/TestFonts.h"

namespace tolvane {
namespace {

// FullyQualifiedEmoji() gives an empty list when this file cannot be opened, and the count
// assertion in the first test then fails and names the path.
const std::string kEmojiTest = "/usr/share/unicode/emoji/emoji-test.txt";
const std::string kNotoColorEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// Blank() pairs each entry with the alpha plane at the same index, so ComposeIcons must fill its
// planes in this order.
constexpr int kSizes[] = {16, 32, 48, 256};

std::vector<std::u32string> FullyQualifiedEmoji() {
  std::ifstream data(kEmojiTest);
  std::vector<std::u32string> emoji;
  for (std::string line; std::getline(data, line);) {
    // The semicolon and space must stand right before the status, so "unqualified" and
    // "minimally-qualified" lines do not match.
    if (line.empty() || line[0] == '#' || line.find("; fully-qualified") == std::string::npos) continue;
    std::istringstream codes(line.substr(0, line.find(';')));
    std::u32string text;
    // Each code point is read as hex up to a space: "1F1EF 1F1F5" becomes a string of two
    // char32_t, kept in order.
    for (std::string hex; codes >> hex;) text += char32_t(std::stoul(hex, nullptr, 16));
    emoji.push_back(text);
  }
  return emoji;
}

// Whether the icons have ink at every size, with real alpha.
std::string Blank(FontLibrary& fonts, const PreviewOptions& look) {
  std::vector<AlphaPlane> alpha;
  ComposeIcons(fonts, look, kSizes, &alpha);
  std::string blank;
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    int inked = 0;
    for (std::uint8_t a : alpha[i]) inked += a >= 128;
    // A pixel counts as ink from alpha 128 up, and a size passes with a twentieth of its square
    // inked: 256 / 20 = 12 pixels at 16, 65536 / 20 = 3276 at 256. The sizes that fall short are
    // returned as " 16 32"; an empty string means none did.
    if (inked < kSizes[i] * kSizes[i] / 20) blank += " " + std::to_string(kSizes[i]);
  }
  return blank;
}

// Names a sequence in failure messages: a flag comes out as "1F1EF-1F1F5". Twelve bytes hold the
// dash, up to eight hex digits and the terminator.
std::string Code(std::u32string_view text) {
  std::string code;
  for (char32_t c : text) {
    char hex[12];
    std::snprintf(hex, sizeof hex, "%s%04X", code.empty() ? "" : "-", unsigned(c));
    code += hex;
  }
  return code;
}

TEST(ColorEmoji, EveryFullyQualifiedEmojiTheFontHasIsDrawnInColourAtEverySize) {
  PinnedFonts pinned({kNotoColorEmoji});
  const std::vector<std::u32string> emoji = FullyQualifiedEmoji();
  ASSERT_GT(emoji.size(), 3000u) << kEmojiTest;
  int drawn = 0;
  std::vector<std::string> missing, blank;
  for (const std::u32string& text : emoji) {
    PreviewOptions look;
    look.character = TextSymbol(text);
    look.color = ColorChoice::kAuto;
    look.transparent = true;
    // An emoji without a colour glyph is set aside here, so that blank lists just those the font
    // has but that come out nearly empty.
    if (!ColorGlyphFor(pinned.Library(), look)) {
      missing.push_back(Code(text));
      continue;
    }
    ++drawn;
    if (const std::string sizes = Blank(pinned.Library(), look); !sizes.empty()) blank.push_back(Code(text) + sizes);
  }
  // The font is the Unicode version's: everything but the odd newer sequence.
  EXPECT_GE(drawn, int(emoji.size()) - 20) << "not drawn in colour: " << testing::PrintToString(missing);
  EXPECT_TRUE(blank.empty()) << testing::PrintToString(blank);
  RecordProperty("drawn", drawn);
  RecordProperty("emoji", int(emoji.size()));
}

TEST(ColorEmoji, PaletteSymbolsWithAnEmojiFormAreDrawnInColourWhenAskedFor) {
  FontLibrary& fonts = InstalledFonts();
  int symbols = 0;
  std::vector<std::string> failed;
  for (char32_t c = 0x2100; c <= 0x33FF; ++c) {
      if (!IsAssignedSymbol(c) || !HasEmojiForm(c)) continue;
      // Counted so that the lower bound below fails if the two filters let too few symbols
      // through; an empty failure list alone would not show that.
      ++symbols;
      PreviewOptions look;
      look.character = c;
      look.color = ColorChoice::kOn;
      look.transparent = true;
      const bool colour = ColorGlyphFor(fonts, look) != nullptr;
      const std::string sizes = colour ? Blank(fonts, look) : " not in colour";
      if (!sizes.empty()) failed.push_back(Code(std::u32string(1, c)) + sizes);
    }
  EXPECT_GE(symbols, 160);
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
  // Off, the same symbols keep the glyph colour.
  PreviewOptions off;
  // The colour choice is left at its default here, unlike in the loop above.
  off.character = 0x23F0;
  EXPECT_EQ(ColorGlyphFor(fonts, off), nullptr);
}

}  // namespace
}  // namespace tolvane
