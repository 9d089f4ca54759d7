#include "imaging/FontSource.h"

#include <cerrno>
#include <string>

#include <fontconfig/fcfreetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "imaging/Failure.h"
#include "imaging/GlyphNames.h"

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

// The glyph renderer's own fontconfig configuration: the font folders and
// caches of the system's fonts.conf, and the face alias, but none of the
// desktop's substitution rules. Those rank generic families for running text,
// which the renderer never asks for (it names every family it wants), and
// parsing them costs several times what drawing one icon set does. The
// window's text keeps the full configuration.
constexpr const char* kInstalledFontsConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
</fontconfig>
)";

bool Load(FcConfig* config, const char* text) {
  return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text), FcTrue);
}

// A configuration with the alias and, when given, the installed fonts.
FcConfig* NewConfig(bool installedFonts) {
  FcConfig* config = FcConfigCreate();
  if (!config || (installedFonts && !Load(config, kInstalledFontsConfig)) || !Load(config, kAliasConfig) ||
      !FcConfigBuildFonts(config)) {
    if (config) FcConfigDestroy(config);
    throw Failure(FailureKind::kFontSetup);
  }
  return config;
}

// Whether the system failed to give us the file (descriptors or memory ran
// out, an I/O error) rather than the file being gone or unreadable for good.
bool TransientOpenError(int error) {
  return error != ENOENT && error != ENOTDIR && error != EACCES && error != ELOOP;
}

// Mapping the file ourselves tells a file that could not be mapped (no
// descriptor, no address space) from one that is not a font: FreeType,
// failing to map a file, goes on to guess at other forms of it and reports
// an unknown format.
MappedFont MapFile(const std::string& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (TransientOpenError(errno)) throw Failure(FailureKind::kFontOpen, file, errno);
    return {};  // gone or unreadable for good
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || status.st_size <= 0) {
    const int error = errno;
    close(fd);
    if (status.st_size > 0) throw Failure(FailureKind::kFontOpen, file, error);
    return {};
  }
  void* base = mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  const int error = errno;
  close(fd);
  if (base == MAP_FAILED) throw Failure(FailureKind::kFontOpen, file, error);
  return MappedFont{static_cast<const FT_Byte*>(base), FT_Long(status.st_size)};
}

// A chosen file that is sure to be read: a regular file, not empty. A pipe
// is never opened for reading, so that it cannot hang the program.
void CheckFontFile(const std::string& file) {
  struct stat status;
  if (stat(file.c_str(), &status) != 0) throw Failure(FailureKind::kFontFileOpen, file, errno);
  if (!S_ISREG(status.st_mode)) throw Failure(FailureKind::kFontFileKind, file);
  if (status.st_size == 0) throw Failure(FailureKind::kFontFileEmpty, file);
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw Failure(FailureKind::kFontFileOpen, file, errno);
  close(fd);
}

// The chosen file's face as fontconfig describes it, read through FreeType
// from the mapped file, so that a file FreeType cannot read, or a face
// number it does not have, is told apart.
FcPattern* QueryChosenFile(const std::string& file, const MappedFont& mapped, int face) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw Failure(FailureKind::kFontSetup);
  FT_Face opened = nullptr;
  const FT_Error error = FT_New_Memory_Face(library, mapped.base, mapped.size, face, &opened);
  if (error != 0) {
    FT_Face first = nullptr;
    const bool font = face != 0 && FT_New_Memory_Face(library, mapped.base, mapped.size, 0, &first) == 0;
    const long faces = font ? first->num_faces : 0;
    if (first) FT_Done_Face(first);
    FT_Done_FreeType(library);
    if (font) throw Failure(FailureKind::kFontFaceIndex, file, 0, std::to_string(faces));
    throw Failure(error == FT_Err_Out_Of_Memory ? FailureKind::kFontOpen : FailureKind::kNotAFont, file,
                  error == FT_Err_Out_Of_Memory ? ENOMEM : 0);
  }
  // A colour font of bitmap strikes (an emoji font) draws its pictures.
  const bool drawable = FT_IS_SCALABLE(opened) || (FT_HAS_COLOR(opened) && FT_HAS_FIXED_SIZES(opened));
  FcPattern* pattern =
      drawable ? FcFreeTypeQueryFace(opened, reinterpret_cast<const FcChar8*>(file.c_str()), unsigned(face), nullptr)
               : nullptr;
  FT_Done_Face(opened);
  FT_Done_FreeType(library);
  if (!pattern) throw Failure(FailureKind::kNotAFont, file);
  return pattern;
}

