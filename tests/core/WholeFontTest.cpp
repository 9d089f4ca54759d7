// Fonts the user chooses, over every character they map:
//  - each icon font and each face of Noto's core set, drawn with the font
//    chosen, in smooth at 48, 32 and 16 px: no blank icon where the font's
//    glyph has ink, and no icon in more pieces of ink than the glyph at
//    256 px;
//  - every character some installed font covers (fontconfig's word), in the
//    default pipeline: non-empty icons, or a blank character that no
//    installed face draws;
//  - every ligature name of the Material Icons font names the glyph of its
//    code point, and finding that name puts the glyph first.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "imaging/ColorIcons.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphNames.h"
#include "imaging/OutlineIcons.h"
#include "imaging/PreviewComposer.h"
#include "tests/support/InkPieces.h"
#include "tests/support/PaletteReport.h"
#include "tests/support/TestFonts.h"

namespace tolvane {
namespace {

using testing::FirstOf;
using testing::Hex;
using testing::Mask;
using testing::Pieces;

const std::string kMaterialIcons = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
const std::string kMaterialNames = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";
const std::string kFontAwesome = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
const std::string kNotoFolder = "/usr/share/fonts/truetype/noto";

std::vector<std::string> NotoCoreFaces() {
  std::vector<std::string> files;
  if (DIR* folder = opendir(kNotoFolder.c_str())) {
    while (const dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      if (name.size() > 12 && name.compare(name.size() - 12, 12, "-Regular.ttf") == 0)
        files.push_back(kNotoFolder + "/" + name);
    }
    closedir(folder);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The characters `file`'s first face maps, with whether its own glyph has
// ink (a space or a joiner has none).
std::vector<std::pair<char32_t, bool>> MappedCharacters(const std::string& file) {
  std::vector<std::pair<char32_t, bool>> characters;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return characters;
  if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
    FT_Set_Pixel_Sizes(face, 0, 256);
    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph)) {
      const bool loaded = FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0;
      const bool inked = loaded && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0;
      characters.emplace_back(char32_t(c), inked);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return characters;
}

Mask MaskOf(const Coverage& coverage, int size) {
  Mask mask{size, size, {}};
  for (std::uint8_t a : coverage) mask.ink.push_back(a != 0);
  return mask;
}

struct FontReport {
  int drawn = 0;
  std::vector<std::string> blank, broken;
};

FontReport CheckFont(const std::string& file) {
  FontReport report;
  FontSource source(FontChoice{file, true, std::nullopt, {}});
  FontLibrary fonts(source);
  constexpr int kSizes[] = {256, 48, 32, 16};
  for (const auto& [c, inked] : MappedCharacters(file)) {
    // The command draws no controls or spaces, and a glyph without ink is
    // drawn from another face: neither is this font's icon.
    if (!inked || c <= 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
    if (fonts.resolve(c, false).source == GlyphSource::kMissing) continue;
    ++report.drawn;
    const std::vector<Coverage> icons = DrawOutlineIcons(fonts, c, IconLayout{}, RenderMode::kSmooth, kSizes);
    const int glyphPieces = Pieces(MaskOf(icons[0], 256));
    for (std::size_t i = 1; i < icons.size(); ++i) {
      const std::string name = Hex(c) + "@" + std::to_string(kSizes[i]);
      const Mask mask = MaskOf(icons[i], kSizes[i]);
      if (std::count(mask.ink.begin(), mask.ink.end(), 1) == 0) report.blank.push_back(name);
      else if (Pieces(mask) > glyphPieces) report.broken.push_back(name);
    }
  }
  return report;
}

TEST(WholeFonts, EveryMappedCharacterOfTheIconAndNotoFontsDrawsWhole) {
  std::vector<std::string> files = {kMaterialIcons, kFontAwesome};
  const std::vector<std::string> noto = NotoCoreFaces();
  ASSERT_GT(noto.size(), 100u) << "fonts-noto-core is not installed";
  files.insert(files.end(), noto.begin(), noto.end());
  int drawn = 0;
  std::vector<std::string> blank, broken;
  for (const std::string& file : files) {
    const FontReport report = CheckFont(file);
    EXPECT_GT(report.drawn, 0) << file;
    drawn += report.drawn;
    const std::string face = file.substr(file.rfind('/') + 1) + ":";
    for (const std::string& name : report.blank) blank.push_back(face + name);
    for (const std::string& name : report.broken) broken.push_back(face + name);
  }
  std::printf("%zu fonts, %d characters: %zu blank icons, %zu icons in more pieces than the glyph\n", files.size(),
              drawn, blank.size(), broken.size());
  EXPECT_TRUE(blank.empty()) << blank.size() << " blank: " << FirstOf(blank);
  EXPECT_TRUE(broken.empty()) << broken.size() << " broken: " << FirstOf(broken);
}

// Every character some installed face covers, as fontconfig says: the union
// of the faces' character sets, less the controls, the space and what the
// command refuses to draw.
std::vector<char32_t> CoveredCharacters(const FontSource& source) {
  FcPattern* all = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
  FcFontSet* fonts = FcFontList(source.Config(), all, objects);
  FcCharSet* covered = FcCharSetCreate();
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch) FcCharSetMerge(covered, charset, nullptr);
  }
  std::vector<char32_t> characters;
  FcChar32 map[FC_CHARSET_MAP_SIZE];
  FcChar32 next = 0;
  for (FcChar32 base = FcCharSetFirstPage(covered, map, &next); base != FC_CHARSET_DONE;
       base = FcCharSetNextPage(covered, map, &next))
    for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word)
      for (int bit = 0; bit < 32; ++bit)
        if (map[word] & (1u << bit)) {
          const char32_t c = base + word * 32 + bit;
          const bool control = c <= 0x20 || (c >= 0x7F && c <= 0x9F);
          const bool noncharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
          if (!control && !noncharacter && !(c >= 0xD800 && c <= 0xDFFF)) characters.push_back(c);
        }
  FcCharSetDestroy(covered);
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(all);
  return characters;
}

// Draws every `stride`th covered character in the default pipeline. A
// character every covering face draws empty (a space, a joiner, the braille
// blank) is blank by design: counted, not drawn.
void CheckCoveredCharacters(std::size_t stride) {
  const FontSource source;
  FontLibrary fonts(source);
  const std::vector<char32_t> covered = CoveredCharacters(source);
  ASSERT_GT(covered.size(), 50000u);
  std::vector<std::string> missing, empty, blank;
  std::size_t drawn = 0;
  for (std::size_t i = 0; i < covered.size(); i += stride) {
    const char32_t c = covered[i];
    PreviewOptions options;
    options.character = c;
    options.transparent = true;
    // As the command draws a character beyond the palette: in colour where
    // it shows as emoji, which a colour font alone may cover.
    options.color = ColorChoice::kAuto;
    const bool colour = ColorGlyphFor(fonts, options) != nullptr;
    const GlyphSource found = colour ? GlyphSource::kFallback : fonts.resolve(c, false).source;
    if (found == GlyphSource::kMissing) {
      missing.push_back(Hex(c));
      continue;
    }
    if (found == GlyphSource::kBlank) {
      blank.push_back(Hex(c));
      continue;
    }
    ++drawn;
    std::vector<AlphaPlane> alpha;
    const std::vector<Bitmap24> icons = ComposeIcons(fonts, options, kPreviewSizes, &alpha);
    for (std::size_t k = 0; k < icons.size(); ++k) {
      bool ink = false;
      for (int y = 0; y < icons[k].height() && !ink; ++y)
        for (int x = 0; x < icons[k].width() && !ink; ++x)
          ink = alpha[k].empty() ? icons[k].pixel(x, y) != kTransColor : alpha[k][std::size_t(y) * icons[k].width() + x] != 0;
      if (!ink) empty.push_back(Hex(c) + "@" + std::to_string(icons[k].width()));
    }
  }
  std::printf("%zu covered characters, every %zu: %zu drawn, %zu empty icons, %zu missing, %zu blank by design: %s\n",
              covered.size(), stride, drawn, empty.size(), missing.size(), blank.size(), FirstOf(blank).c_str());
  EXPECT_TRUE(missing.empty()) << missing.size() << " covered but drawn by no face: " << FirstOf(missing);
  EXPECT_TRUE(empty.empty()) << empty.size() << " empty icons: " << FirstOf(empty);
}

TEST(InstalledCoverage, EveryNinetySeventhCoveredCharacterDraws) { CheckCoveredCharacters(97); }

TEST(InstalledCoverage, EveryCoveredCharacterDraws) { CheckCoveredCharacters(1); }

// Material Icons' names and code points as the package's stylesheet lists
// them: "home": e88a.
std::map<std::string, char32_t> MaterialNames() {
  std::map<std::string, char32_t> names;
  std::ifstream in(kMaterialNames);
  const std::regex entry(R"re(^\s*"([a-z0-9_]+)":\s*([0-9a-f]+),?\s*$)re");
  std::smatch match;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, match, entry)) names[match[1]] = char32_t(std::stoul(match[2], nullptr, 16));
  return names;
}

