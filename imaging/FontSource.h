#pragma once
#include <map>
#include <mutex>
#include <span>
#include <string>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace tolvane {

// A font file mapped into memory: every thread's faces read the same pages.
struct MappedFont {
  const FT_Byte* base = nullptr;  // null for a file that is gone or unreadable for good
  FT_Long size = 0;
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
  ~FontSource();

  FontSource(const FontSource&) = delete;
  FontSource& operator=(const FontSource&) = delete;

  FcConfig* Config() const { return config_; }

  // `file` mapped once for the source's life; safe from any thread. Throws
  // Failure(kFontOpen) when the system could not give it to us now (no
  // descriptor, no address space), which must not read as "no such font".
  MappedFont Map(const std::string& file) const;

 private:
  FcConfig* config_ = nullptr;
  mutable std::mutex mutex_;
  mutable std::map<std::string, MappedFont> mapped_;
};

// Adds the alias that gives both spellings of the primary face's name the
// installed stand-in to `config`, e.g. fontconfig's current configuration,
// which the window's text is drawn with. Call it once for a configuration;
// false when fontconfig would not take it.
bool RegisterFaceAlias(FcConfig* config);

}  // namespace tolvane
