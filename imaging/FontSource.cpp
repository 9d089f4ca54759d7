#include "imaging/FontSource.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "imaging/Failure.h"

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

}  // namespace

FontSource::FontSource() : config_(NewConfig(true)) {}

FontSource::FontSource(std::span<const std::string> files) : config_(NewConfig(false)) {
  for (const std::string& file : files)
    FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()));
}

FontSource::~FontSource() {
  for (auto& [file, mapped] : mapped_)
    if (mapped.base) munmap(const_cast<FT_Byte*>(mapped.base), std::size_t(mapped.size));
  FcConfigDestroy(config_);
}

MappedFont FontSource::Map(const std::string& file) const {
  std::lock_guard lock(mutex_);
  if (auto it = mapped_.find(file); it != mapped_.end()) return it->second;
  return mapped_.emplace(file, MapFile(file)).first->second;
}

bool RegisterFaceAlias(FcConfig* config) { return config && Load(config, kAliasConfig); }

}  // namespace tolvane
