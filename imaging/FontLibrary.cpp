#include "imaging/FontLibrary.h"

#include <stdexcept>

#include FT_OUTLINE_H

namespace tolvane {
namespace {

// Both spellings of the face name map to the metric-compatible stand-in that
// Debian ships; without this fontconfig would answer its default sans face.
constexpr const char* kAliasConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family"><string>ＭＳ　ゴシック</string></test>
    <edit name="family" mode="assign" binding="strong"><string>IPAGothic</string></edit>
  </match>
  <match target="pattern">
    <test name="family"><string>ＭＳ ゴシック</string></test>
    <edit name="family" mode="assign" binding="strong"><string>IPAGothic</string></edit>
  </match>
</fontconfig>
)";

// Faces are probed for ink at this size: big enough that any real glyph has a
// non-empty outline, and the size the icons are drawn at anyway.
constexpr FT_UInt kProbePixelSize = 512;

std::uint64_t CacheKey(char32_t character, bool bold) {
  return (std::uint64_t(bold) << 32) | character;
}

}  // namespace

FontLibrary& FontLibrary::instance() {
  static FontLibrary library;
  return library;
}

void FontLibrary::registerFaceAlias() {
  static bool registered = false;
  if (registered) return;
  if (!FcInit()) throw std::runtime_error("fontconfig could not be initialised");
  FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                 reinterpret_cast<const FcChar8*>(kAliasConfig), FcTrue);
  registered = true;
}

FontLibrary::FontLibrary() {
  registerFaceAlias();
  if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType could not be initialised");
}

FontLibrary::~FontLibrary() {
  for (auto& [key, face] : faces_) FT_Done_Face(face);
  for (auto& list : sorted_)
    for (auto& candidate : list) FcPatternDestroy(candidate.pattern);
  FT_Done_FreeType(library_);
}

const std::vector<FontLibrary::Candidate>& FontLibrary::candidates(bool bold) {
  std::vector<Candidate>& list = sorted_[bold];
  if (sortedBuilt_[bold]) return list;
  sortedBuilt_[bold] = true;

  FcConfig* config = FcConfigGetCurrent();
  FcPattern* request = FcPatternCreate();
  FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(kGlyphFaceName));
  FcPatternAddInteger(request, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(request, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, request, FcMatchPattern);
  FcDefaultSubstitute(request);

  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config, request, FcFalse, nullptr, &result);
  for (int i = 0; sorted && i < sorted->nfont; ++i) {
    FcPattern* prepared = FcFontRenderPrepare(config, request, sorted->fonts[i]);
    if (!prepared) continue;
    Candidate candidate;
    FcChar8* file = nullptr;
    FcBool embolden = FcFalse;
    if (FcPatternGetString(prepared, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetCharSet(prepared, FC_CHARSET, 0, &candidate.charset) != FcResultMatch) {
      FcPatternDestroy(prepared);
      continue;
    }
    FcPatternGetInteger(prepared, FC_INDEX, 0, &candidate.index);
    FcPatternGetBool(prepared, FC_EMBOLDEN, 0, &embolden);
    candidate.file = reinterpret_cast<const char*>(file);
    candidate.embolden = embolden;
    candidate.pattern = prepared;
    list.push_back(std::move(candidate));
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcPatternDestroy(request);
  if (list.empty()) throw std::runtime_error("no scalable font is installed");
  return list;
}

FT_Face FontLibrary::openFace(const Candidate& candidate) {
  auto key = std::make_pair(candidate.file, candidate.index);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(library_, candidate.file.c_str(), candidate.index, &face) != 0) face = nullptr;
  if (face && (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, kProbePixelSize) != 0)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  faces_.emplace(key, face);
  return face;
}

bool FontLibrary::drawsInk(FT_Face face, FT_UInt glyphIndex) {
  FT_Set_Pixel_Sizes(face, 0, kProbePixelSize);
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_BBox box;
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  return face->glyph->outline.n_points > 0 && box.xMax > box.xMin && box.yMax > box.yMin;
}

FT_Face FontLibrary::primaryFace(bool bold) {
  for (const Candidate& candidate : candidates(bold))
    if (FT_Face face = openFace(candidate)) return face;
  throw std::runtime_error("no installed font can be opened");
}

const ResolvedGlyph& FontLibrary::resolve(char32_t character, bool bold) {
  const std::uint64_t key = CacheKey(character, bold);
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  return resolved_.emplace(key, resolveUncached(character, bold)).first->second;
}

ResolvedGlyph FontLibrary::resolveUncached(char32_t character, bool bold) {
  ResolvedGlyph blank;
  bool first = true;
  for (const Candidate& candidate : candidates(bold)) {
    const bool isPrimary = first;
    first = false;
    if (!FcCharSetHasChar(candidate.charset, character)) continue;
    FT_Face face = openFace(candidate);
    if (!face) continue;
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, character);
    if (glyphIndex == 0) continue;
    ResolvedGlyph glyph{face, glyphIndex, candidate.embolden,
                        isPrimary ? GlyphSource::kPrimary : GlyphSource::kFallback};
    if (drawsInk(face, glyphIndex)) return glyph;
    // Some faces map a character to an empty glyph. Remember the first such
    // face: if no face draws ink, the character is a blank one.
    if (!blank.face) {
      blank = glyph;
      blank.source = GlyphSource::kBlank;
    }
  }
  if (blank.face) return blank;
  const Candidate& primary = candidates(bold).front();
  return ResolvedGlyph{primaryFace(bold), 0, primary.embolden, GlyphSource::kMissing};
}

}  // namespace tolvane