TEST(WholeFonts, EveryMaterialIconsLigatureNamesItsCodePointsGlyph) {
  const std::map<std::string, char32_t> names = MaterialNames();
  ASSERT_GT(names.size(), 2000u);
  FontSource source(FontChoice{kMaterialIcons, true, std::nullopt, {}});
  FontLibrary fonts(source);
  std::vector<std::string> wrong, notFirst, unlisted;
  for (const auto& [name, code] : names) {
    // Several names share an icon; the glyph, not the character, is the icon.
    const char32_t character = source.CharacterOfGlyph(name);
    const ResolvedGlyph& named = fonts.resolve(character, false);
    // The stylesheet names a few code points the font does not map (goat:
    // ebff, the font's goat is at U+10FFFD): the ligature is the font's word.
    if (FT_Get_Char_Index(named.face, code) == 0)
      unlisted.push_back(name);
    else if (named.glyphIndex != fonts.resolve(code, false).glyphIndex)
      wrong.push_back(name + "=" + Hex(character) + "!=" + Hex(code));
    const std::vector<NamedGlyph> found = source.GlyphsMatching(name, 1);
    if (found.empty() || found.front().character != character) notFirst.push_back(name);
  }
  std::printf("%zu names: %zu name another icon, %zu not found first; %zu listed at a code point the font lacks: %s\n",
              names.size(), wrong.size(), notFirst.size(), unlisted.size(), FirstOf(unlisted).c_str());
  EXPECT_LE(unlisted.size(), 5u);
  EXPECT_TRUE(wrong.empty()) << FirstOf(wrong);
  EXPECT_TRUE(notFirst.empty()) << FirstOf(notFirst);
}

}  // namespace
}  // namespace tolvane
