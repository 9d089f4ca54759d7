#include "imaging/FontLibrary.h"

#include <cerrno>
#include <set>

#include FT_OUTLINE_H

#include "imaging/Failure.h"
#include "imaging/SyntheticBold.h"
#include "imaging/TextSymbols.h"

namespace tolvane {
namespace {

// Faces are probed for ink at this size: big enough that any real glyph has a
// non-empty outline, and the size the icons are drawn at anyway.
constexpr FT_UInt kProbePixelSize = 512;

// From this weight on a face counts as a family's own bold.
constexpr int kLeastBoldWeight = FC_WEIGHT_DEMIBOLD;

FcPattern* FamilyRequest(FcConfig* config, std::string_view family, int weight) {
  FcPattern* request = FcPatternCreate();
  FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
  FcPatternAddInteger(request, FC_WEIGHT, weight);
  FcPatternAddBool(request, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  return request;
}

}  // namespace

FontFile ToFontFile(FcPattern* pattern) {
  FontFile font;
  font.pattern.reset(pattern);
  FcChar8* file = nullptr;
  if (!pattern || FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetCharSet(pattern, FC_CHARSET, 0, &font.charset) != FcResultMatch)
    return FontFile{};
  FcPatternGetInteger(pattern, FC_INDEX, 0, &font.index);
  font.file = reinterpret_cast<const char*>(file);
  return font;
}

namespace {

// The installed face fontconfig matches for `family` at `weight`.
FontFile MatchFont(FcConfig* config, std::string_view family, int weight) {
  FcPattern* request = FamilyRequest(config, family, weight);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, request, &result);
  FcPatternDestroy(request);
  return ToFontFile(match);
}

bool HasFamilyName(const FontFile& font, std::string_view name) {
  const std::string wanted(name);
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(font.pattern.get(), FC_FAMILY, i, &family) == FcResultMatch; ++i)
    if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(wanted.c_str())) == 0) return true;
  return false;
}

std::string FirstFamilyName(const FontFile& font) {
  FcChar8* family = nullptr;
  if (FcPatternGetString(font.pattern.get(), FC_FAMILY, 0, &family) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(family);
}

int WeightOf(const FontFile& font) {
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(font.pattern.get(), FC_WEIGHT, 0, &weight);
  return weight;
}

}  // namespace

FontLibrary::FontLibrary(const FontSource& source) : source_(source) {
  if (FT_Init_FreeType(&library_) != 0) throw Failure(FailureKind::kFontSetup);
}

FontLibrary::~FontLibrary() {
  for (auto& [key, face] : faces_)
    if (face) FT_Done_Face(face);
  for (auto& [key, face] : colorFaces_)
    if (face) FT_Done_Face(face);
  FT_Done_FreeType(library_);
}

FontLibrary::Family* FontLibrary::stackFamily(std::string_view requested) {
  if (auto it = stack_.find(requested); it != stack_.end()) return it->second.get();
  std::unique_ptr<Family> family;
  FontFile regular = MatchFont(source_.Config(), requested, FC_WEIGHT_REGULAR);
  // fontconfig answers every request with some face. A stack entry counts only
  // where its own family is installed, except the primary name, which is meant
  // to be substituted.
  const bool primary = requested == kFontStack.front();
  if (!regular.file.empty() && (primary || HasFamilyName(regular, requested))) {
    family = std::make_unique<Family>();
    family->name = FirstFamilyName(regular);
    family->regular = std::move(regular);
  }
  return stack_.emplace(std::string(requested), std::move(family)).first->second.get();
}

FontLibrary::Family* FontLibrary::chosenFamily() {
  const std::optional<ChosenFace>& chosen = source_.Chosen();
  if (!chosen) return nullptr;
  if (!chosen_) {
    FcPatternReference(chosen->pattern);
    FontFile face = ToFontFile(chosen->pattern);
    face.file = chosen->file;
    face.index = chosen->index;
    chosen_ = std::make_unique<Family>();
    chosen_->name = FirstFamilyName(face);
    chosen_->regular = std::move(face);
  }
  return chosen_.get();
}

FontLibrary::Family& FontLibrary::primaryFamily() {
  Family* primary = stackFamily(kFontStack.front());
  if (!primary || !openFace(primary->regular))
    throw Failure(FailureKind::kNoFont);
  return *primary;
}

FT_Face FontLibrary::primaryFace() { return openFace(primaryFamily().regular); }

