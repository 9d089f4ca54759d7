#pragma once
#include <string>
#include <vector>

#include "imaging/FontLibrary.h"

namespace tolvane {

// The installed fonts, as the command draws with them: one source and one
// library for the tests, which draw on one thread.
FontLibrary& InstalledFonts();

// Fonts a test names by file, so that it states which font draws; each
// with the library a thread draws with.
class PinnedFonts {
 public:
  explicit PinnedFonts(std::vector<std::string> files) : files_(std::move(files)), source_(files_), library_(source_) {}
  FontLibrary& Library() { return library_; }
  const FontSource& Source() const { return source_; }

 private:
  std::vector<std::string> files_;
  FontSource source_;
  FontLibrary library_;
};

// Font files of Debian's packages that the tests use by name.
inline const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

}  // namespace tolvane
