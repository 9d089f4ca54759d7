// The names the program gives files and set folders, and the hidden names
// they have while written: what the sweep of leftovers recognises is exactly
// what the program names.
#include <gtest/gtest.h>

#include <string>

#include "export/FileNames.h"
#include "export/IconKit.h"
#include "export/TemporaryNames.h"
#include "imaging/TextSymbols.h"

namespace tolvane {
namespace {

// Names are built from characters, formats, sizes and sets, then handed to IsOutputName, which has
// only the string to go by. Near misses go through the same call and must be refused, so the tests
// pin both edges of the accepted spelling. The last test makes the same round trip for hidden
// names, where TemporaryTarget must return exactly what TemporaryName was given.
TEST(OutputNames, EveryNameTheProgramGivesIsKnown) {
  for (char16_t character : {char16_t(0x2100), char16_t(0x23F0), char16_t(0x33FF)}) {
    for (FileFormat format : kWholeFileFormats)
      EXPECT_TRUE(IsOutputName(WholeFileName(character, format))) << WholeFileName(character, format);
    for (const FileFormatTraits& traits : EveryFileFormat()) {
      // 1 and 9999 are the ends of the range; 10000 is among the refused names below.
      for (int size : {1, 16, 48, 256, 1024, 9999})
        EXPECT_TRUE(IsOutputName(IconFileName(character, size, traits.format)))
            << IconFileName(character, size, traits.format);
    }
    for (IconKit kit : kIconKits) EXPECT_TRUE(IsOutputName(KitFolderName(kit, character))) << KitFolderName(kit, character);
  }
}

TEST(OutputNames, ATextIsNamedAfterItsCodePointsAndKnownByThatName) {
  // Each code point becomes its own hexadecimal part, the invisible joiner 200D included, so the
  // second text gives three parts.
  const char32_t monogram = TextSymbol(U"AB");
  const char32_t sequence = TextSymbol(U"\U0001F469\u200D\U0001F4BB");
  EXPECT_EQ(IconFileName(monogram, 32, FileFormat::kPng), "0041-0042_32.png");
  EXPECT_EQ(IconFileName(sequence, 48, FileFormat::kPng), "1F469-200D-1F4BB_48.png");
  EXPECT_EQ(TextSymbol(U"\u2603"), char32_t(0x2603));  // one code point is the character itself
  // The last two spell texts this test never passes to TextSymbol, so the spelling alone has to be
  // enough.
  for (const std::string name : {"0041-0042_32.png", "1F469-200D-1F4BB_48.png", "0041-0042.svg", "0041-0042.ico",
                                 "0031-FE0F-20E3-web", "1F1EF-1F1F5-desktop"})
    EXPECT_TRUE(IsOutputName(name)) << name;
}

TEST(OutputNames, NamesItDoesNotGiveAreNot) {
  // Each entry breaks the pattern in a small way: lower-case digits, a zero before the size, a PNG
  // without a size, an empty or two-digit code part. 110000 is one past the last Unicode code
  // point, 10FFFF.
  for (const char* name : {"23f0_48.png", "23F0_048.png", "23F0_48.gif", "23F0_.png", "23F0_10000.png", "23F0.png", "23F0.bmp",
                           "23F0-ios", "23F0-web/", "23F0", "23F", "G3F0.ico", "favicon.ico", "notes-web",
                           "23F0_48.png.bak", " 23F0.svg", "", "0041-_32.png", "0041--0042_32.png", "0041-42_32.png",
                           "0041-110000_32.png", "0041-0042-_32.png"})
    EXPECT_FALSE(IsOutputName(name)) << name;
}

TEST(TemporaryNames, AHiddenNameGivesBackItsTargetOnlyWhenItChecks) {
  // A newline and bytes that are not UTF-8 must come back unchanged too.
  for (const std::string name : {"23F0_48.png", "2603-web", "2603.svg", "name with\nnewline", "\xff\xfe"}) {
    const std::string hidden = TemporaryName(name);
    EXPECT_EQ(hidden.front(), '.');
    EXPECT_EQ(TemporaryTarget(hidden), name);
    std::string wrong = hidden;
    wrong.back() = wrong.back() == 'a' ? 'b' : 'a';
    // One wrong check character in 62 still checks; this one must not.
    if (TemporaryTarget(wrong)) wrong.back() = wrong.back() == 'a' ? 'c' : 'a';
    EXPECT_NE(TemporaryTarget(wrong), name);
  }
  // These resemble hidden names but must yield no target: ordinary six-letter endings, no leading
  // dot, a '!' in the ending, or nothing before the marker.
  for (const char* entry : {".23F0_48.png.tolvane-keepme", ".diary.tolvane-backup", "23F0_48.png.tolvane-AbC12x",
                            ".23F0_48.png.tolvane-AbC1!x", ".tolvane-AbC12x"})
    EXPECT_FALSE(TemporaryTarget(entry)) << entry;
}

}  // namespace
}  // namespace tolvane
