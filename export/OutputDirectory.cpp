#include "export/OutputDirectory.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>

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

mode_t CurrentUmask() {
  static const mode_t mask = [] {
    const mode_t value = umask(0);
    umask(value);
    return value;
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

OutputDirectory::OutputDirectory(std::string path) : path_(std::move(path)) {
  fd_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

std::string OutputDirectory::PathOf(const std::string& name) const {
  return path_ == "/" ? "/" + name : path_ + "/" + name;
}

void OutputDirectory::Fail(const std::string& name, int error) const {
  throw FileWriteError("ファイル " + PathOf(name) + " を作成できません。" + std::strerror(error));
}

// The permission bits the new file gets: a replaced file keeps its own. A
// read-only file or a folder in the way is a failure (errno set, returns 0).
mode_t OutputDirectory::ModeFor(const std::string& name) const {
  struct stat existing;
  if (fstatat(fd_, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) return kNewFileMode & ~CurrentUmask();
  if (S_ISDIR(existing.st_mode)) {
    // rename() would replace an empty folder silently and fail on a full one
    // with a confusing reason; say plainly that a folder stands in the way.
    errno = EISDIR;
    return 0;
  }
  if (!S_ISREG(existing.st_mode)) return kNewFileMode & ~CurrentUmask();
  if (faccessat(fd_, name.c_str(), W_OK, AT_EACCESS) != 0) return 0;
  return existing.st_mode & 0777;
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
  const mode_t mode = ModeFor(name);
  if (mode == 0) Fail(name, errno);
  StagedFile file{name, {}, -1};
  file.fd = CreateTemporary(name, file.temporary);
  if (file.fd < 0) Fail(name, errno);
  if (!WriteAll(file.fd, bytes) || fchmod(file.fd, mode) != 0) {
    const int error = errno;
    close(file.fd);
    unlinkat(fd_, file.temporary.c_str(), 0);
    Fail(name, error);
  }
  staged_.push_back(std::move(file));
}

void OutputDirectory::Commit(const std::function<void(const std::string& path)>& placed) {
  // One flush makes the whole group durable; each file's own fsync then finds
  // little left to do, and reports that file's write-back errors.
  std::size_t durable = 0;
  int syncError = 0;
  for (; durable < staged_.size(); ++durable) {
    StagedFile& file = staged_[durable];
    const bool synced = fsync(file.fd) == 0;
    syncError = errno;
    const bool closed = close(file.fd) == 0;
    if (!closed && synced) syncError = errno;
    file.fd = -1;
    if (!synced || !closed) break;
  }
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
  // The renames themselves become durable with the folder.
  if (placedCount > 0) fsync(fd_);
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
  for (std::size_t i = from; i < staged_.size(); ++i) {
    if (staged_[i].fd >= 0) close(staged_[i].fd);
    unlinkat(fd_, staged_[i].temporary.c_str(), 0);
  }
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
  const int listing = dup(fd_);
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
