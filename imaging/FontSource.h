#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "imaging/FontAxes.h"

namespace tolvane {

struct NamedGlyph;

// A font file mapped into memory: every thread's faces read the same pages.
struct MappedFont {
  const FT_Byte* base = nullptr;  // null for a file that is gone or unreadable for good
  FT_Long size = 0;
};

// A font the user chose to draw before the standard ones: a file (TrueType,
// OpenType, a collection with its face number, WOFF where FreeType reads
// it) or an installed family's name.
struct FontChoice {
  std::string name;   // the file's path, or the family's name
  bool isFile = false;
  std::optional<int> face;  // of a collection; none for its first
  std::vector<FontAxis> axes;  // a variable font's axes set; the rest at their defaults
};

// The chosen face as fontconfig describes it: its file, face number and the
// characters it has. The pattern is owned by the source.
struct ChosenFace {
  std::string file;
  int index = 0;
  FcPattern* pattern = nullptr;
  AxisSettings axes;  // where a variable face is drawn
};

// The fonts icons are drawn from: the fontconfig configuration faces are
// looked up in and the font files mapped for them. A front end makes one and
// hands it down; every drawing thread makes its own FontLibrary over it. It
// must outlive those libraries, whose faces read its mappings.
class FontSource {
 public:
  // The installed fonts.
  FontSource();
  // Only `files`: a test, or a user's choice, says which fonts draw. Files
  // fontconfig cannot read are left out.
  explicit FontSource(std::span<const std::string> files);
  // The installed fonts, with `chosen` drawing first. Throws Failure when the
  // choice is no font that can be used (missing, not a file, empty, not a
  // font, no such face, no such family), before anything is drawn.
  explicit FontSource(const FontChoice& chosen);
  ~FontSource();

  FontSource(const FontSource&) = delete;
  FontSource& operator=(const FontSource&) = delete;

  FcConfig* Config() const { return config_; }
  // The face chosen to draw first, if any.
  const std::optional<ChosenFace>& Chosen() const { return chosen_; }

  // The character the chosen face maps to its glyph named `name` (its
  // PostScript glyph name, or the ligature its rules form from the name, as
  // icon fonts name their icons). Throws Failure when there is no chosen
  // face, no such glyph, or no character for it.
  char32_t CharacterOfGlyph(const std::string& name) const;

  // The chosen face's glyphs whose names match `query`, the exact name
  // first, at most `limit`; none without a chosen face.
  std::vector<NamedGlyph> GlyphsMatching(const std::string& query, std::size_t limit) const;

  // `file` mapped once for the source's life; safe from any thread. Throws
  // Failure(kFontOpen) when the system could not give it to us now (no
  // descriptor, no address space), which must not read as "no such font".
  MappedFont Map(const std::string& file) const;

 private:
  void WithChosenFace(const std::string& name, const std::function<void(FT_Face, const MappedFont&, int)>& use) const;

  FcConfig* config_ = nullptr;
  std::optional<ChosenFace> chosen_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, MappedFont> mapped_;
};

// Adds the alias that gives both spellings of the primary face's name the
// installed stand-in to `config`, e.g. fontconfig's current configuration,
// which the window's text is drawn with. Call it once for a configuration;
// false when fontconfig would not take it.
bool RegisterFaceAlias(FcConfig* config);

}  // namespace tolvane