// The installed face a fontconfig pattern names ("DejaVu Sans",
// "DejaVu Sans:bold"): fontconfig answers every request with some face, so
// one of another family than the pattern's is no answer.
FcPattern* MatchChosenFamily(FcConfig* config, const std::string& name) {
  FcPattern* request = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  FcChar8* wanted = nullptr;
  if (!request || FcPatternGetString(request, FC_FAMILY, 0, &wanted) != FcResultMatch) {
    if (request) FcPatternDestroy(request);
    throw Failure(FailureKind::kNoFontFamily, name);
  }
  const std::string family = reinterpret_cast<const char*>(wanted);
  FcPatternAddBool(request, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, request, &result);
  FcPatternDestroy(request);
  FcChar8* matched = nullptr;
  for (int i = 0; match && FcPatternGetString(match, FC_FAMILY, i, &matched) == FcResultMatch; ++i)
    if (FcStrCmpIgnoreCase(matched, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return match;
  if (match) FcPatternDestroy(match);
  throw Failure(FailureKind::kNoFontFamily, name);
}

}  // namespace

FontSource::FontSource() : config_(NewConfig(true)) {}

FontSource::FontSource(const FontChoice& chosen) : config_(NewConfig(true)) {
  try {
    FcPattern* pattern = nullptr;
    if (chosen.isFile) {
      CheckFontFile(chosen.name);
      const MappedFont mapped = Map(chosen.name);
      if (!mapped.base) throw Failure(FailureKind::kFontFileOpen, chosen.name, EACCES);
      pattern = QueryChosenFile(chosen.name, mapped, chosen.face.value_or(0));
    } else {
      pattern = MatchChosenFamily(config_, chosen.name);
    }
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(pattern, FC_FILE, 0, &file);
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    chosen_ = ChosenFace{file ? reinterpret_cast<const char*>(file) : chosen.name, index, pattern, {}};
    WithChosenFace(chosen.name, [&](FT_Face face, const MappedFont&, int) {
      chosen_->axes = SettleAxes(face, chosen.axes, chosen_->file);
    });
  } catch (...) {
    if (chosen_) FcPatternDestroy(chosen_->pattern);
    for (auto& [file, mapped] : mapped_)
      if (mapped.base) munmap(const_cast<FT_Byte*>(mapped.base), std::size_t(mapped.size));
    FcConfigDestroy(config_);
    throw;
  }
}

FontSource::FontSource(std::span<const std::string> files) : config_(NewConfig(false)) {
  for (const std::string& file : files)
    FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()));
}

FontSource::~FontSource() {
  if (chosen_) FcPatternDestroy(chosen_->pattern);
  for (auto& [file, mapped] : mapped_)
    if (mapped.base) munmap(const_cast<FT_Byte*>(mapped.base), std::size_t(mapped.size));
  FcConfigDestroy(config_);
}

MappedFont FontSource::Map(const std::string& file) const {
  std::lock_guard lock(mutex_);
  if (auto it = mapped_.find(file); it != mapped_.end()) return it->second;
  return mapped_.emplace(file, MapFile(file)).first->second;
}

// Hands `use` the chosen face opened on a library of its own (the drawing
// threads' faces are theirs alone). Throws Failure(kUnknownGlyph) for `name`
// when there is no chosen face or it cannot be opened.
void FontSource::WithChosenFace(const std::string& name,
                                const std::function<void(FT_Face, const MappedFont&, int)>& use) const {
  const std::string font = chosen_ ? chosen_->file : std::string();
  const MappedFont mapped = chosen_ ? Map(chosen_->file) : MappedFont{};
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (!mapped.base || FT_Init_FreeType(&library) != 0) throw Failure(FailureKind::kUnknownGlyph, name, 0, font);
  if (FT_New_Memory_Face(library, mapped.base, mapped.size, chosen_->index, &face) != 0) {
    FT_Done_FreeType(library);
    throw Failure(FailureKind::kUnknownGlyph, name, 0, font);
  }
  try {
    use(face, mapped, chosen_->index);
  } catch (...) {
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    throw;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

char32_t FontSource::CharacterOfGlyph(const std::string& name) const {
  FT_UInt glyph = 0;
  char32_t character = 0;
  WithChosenFace(name, [&](FT_Face face, const MappedFont& mapped, int index) {
    glyph = GlyphNamed(face, mapped, index, name);
    character = CharacterOfGlyphIndex(face, glyph);
  });
  const std::string font = chosen_->file;
  if (glyph == 0) throw Failure(FailureKind::kUnknownGlyph, name, 0, font);
  if (character == 0) throw Failure(FailureKind::kUnmappedGlyph, name, 0, font);
  return character;
}

std::vector<NamedGlyph> FontSource::GlyphsMatching(const std::string& query, std::size_t limit) const {
  std::vector<NamedGlyph> found;
  if (!chosen_) return found;
  WithChosenFace(query, [&](FT_Face face, const MappedFont& mapped, int index) {
    found = tolvane::GlyphsMatching(face, mapped, index, query, limit);
  });
  return found;
}

bool RegisterFaceAlias(FcConfig* config) { return config && Load(config, kAliasConfig); }

}  // namespace tolvane
