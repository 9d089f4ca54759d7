#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace tolvane {

// The face name the icons are drawn in. It carries U+3000 between the two
// words; the window's own font name carries U+0020. Both spellings resolve to
// the same installed face through an alias this library registers.
inline constexpr const char* kGlyphFaceName = "ＭＳ　ゴシック";
inline constexpr const char* kWindowFaceName = "ＭＳ ゴシック";
inline constexpr const char* kGlyphFaceStandIn = "IPAGothic";

// Where the glyph for a character comes from.
enum class GlyphSource {
  kPrimary,   // the primary face draws it
  kFallback,  // another installed face draws it
  kBlank,     // faces know the character but it has no ink (a blank character)
  kMissing,   // no installed face has it: the primary face's missing-glyph box
};

struct ResolvedGlyph {
  FT_Face face = nullptr;
  FT_UInt glyphIndex = 0;
  bool embolden = false;  // synthetic bold: the face has no bold form of its own
  GlyphSource source = GlyphSource::kMissing;
};

// Process-wide fontconfig and FreeType state: the face alias, the sorted list of
// fallback faces for regular and bold, the open faces, and each character's
// resolved face. Building the fallback list and opening large CJK faces take
// milliseconds, so all of it is kept for the life of the process.
class FontLibrary {
 public:
  static FontLibrary& instance();

  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face and glyph that draw `character`, in the regular or the bold style.
  const ResolvedGlyph& resolve(char32_t character, bool bold);

  // The face the primary name resolves to; its ascender places the baseline.
  FT_Face primaryFace(bool bold);

  // Registers the face alias in fontconfig's current configuration. Safe to call
  // more than once; the window calls it before Qt builds its font database.
  static void registerFaceAlias();

 private:
  struct Candidate {
    std::string file;
    int index = 0;
    FcCharSet* charset = nullptr;  // owned by `pattern`
    bool embolden = false;
    FcPattern* pattern = nullptr;
  };

  FontLibrary();
  ~FontLibrary();

  const std::vector<Candidate>& candidates(bool bold);
  FT_Face openFace(const Candidate& candidate);
  bool drawsInk(FT_Face face, FT_UInt glyphIndex);
  ResolvedGlyph resolveUncached(char32_t character, bool bold);

  FT_Library library_ = nullptr;
  std::vector<Candidate> sorted_[2];
  bool sortedBuilt_[2] = {false, false};
  std::map<std::pair<std::string, int>, FT_Face> faces_;
  std::unordered_map<std::uint64_t, ResolvedGlyph> resolved_;
};

}  // namespace tolvane
