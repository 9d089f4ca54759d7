#include "export/StagedWrites.h"

#include <algorithm>
#include <cerrno>
#include <fstream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file
constexpr mode_t kNewFolderMode = 0777;
constexpr std::size_t kBudgetShare = 8;
constexpr std::size_t kMostHeld = 256;

// The process's umask, read without changing it: setting it to read it back
// would race with files other threads create meanwhile.
mode_t CurrentUmask() {
  static const mode_t mask = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("Umask:", 0) == 0) return mode_t(std::stoul(line.substr(6), nullptr, 8));
    return mode_t(022);
  }();
  return mask;
}

}  // namespace

bool IsAppendOnly(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  const bool appendOnly = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
  close(fd);
  return appendOnly;
}

std::variant<mode_t, int> ReplacementMode(int folder, const std::string& name) {
  struct stat existing;
  if (fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) return NewFileMode();
  // rename() would replace an empty folder silently and fail on a full one
  // with a confusing reason; say plainly that a folder stands in the way.
  if (S_ISDIR(existing.st_mode)) return EISDIR;
  if (!S_ISREG(existing.st_mode)) return NewFileMode();
  // A file nobody may write to is read-only even for the superuser, whom the
  // access check lets through.
  if ((existing.st_mode & 0222) == 0) return EACCES;
  if (faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return mode_t(existing.st_mode & 0777);
}

mode_t NewFileMode() { return kNewFileMode & ~CurrentUmask(); }

mode_t NewFolderMode() { return kNewFolderMode & ~CurrentUmask(); }

bool WriteAll(int fd, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += std::size_t(n);
  }
  return true;
}

std::size_t DescriptorBudget() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMostHeld;
  return std::clamp<std::size_t>(limit.rlim_cur / kBudgetShare, 1, kMostHeld);
}

}  // namespace tolvane
