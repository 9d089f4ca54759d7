#include "export/OutputDirectory.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <fstream>
#include <set>
#include <string>
#include <variant>

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {
namespace {

constexpr const char* kTemporaryTag = ".tolvane-";
constexpr int kRandomLength = 6;
constexpr const char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kCreateAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file
constexpr mode_t kPrivateMode = 0600;  // while the file is being written
constexpr auto kStaleAge = std::chrono::minutes(5);

std::string RandomSuffix() {
  unsigned char bytes[kRandomLength];
  if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int i = 0; i < kRandomLength; ++i) bytes[i] = static_cast<unsigned char>(now >> (8 * i));
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kRandomAlphabet[b % (sizeof kRandomAlphabet - 1)];
  return suffix;
}

// ".NAME.tolvane-XXXXXX": hidden, and saying whose file it is and which target.
bool IsOurTemporary(const std::string& entry) {
  const std::size_t tag = entry.rfind(kTemporaryTag);
  if (entry.size() < 2 || entry[0] != '.' || tag == std::string::npos || tag < 2) return false;
  const std::string suffix = entry.substr(tag + std::strlen(kTemporaryTag));
  if (suffix.size() != kRandomLength) return false;
  for (char c : suffix)
    if (!std::strchr(kRandomAlphabet, c)) return false;
  return true;
}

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

}  // namespace

// The folder is held by a path handle: writing into it needs no right to
// list it, only the sweep of stale temporaries does, and it opens its own.
OutputDirectory::OutputDirectory(std::string path) : path_(std::move(path)) {
  fd_ = open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    openError_ = errno;
    return;
  }
  RemoveStaleTemporaries();
}

OutputDirectory::~OutputDirectory() {
  Discard();
  if (fd_ >= 0) close(fd_);
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string OutputDirectory::PathOf(const std::string& name) const { return PathInFolder(path_, name); }

void OutputDirectory::Fail(const std::string& name, int error) const {
  throw FileWriteError(PathOf(name), error);
}

// The permission bits the new file gets: a replaced file keeps its own. A
// folder in the way or a read-only file is a failure, with its reason.
std::variant<mode_t, int> OutputDirectory::ModeFor(const std::string& name) const {
  struct stat existing;
  if (fstatat(fd_, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) return kNewFileMode & ~CurrentUmask();
  // rename() would replace an empty folder silently and fail on a full one
  // with a confusing reason; say plainly that a folder stands in the way.
  if (S_ISDIR(existing.st_mode)) return EISDIR;
  if (!S_ISREG(existing.st_mode)) return kNewFileMode & ~CurrentUmask();
  // A file nobody may write to is read-only even for the superuser, whom the
  // access check lets through.
  if ((existing.st_mode & 0222) == 0) return EACCES;
  if (faccessat(fd_, name.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return mode_t(existing.st_mode & 0777);
}

int OutputDirectory::CreateTemporary(const std::string& name, std::string& temporary) const {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    temporary = "." + name + kTemporaryTag + RandomSuffix();
    const int fd = openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void OutputDirectory::Stage(const std::string& name, const Bytes& bytes) {
  if (fd_ < 0) Fail(name, openError_);
  const std::variant<mode_t, int> mode = ModeFor(name);
  if (const int* error = std::get_if<int>(&mode)) Fail(name, *error);
  StagedFile file{name, {}};
  const int fd = CreateTemporary(name, file.temporary);
  if (fd < 0) Fail(name, errno);
  const bool written = WriteAll(fd, bytes) && fchmod(fd, std::get<mode_t>(mode)) == 0;
  const int writeError = errno;
  // Write-back starts at once, while the rest of the group is drawn and
  // written; it is only a head start, so only an I/O error counts.
  const bool started = !written || sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0 || errno != EIO;
  const int startError = errno;
  // The file is closed at once and reopened to be flushed, so a group of any
  // size holds no descriptors.
  const bool closed = close(fd) == 0;
  if (!written || !started || !closed) {
    const int error = !written ? writeError : !started ? startError : errno;
    unlinkat(fd_, file.temporary.c_str(), 0);
    Fail(name, error);
  }
  staged_.push_back(std::move(file));
}

// Flushes one staged file to disk; 0 or the reason it failed.
int OutputDirectory::Flush(const StagedFile& file) const {
  const int fd = openat(fd_, file.temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = fsync(fd) == 0 ? 0 : errno;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

// The renames reach the disk with the file system's next journal commit,
// within seconds; a crash before it leaves the old files, whole.
void OutputDirectory::Commit(const std::function<void(const std::string& path)>& placed) {
  // Their write-back started when they were staged, so the first fsync's
  // journal commit takes in every file of the group; the others then only
  // confirm their own data, and report their own write-back errors.
  std::size_t durable = 0;
  int syncError = 0;
  for (; durable < staged_.size(); ++durable)
    if ((syncError = Flush(staged_[durable])) != 0) break;
  std::size_t placedCount = 0;
  int renameError = 0;
  for (; placedCount < durable; ++placedCount) {
    const StagedFile& file = staged_[placedCount];
    if (renameat(fd_, file.temporary.c_str(), fd_, file.name.c_str()) != 0) {
      renameError = errno;
      break;
    }
    placed(PathOf(file.name));
  }
  if (placedCount == staged_.size()) {
    staged_.clear();
    return;
  }
  const std::string failed = staged_[placedCount].name;
  const int error = placedCount < durable ? renameError : syncError;
  Drop(placedCount);
  Fail(failed, error);
}

void OutputDirectory::Drop(std::size_t from) {
  for (std::size_t i = from; i < staged_.size(); ++i) unlinkat(fd_, staged_[i].temporary.c_str(), 0);
  staged_.clear();
}

void OutputDirectory::Discard() { Drop(0); }

// Once a process for each folder: a killed writer's temporary files.
void OutputDirectory::RemoveStaleTemporaries() const {
  static std::mutex mutex;
  static std::set<std::string> swept;
  {
    std::lock_guard lock(mutex);
    if (!swept.insert(path_).second) return;
  }
  const int listing = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* folder = listing >= 0 ? fdopendir(listing) : nullptr;
  if (!folder) {
    if (listing >= 0) close(listing);
    return;
  }
  const auto now = std::chrono::system_clock::now();
  while (const dirent* entry = readdir(folder)) {
    if (!IsOurTemporary(entry->d_name)) continue;
    struct stat status;
    if (fstatat(fd_, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) continue;
    const auto modified = std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec);
    if (now - modified > kStaleAge) unlinkat(fd_, entry->d_name, 0);
  }
  closedir(folder);
}

}  // namespace tolvane
