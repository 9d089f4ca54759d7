#include "export/FolderWalk.h"

#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {
namespace {

constexpr mode_t kFolderMode = 0777;  // less the umask, like any new folder
constexpr int kWalkFlags = O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
// Deeper than anything this program makes: a folder mounted inside itself
// cannot keep a removal going for ever.
constexpr std::size_t kDeepestRemoval = 16;

// One level down; -1 with errno. O_NONBLOCK keeps a FIFO at the name from
// holding the walk, though O_DIRECTORY refuses it before it is opened.
// A link is told apart from a file in the way, whichever the open reported.
int OpenLevel(int folder, const std::string& name, bool create, int access) {
  if (create && mkdirat(folder, name.c_str(), kFolderMode) != 0 && errno != EEXIST) return -1;
  const int fd = openat(folder, name.c_str(), access | kWalkFlags);
  if (fd >= 0 || (errno != ENOTDIR && errno != ELOOP)) return fd;
  struct stat status;
  errno = fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode) ? ELOOP : ENOTDIR;
  return -1;
}

int Walk(int base, std::span<const std::string> parts, bool create, int access, std::size_t* reached) {
  int folder = -1;
  std::size_t level = 0;
  for (; level < parts.size(); ++level) {
    const int next = OpenLevel(folder < 0 ? base : folder, parts[level], create, level + 1 == parts.size() ? access : O_PATH);
    const int error = errno;
    if (folder >= 0) close(folder);
    folder = next;
    if (folder < 0) {
      errno = error;
      break;
    }
  }
  if (reached) *reached = level;
  if (parts.empty()) return openat(base, ".", access | kWalkFlags);
  return folder;
}

struct Entry {
  std::string name;
  bool folder;
};

// The entries of the folder `path` below `base`, without . and ..
std::vector<Entry> Entries(int base, std::span<const std::string> path) {
  std::vector<Entry> entries;
  const int fd = Walk(base, path, false, O_RDONLY, nullptr);
  DIR* listing = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!listing) {
    if (fd >= 0) close(fd);
    return entries;
  }
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool folder = entry->d_type == DT_DIR;
    struct stat status;
    if (entry->d_type == DT_UNKNOWN && fstatat(dirfd(listing), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
      folder = S_ISDIR(status.st_mode);
    entries.push_back({name, folder});
  }
  closedir(listing);
  return entries;
}

// Empties the folder `path` below `base` and removes it; each level is
// opened again from `base`, so the walk holds at most two descriptors.
void RemoveFolder(int base, std::vector<std::string>& path) {
  if (path.size() > kDeepestRemoval) return;
  const std::vector<Entry> entries = Entries(base, path);
  if (const int folder = Walk(base, path, false, O_PATH, nullptr); folder >= 0) {
    for (const Entry& entry : entries)
      if (!entry.folder) unlinkat(folder, entry.name.c_str(), 0);
    close(folder);
  }
  for (const Entry& entry : entries) {
    if (!entry.folder) continue;
    path.push_back(entry.name);
    RemoveFolder(base, path);
    path.pop_back();
  }
  const std::span<const std::string> parent(path.data(), path.size() - 1);
  const int folder = parent.empty() ? base : Walk(base, parent, false, O_PATH, nullptr);
  if (folder < 0) return;
  unlinkat(folder, path.back().c_str(), AT_REMOVEDIR);
  if (folder != base) close(folder);
}

}  // namespace

int OpenFolderPath(int base, std::span<const std::string> parts, bool create, std::size_t* reached) {
  return Walk(base, parts, create, O_PATH, reached);
}

int OpenFolderForListing(int base, std::span<const std::string> parts) {
  return Walk(base, parts, false, O_RDONLY, nullptr);
}

void RemoveEmptyFolders(int base, std::span<const std::string> parts) {
  for (std::size_t level = parts.size(); level > 0; --level) {
    const int parent = level == 1 ? base : Walk(base, parts.first(level - 1), false, O_PATH, nullptr);
    if (parent < 0) return;
    const bool removed = unlinkat(parent, parts[level - 1].c_str(), AT_REMOVEDIR) == 0;
    if (parent != base) close(parent);
    if (!removed) return;
  }
}

void RemoveTree(int base, const std::string& name) {
  struct stat status;
  if (fstatat(base, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISDIR(status.st_mode)) {
    unlinkat(base, name.c_str(), 0);
    return;
  }
  std::vector<std::string> path = {name};
  RemoveFolder(base, path);
}

}  // namespace tolvane