const FontFile* FontLibrary::boldFace(Family& family) {
  if (family.boldMatched) return family.bold.get();
  family.boldMatched = true;
  FontFile bold = MatchFont(source_.Config(), family.name, FC_WEIGHT_BOLD);
  const bool ownBold = !bold.file.empty() && HasFamilyName(bold, family.name) &&
                       WeightOf(bold) >= kLeastBoldWeight &&
                       (bold.file != family.regular.file || bold.index != family.regular.index);
  if (ownBold && openFace(bold)) family.bold = std::make_unique<FontFile>(std::move(bold));
  return family.bold.get();
}

std::vector<std::unique_ptr<FontLibrary::Family>>& FontLibrary::fallbackFamilies() {
  if (fallbackBuilt_) return fallback_;
  fallbackBuilt_ = true;
  FcPattern* request = FamilyRequest(source_.Config(), kGlyphFaceName, FC_WEIGHT_REGULAR);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(source_.Config(), request, FcFalse, nullptr, &result);
  for (int i = 0; sorted && i < sorted->nfont; ++i) {
    // The sorted patterns name the file and the characters already; preparing
    // each for rendering would cost milliseconds for the few ever used.
    FcPatternReference(sorted->fonts[i]);
    FontFile font = ToFontFile(sorted->fonts[i]);
    if (font.file.empty()) continue;
    auto family = std::make_unique<Family>();
    family->name = FirstFamilyName(font);
    family->regular = std::move(font);
    fallback_.push_back(std::move(family));
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcPatternDestroy(request);
  return fallback_;
}

// A face that cannot be opened for want of descriptors or memory is an
// error of this drawing: remembered as unusable, its characters would be
// drawn in another face, a wrong icon reported as written.
FT_Face FontLibrary::newFace(const FontFile& font) {
  const MappedFont file = source_.Map(font.file);
  FT_Face face = nullptr;
  if (!file.base) return nullptr;
  if (const FT_Error error = FT_New_Memory_Face(library_, file.base, file.size, font.index, &face); error != 0) {
    // Only a file that is not a font FreeType reads is unusable for good;
    // memory for its tables says nothing of the font.
    if (error == FT_Err_Out_Of_Memory) throw Failure(FailureKind::kFontOpen, font.file, ENOMEM);
    return nullptr;
  }
  return face;
}

FT_Face FontLibrary::openFace(const FontFile& font) {
  auto key = std::make_pair(font.file, font.index);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  FT_Face face = newFace(font);
  const FT_Error sizing = face && FT_IS_SCALABLE(face) ? FT_Set_Pixel_Sizes(face, 0, kProbePixelSize) : 0;
  if (sizing == FT_Err_Out_Of_Memory) {
    FT_Done_Face(face);
    throw Failure(FailureKind::kFontOpen, font.file, ENOMEM);
  }
  if (face && (!FT_IS_SCALABLE(face) || sizing != 0)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  const std::optional<ChosenFace>& chosen = source_.Chosen();
  if (face && chosen && chosen->file == font.file && chosen->index == font.index) {
    ApplyAxes(face, chosen->axes);
    chosenFace_ = face;
  }
  faces_.emplace(key, face);
  return face;
}

bool FontLibrary::FollowsOpticalSize(char32_t character, bool bold) {
  const std::optional<ChosenFace>& chosen = source_.Chosen();
  if (!chosen || chosen->axes.opticalAxis < 0) return false;
  const FT_Face face = resolve(character, bold).face;
  return face && face == chosenFace_;
}

void FontLibrary::SetOpticalSize(double pixels) {
  if (chosenFace_) ApplyAxes(chosenFace_, source_.Chosen()->axes, pixels);
}

bool FontLibrary::drawsInk(FT_Face face, FT_UInt glyphIndex) {
  FT_Set_Pixel_Sizes(face, 0, kProbePixelSize);
  if (const FT_Error error = FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING); error != 0) {
    // Out of memory says nothing of the glyph: not a reason to try another face.
    if (error == FT_Err_Out_Of_Memory) throw Failure(FailureKind::kGlyphLoad, face->family_name ? face->family_name : "", ENOMEM);
    return false;
  }
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_BBox box;
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  return face->glyph->outline.n_points > 0 && box.xMax > box.xMin && box.yMax > box.yMin;
}

// The glyph of `character` in `font` if it draws ink, else 0. Sets `blank` when
// the font maps the character to a glyph without ink.
FT_UInt FontLibrary::inkedGlyph(const FontFile& font, char32_t character, bool& blank) {
  if (!FcCharSetHasChar(font.charset, character)) return 0;
  FT_Face face = openFace(font);
  if (!face) return 0;
  const FT_UInt glyphIndex = FT_Get_Char_Index(face, character);
  // fontconfig knows the face has the character; a face that came up without
  // its character map (FreeType skips one it could not load, as when memory
  // runs short) cannot say so, which is no reason to draw another face.
  if (glyphIndex == 0 && !face->charmap) throw Failure(FailureKind::kFontOpen, font.file, ENOMEM);
  if (glyphIndex == 0) return 0;
  if (drawsInk(face, glyphIndex)) return glyphIndex;
  blank = true;
  return 0;
}

const ResolvedGlyph& FontLibrary::resolve(char32_t character, bool bold) {
  if (IsTextSymbol(character)) {
    const std::pair key{character, bold};
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    return texts_.emplace(key, resolveText(character, bold)).first->second;
  }
  if (!bold) return resolveRegular(character).glyph;
  if (auto it = bold_.find(character); it != bold_.end()) return it->second;
  return bold_.emplace(character, resolveBold(character)).first->second;
}

const FontLibrary::Resolution& FontLibrary::resolveRegular(char32_t character) {
  if (auto it = regular_.find(character); it != regular_.end()) return it->second;
  return regular_.emplace(character, resolveRegularUncached(character)).first->second;
}

FontLibrary::Resolution FontLibrary::resolveRegularUncached(char32_t character) {
  Family& primary = primaryFamily();
  std::vector<std::string_view> order;
  for (const BlockFamilies& block : kBlockFamilies)
    if (character >= block.first && character <= block.last)
      for (std::string_view name : block.families)
        if (!name.empty()) order.push_back(name);
  order.insert(order.end(), kFontStack.begin(), kFontStack.end());

  bool blank = false;
  std::set<std::pair<std::string, int>> tried;
  auto drawnBy = [&](Family& family) -> Resolution {
    if (!tried.emplace(family.regular.file, family.regular.index).second) return {};
    const FT_UInt glyphIndex = inkedGlyph(family.regular, character, blank);
    if (glyphIndex == 0) return {};
    const GlyphSource source = &family == &primary ? GlyphSource::kPrimary : GlyphSource::kFallback;
    return {ResolvedGlyph{openFace(family.regular), glyphIndex, false, family.name, source, family.regular.file},
            &family};
  };
  if (Family* chosen = chosenFamily())
    if (Resolution found = drawnBy(*chosen); found.family) return found;
  for (std::string_view name : order)
    if (Family* family = stackFamily(name))
      if (Resolution found = drawnBy(*family); found.family) return found;
  // A character the stack's faces know but draw empty is a blank one (braille
  // blank, the Hangul filler): no need to probe every other installed face.
  if (blank) return {ResolvedGlyph{nullptr, 0, false, {}, GlyphSource::kBlank, {}}, nullptr};
  for (auto& family : fallbackFamilies())
    if (Resolution found = drawnBy(*family); found.family) return found;

  if (blank) return {ResolvedGlyph{nullptr, 0, false, {}, GlyphSource::kBlank, {}}, nullptr};
  return {ResolvedGlyph{openFace(primary.regular), 0, false, primary.name, GlyphSource::kMissing, primary.regular.file},
          &primary};
}

ResolvedGlyph FontLibrary::resolveBold(char32_t character) {
  const Resolution& regular = resolveRegular(character);
  if (!regular.family) return regular.glyph;  // blank
  if (const FontFile* bold = boldFace(*regular.family)) {
    bool blank = false;
    const FT_UInt glyphIndex = regular.glyph.source == GlyphSource::kMissing
                                   ? 0
                                   : inkedGlyph(*bold, character, blank);
    if (regular.glyph.source == GlyphSource::kMissing)
      return ResolvedGlyph{openFace(*bold), glyphIndex, 0, regular.glyph.family, regular.glyph.source, bold->file};
    // A bold face may draw some characters at the regular weight (DejaVu Sans
    // Bold's box drawing and many symbols): those are emboldened like a face
    // without bold. A real bold differs in ink either way: a white figure on
    // a black disc loses ink as its strokes grow.
    FT_Face boldFace = openFace(*bold);
    if (glyphIndex != 0 && !SameWeight(GlyphInk(boldFace, glyphIndex, 0),
                                       GlyphInk(regular.glyph.face, regular.glyph.glyphIndex, 0)))
      return ResolvedGlyph{boldFace, glyphIndex, 0, regular.glyph.family, regular.glyph.source, bold->file};
  }
  ResolvedGlyph synthetic = regular.glyph;
  synthetic.emboldenShare = EvenEmboldenShare(synthetic.face, synthetic.glyphIndex);
  return synthetic;
}

}  // namespace tolvane
