#include "export/OutputFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/OutputDirectory.h"

namespace tolvane {
namespace {

constexpr const char* kFolderName = "Tolvane";
constexpr const char* kPicturesKey = "XDG_PICTURES_DIR=";
constexpr const char* kHomeVariable = "$HOME";
constexpr off_t kMaxUserDirsBytes = 64 * 1024;

bool IsDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Drops "." components, repeated and trailing separators; ".." stays, since
// it may cross a symbolic link.
std::string Tidy(const std::string& absolute) {
  std::string result;
  std::size_t at = 0;
  while (at <= absolute.size()) {
    std::size_t next = absolute.find('/', at);
    if (next == std::string::npos) next = absolute.size();
    const std::string part = absolute.substr(at, next - at);
    if (!part.empty() && part != ".") result += "/" + part;
    at = next + 1;
  }
  return result.empty() ? "/" : result;
}


// The value of a user-dirs.dirs entry: a double-quoted shell word whose
// backslashes escape the next byte.
std::optional<std::string> QuotedValue(const std::string& text) {
  if (text.empty() || text.front() != '"') return std::nullopt;
  std::string value;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '"') return value;
    // A NUL cannot stand in a path: the entry is unusable, like a relative one.
    if (text[i] == '\0') return std::nullopt;
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  return std::nullopt;
}

// The Pictures entry of user-dirs.dirs, expanded, when it is usable: absolute,
// or relative to the home folder by "$HOME". Anything else is ignored, as the
// XDG user directories rule says.
// The text of user-dirs.dirs when it is a regular file of a sensible size;
// empty otherwise. Opened without blocking, so a FIFO in its place cannot
// hang the program, and read no further than the limit, so /dev/zero linked
// there cannot fill the memory.
std::string UserDirsText(const std::string& configFile) {
  const int fd = open(configFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  std::string text;
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kMaxUserDirsBytes) {
    text.resize(std::size_t(kMaxUserDirsBytes));
    std::size_t done = 0;
    for (ssize_t n; done < text.size() && (n = read(fd, text.data() + done, text.size() - done)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        done = 0;
        break;
      }
      done += std::size_t(n);
    }
    text.resize(done);
  }
  close(fd);
  return text;
}

std::optional<std::string> XdgPicturesFolder(const std::string& configFile, const std::string& home) {
  std::istringstream file(UserDirsText(configFile));
  std::string line;
  std::optional<std::string> found;
  while (std::getline(file, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, std::strlen(kPicturesKey), kPicturesKey) != 0)
      continue;
    found = QuotedValue(line.substr(start + std::strlen(kPicturesKey)));
  }
  if (!found) return std::nullopt;
  std::string value = *found;
  if (value.rfind(kHomeVariable, 0) == 0) {
    const std::string rest = value.substr(std::strlen(kHomeVariable));
    if (!rest.empty() && rest.front() != '/') return std::nullopt;  // "$HOMEWORK"
    value = home + rest;
  }
  if (value.empty() || value.front() != '/') return std::nullopt;
  return Tidy(value);
}

std::string ConfigFolder(const FolderEnvironment& environment, const std::string& home) {
  if (environment.configHome && !environment.configHome->empty() && environment.configHome->front() == '/')
    return *environment.configHome;
  return PathInFolder(home, ".config");
}

// The home folder, when it is an absolute path to an existing folder; else
// the failure says which of those it is not, or why it cannot be told.
std::string UsableHome(const FolderEnvironment& environment) {
  const std::string home =
      environment.home && !environment.home->empty() ? *environment.home : environment.accountHome;
  if (home.empty()) throw OutputFolderError(FailureKind::kNoHome);
  if (home.front() != '/') throw OutputFolderError(FailureKind::kHomeRelative, home);
  struct stat status;
  if (stat(home.c_str(), &status) != 0) {
    // A file where a folder of the path should be leaves it missing too.
    if (errno == ENOENT || errno == ENOTDIR) throw OutputFolderError(FailureKind::kHomeMissing, home);
    throw OutputFolderError(FailureKind::kHomeUnusable, home, errno);
  }
  if (!S_ISDIR(status.st_mode)) throw OutputFolderError(FailureKind::kHomeNotFolder, home);
  return Tidy(home);
}

bool IsWithin(const std::string& path, const std::string& folder) {
  return folder == "/" || path == folder || path.rfind(folder + "/", 0) == 0;
}

bool ClimbsUp(const std::string& path) {
  return path.find("/../") != std::string::npos || path.ends_with("/..");
}

// The deepest existing folder on the way to `path`.
std::string ExistingAncestor(const std::string& path) {
  std::string folder = path;
  while (folder != "/" && !IsDirectory(folder)) {
    const std::size_t slash = folder.rfind('/');
    folder = slash == 0 ? "/" : folder.substr(0, slash);
  }
  return folder;
}

}  // namespace

FolderEnvironment FolderEnvironment::FromProcess() {
  FolderEnvironment environment;
  if (const char* home = std::getenv("HOME")) environment.home = home;
  if (const char* config = std::getenv("XDG_CONFIG_HOME")) environment.configHome = config;
  // The account database may sit behind a network service: asked only when
  // $HOME does not say.
  if (!environment.home || environment.home->empty())
    if (const passwd* account = getpwuid(getuid()); account && account->pw_dir)
      environment.accountHome = account->pw_dir;
  std::vector<char> buffer(4096);
  const char* current = nullptr;
  while (!(current = getcwd(buffer.data(), buffer.size())) && errno == ERANGE) buffer.resize(buffer.size() * 2);
  if (current) environment.currentFolder = current;  // empty when it was removed
  return environment;
}

OutputFolder DefaultOutputFolder(const FolderEnvironment& environment) {
  const std::string home = UsableHome(environment);
  const std::string pictures =
      XdgPicturesFolder(PathInFolder(ConfigFolder(environment, home), "user-dirs.dirs"), home)
          .value_or(PathInFolder(home, "Pictures"));
  const std::string path = PathInFolder(pictures, kFolderName);
  // Below the home folder a missing Pictures folder is made too (new accounts
  // often lack one). A Pictures folder elsewhere must exist: it may be the
  // mount point of a drive that is not there, which must stay empty.
  const bool inHome = IsWithin(path, home) && !ClimbsUp(path);
  return OutputFolder{path, inHome ? home : pictures};
}

OutputFolder ChosenOutputFolder(const std::string& path, const FolderEnvironment& environment) {
  const bool relative = path.empty() || path.front() != '/';
  if (relative && environment.currentFolder.empty())
    throw OutputFolderError(FailureKind::kNoCurrentFolder, path);
  const std::string absolute = Tidy(relative ? environment.currentFolder + "/" + path : path);
  return OutputFolder{absolute, ExistingAncestor(absolute)};
}

void CreateOutputFolder(const OutputFolder& folder) {
  if (!IsWithin(folder.path, folder.anchor) || !IsDirectory(folder.anchor)) {
    throw OutputFolderError(FailureKind::kAnchorMissing, folder.path, 0, folder.anchor);
  }
  std::size_t at = folder.anchor == "/" ? 0 : folder.anchor.size();
  while (at < folder.path.size()) {
    const std::size_t next = folder.path.find('/', at + 1);
    const std::string step = folder.path.substr(0, next);
    if (mkdir(step.c_str(), 0777) != 0 && !(errno == EEXIST && IsDirectory(step))) {
      const int error = errno == EEXIST ? ENOTDIR : errno;
      throw OutputFolderError(FailureKind::kCreateFolder, step, error);
    }
    if (next == std::string::npos) break;
    at = next;
  }
}

}  // namespace tolvane
