#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/FontSource.h"
#include "imaging/FontStack.h"
#include "imaging/GlyphRun.h"

namespace tolvane {

// Where the glyph for a character comes from.
enum class GlyphSource {
  kPrimary,   // the primary face draws it
  kFallback,  // another installed face draws it
  kBlank,     // faces know the character but none draws ink (a blank character)
  kMissing,   // no installed face has it: the primary face's missing-glyph box
};

struct ResolvedGlyph {
  FT_Face face = nullptr;
  FT_UInt glyphIndex = 0;
  FT_Fixed emboldenShare = 0;  // synthetic bold (no bold form, or one no heavier): growth, a share of the em (16.16)
  std::string_view family;   // the family as fontconfig names it
  GlyphSource source = GlyphSource::kMissing;
  std::string_view file;     // the font file the face is read from
  GlyphRun* run = nullptr;   // a text's glyphs, when it draws a text: `face` draws the first
};

// How a colour face draws a glyph.
enum class ColorFormat {
  kBitmap,  // pictures at fixed sizes (CBDT, sbix)
  kLayers,  // palette-coloured outlines (COLR version 0)
  kPaint,   // a graph of paints (COLR version 1)
  kSvg,     // SVG documents (the `SVG ` table)
};

// One glyph of a colour picture, its pen where the text's layout puts it, in
// the face's font units, y up.
struct ColorPiece {
  FT_UInt glyphIndex = 0;
  double x = 0;
  double y = 0;
};

// A symbol drawn in colour: one face's glyphs, as shaping lays them out (an
// emoji sequence is usually one glyph the face's rules form), all in one
// format.
struct ColorGlyph {
  FT_Face face = nullptr;
  ColorFormat format = ColorFormat::kBitmap;
  std::vector<ColorPiece> pieces;
  double advance = 0;  // of the whole layout, font units
  std::string_view family;
  std::string_view file;
};

struct FcPatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};

// One font file (or one face of a collection) as fontconfig describes it.
struct FontFile {
  std::string file;
  int index = 0;
  std::unique_ptr<FcPattern, FcPatternDeleter> pattern;
  FcCharSet* charset = nullptr;  // owned by `pattern`
};

// A fontconfig font pattern, which the FontFile then owns; an empty `file`
// when it names no file or no character set.
FontFile ToFontFile(FcPattern* pattern);

// The faces glyphs are drawn with, for one drawing thread: the families of
// the font stack with their bold faces, fontconfig's fallback order for what
// the stack lacks, the open faces, and each character's resolved glyph.
// FreeType faces may not be shared between threads, so every drawing thread
// makes a library of its own over the shared FontSource, which must outlive
// it. Matching families and opening large CJK faces take milliseconds, so a
// thread keeps its library for as long as it draws.
class FontLibrary {
 public:
  explicit FontLibrary(const FontSource& source);
  ~FontLibrary();

  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face and glyph that draw `character`, in the regular or the bold style:
  // the source's chosen face where it has the character, else the standard
  // ones. Bold comes from the family that draws the regular glyph. Throws when no
  // installed font can be opened.
  const ResolvedGlyph& resolve(char32_t character, bool bold);

  // For a text's symbol code (TextSymbols.h), its glyphs shaped as a text
  // renderer lays them out, each cluster drawn by the face that draws its
  // first character, as one glyph whose `run` holds them: missing when some
  // cluster's character no font draws, blank when none has ink.

  // The colour picture of `symbol`, a character or a text, from the chosen
  // face where it draws the symbol in colour, else from the first installed
  // colour font that draws all of it; null where none does.
  const ColorGlyph* resolveColor(char32_t symbol);

  // The primary face, whose em box every face's glyphs are placed by. Throws
  // when no installed font can be opened.
  FT_Face primaryFace();

  // Whether `character` is drawn by a chosen variable face whose optical size
  // follows the icon's pixel size.
  bool FollowsOpticalSize(char32_t character, bool bold);
  // Sets the chosen face's optical size to `pixels`, where it follows the
  // icon's size; 0 puts it back at its default.
  void SetOpticalSize(double pixels);

 private:
  // A family of the stack or of fontconfig's fallback order: its regular face
  // and, where one is installed, its own bold face.
  struct Family {
    std::string name;
    FontFile regular;
    std::unique_ptr<FontFile> bold;  // matched on first use
    bool boldMatched = false;
  };

  // A resolved glyph and the family it came from (none for the missing box and
  // blank characters).
  struct Resolution {
    ResolvedGlyph glyph;
    Family* family = nullptr;
  };

  Family* stackFamily(std::string_view requested);
  Family* chosenFamily();
  Family& primaryFamily();
  const FontFile* boldFace(Family& family);
  std::vector<std::unique_ptr<Family>>& fallbackFamilies();
  FT_Face newFace(const FontFile& file);
  FT_Face openFace(const FontFile& file);
  bool drawsInk(FT_Face face, FT_UInt glyphIndex);
  FT_UInt inkedGlyph(const FontFile& file, char32_t character, bool& blank);
  const Resolution& resolveRegular(char32_t character);
  Resolution resolveRegularUncached(char32_t character);
  ResolvedGlyph resolveBold(char32_t character);
  ResolvedGlyph resolveText(char32_t symbol, bool bold);
  const FontFile* chosenColorFont();
  std::vector<FontFile>& colorFonts();
  FT_Face openColorFace(const FontFile& font);
  std::optional<ColorGlyph> colorGlyphIn(const FontFile& font, char32_t symbol);
  ResolvedGlyph FaceForMarks(std::u32string_view cluster, const ResolvedGlyph& base, bool bold);

  const FontSource& source_;
  FT_Library library_ = nullptr;
  // Stack families by the name the stack gives; null where none is installed.
  std::map<std::string, std::unique_ptr<Family>, std::less<>> stack_;
  std::vector<std::unique_ptr<Family>> fallback_;
  std::unique_ptr<Family> chosen_;  // the source's chosen face, made on first use
  bool fallbackBuilt_ = false;
  FT_Face chosenFace_ = nullptr;  // the chosen face once open, its axes set
  std::map<std::pair<std::string, int>, FT_Face> faces_;
  std::unordered_map<char32_t, Resolution> regular_;
  std::unordered_map<char32_t, ResolvedGlyph> bold_;
  std::map<std::pair<char32_t, bool>, ResolvedGlyph> texts_;
  std::vector<std::unique_ptr<GlyphRun>> runs_;  // the texts' runs
  std::vector<FontFile> colorFonts_;  // installed colour fonts, in fontconfig's order
  bool colorFontsListed_ = false;
  std::unique_ptr<FontFile> chosenColor_;
  std::map<std::pair<std::string, int>, FT_Face> colorFaces_;
  std::unordered_map<char32_t, std::optional<ColorGlyph>> colors_;
};

}  // namespace tolvane
