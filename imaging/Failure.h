#pragma once
#include <exception>
#include <string>

namespace tolvane {

// What went wrong, as data: the front ends turn it into a sentence in the
// user's language from their own message tables.
enum class FailureKind {
  kFontSetup,        // fontconfig or FreeType would not start, or the font configuration would not load
  kNoFont,           // no installed face can draw icons
  kFontOpen,         // the font file `path` could not be opened now: `error` (descriptors, memory)
  kGlyphLoad,        // a face's glyph could not be loaded
  kGlyphDraw,        // a face's glyph could not be drawn
  kCompression,      // zlib would not compress an image
  kNoHome,           // neither $HOME nor the account names a home folder
  kHomeMissing,      // the home folder named, `path`, does not exist
  kHomeRelative,     // the home folder named, `path`, is not an absolute path
  kHomeNotFolder,    // the home folder named, `path`, is a file or something else, not a folder
  kHomeUnusable,     // the home folder `path` cannot be looked up: `error` (a name too long, no access)
  kNoCurrentFolder,  // a relative folder, `path`, with the current folder gone
  kAnchorMissing,    // `path` cannot be made because `other`, where it starts, is missing
  kCreateFolder,     // the folder `path` could not be made: `error`
  kWriteFile,        // the file `path` could not be written: `error`
  kFontFileOpen,     // the chosen font file `path` cannot be opened: `error`
  kFontFileKind,     // the chosen font file `path` is a folder, a pipe or a device, not a file
  kFontFileEmpty,    // the chosen font file `path` is empty
  kNotAFont,         // the chosen file `path` is no font FreeType reads
  kFontFaceIndex,    // the chosen file `path` has no face of that number; `other` says how many it has
  kNoFontFamily,     // no installed font family is called `path`
  kNoGlyph,          // no font draws the character `path` (its code, U+XXXX)
  kUnknownGlyph,     // the chosen font `other` has no glyph named `path`
  kUnmappedGlyph,    // the chosen font `other` maps no character to its glyph named `path`
  kUnknownAxis,      // the chosen font `other` has no variation axis tagged `path`
  kAxisRange,        // the value set on the axis `path` is outside its range `other` ("100..900")
  kShaperMissing,    // the text shaping library `path` cannot be loaded
  kFolderLink,       // a symbolic link stands where the folder `path` of a set belongs; nothing is written through it
  kColorGlyph,       // a colour glyph of the face `path` cannot be drawn (a broken paint graph or bitmap)
  kColorBitmapSvg,   // the colour picture of `path` (U+XXXX) exists only as bitmaps, which an SVG file is not made of
  kSvgRendererMissing,  // the SVG rendering library `path`, which a font's SVG colour glyphs need, cannot be loaded
};

// A failure of the lower layers: a kind, the path it concerns, an errno value
// where the system gave one. what() is a plain English line for logs and
// tests, not for users.
class Failure : public std::exception {
 public:
  explicit Failure(FailureKind kind, std::string path = {}, int error = 0, std::string other = {})
      : kind_(kind), path_(std::move(path)), other_(std::move(other)), error_(error) {
    what_ = "failure " + std::to_string(int(kind_));
    if (!path_.empty()) what_ += ": " + path_;
    if (!other_.empty()) what_ += " (" + other_ + ")";
    if (error_ != 0) what_ += ", errno " + std::to_string(error_);
  }

  FailureKind kind() const { return kind_; }
  const std::string& path() const { return path_; }
  const std::string& other() const { return other_; }
  int error() const { return error_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  FailureKind kind_;
  std::string path_;
  std::string other_;
  int error_;
  std::string what_;
};

}  // namespace tolvane
