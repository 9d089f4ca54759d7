#include "export/OutputDirectory.h"

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <chrono>
#include <cstring>
#include <mutex>
#include <fstream>
#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <variant>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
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
// Staged files held open at once: an eighth of the descriptor limit, so
// fonts and the rest of the process keep their share, and at most this many.
constexpr std::size_t kMostHeld = 256;
// Threads flushing a group's files at once, beside the one committing it.
constexpr unsigned kFlushThreads = 7;

// The last character of a suffix, from the target's name and the rest of the
// suffix (FNV-1a): a name somebody chose by hand, such as ".23F0_48.png.
// tolvane-keepme", fails it 61 times in 62.
char CheckCharacter(const std::string& name, std::string_view random) {
  std::uint32_t hash = 2166136261u;
  auto mix = [&](unsigned char c) { hash = (hash ^ c) * 16777619u; };
  for (unsigned char c : name) mix(c);
  mix('.');
  for (unsigned char c : random) mix(c);
  return kRandomAlphabet[hash % (sizeof kRandomAlphabet - 1)];
}

// Five random characters and a check character for `name`.
std::string RandomSuffix(const std::string& name) {
  unsigned char bytes[kRandomLength - 1];
  if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(now >> (8 * i));
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kRandomAlphabet[b % (sizeof kRandomAlphabet - 1)];
  return suffix + CheckCharacter(name, suffix);
}

std::string TemporaryName(const std::string& name) { return "." + name + kTemporaryTag + RandomSuffix(name); }

// ".23F0_48.png.tolvane-XXXXXX" or ".23F0.ico.tolvane-XXXXXX": hidden, naming
// one of the files this program writes, with a suffix that checks. Nothing
// else is ever swept.
bool IsOurTemporary(const std::string& entry) {
  static const std::regex pattern(
      R"(\.([0-9A-F]{4}(_[1-9][0-9]{0,3}\.(ico|bmp|png)|\.ico))\.tolvane-([A-Za-z0-9]{5})([A-Za-z0-9]))");
  std::smatch parts;
  return std::regex_match(entry, parts, pattern) && parts[5].str()[0] == CheckCharacter(parts[1], parts[4].str());
}

std::size_t HeldLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMostHeld;
  return std::clamp<std::size_t>(limit.rlim_cur / 8, 1, kMostHeld);
}

// Locks a file of ours for as long as its descriptor is open. A file system
// without locks cannot let a sweep lock it either, so it is not a failure.
void Lock(int fd) {
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// An append-only folder takes new names but lets none go: a temporary named
// in it could be neither renamed nor removed. A file system that cannot tell
// has no such folders.
bool IsAppendOnly(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  const bool appendOnly = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
  close(fd);
  return appendOnly;
}

bool LacksUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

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
OutputDirectory::OutputDirectory(std::string path)
    : path_(std::move(path)), heldLimit_(HeldLimit()), flushes_(kFlushThreads) {
  fd_ = open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    openError_ = errno;
    return;
  }
  if (IsAppendOnly(path_)) openError_ = EPERM;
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

// An unnamed file in the folder, gone with its descriptor whatever ends the
// process; -1 with errno, or with unnamedFiles_ cleared where the file
// system has none.
int OutputDirectory::CreateUnnamed() {
  const int fd = openat(fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kPrivateMode);
  if (fd < 0 && LacksUnnamedFiles(errno)) unnamedFiles_ = false;
  if (fd >= 0) Lock(fd);
  return fd;
}

// A hidden file for `name`, locked. A sweep that took the lock between the
// creation and ours has removed the name; then another is made.
int OutputDirectory::CreateNamed(const std::string& name, std::string& temporary) const {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    temporary = TemporaryName(name);
    const int fd = openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateMode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    Lock(fd);
    struct stat status;
    if (fstat(fd, &status) == 0 && status.st_nlink > 0) return fd;
    close(fd);
  }
  errno = EEXIST;
  return -1;
}

// Links a staged unnamed file under a hidden name, for the rename that
// follows at once; 0 or the reason it failed. The link through /proc needs
// no privilege; AT_EMPTY_PATH serves where /proc is not mounted.
int OutputDirectory::NameUnnamed(StagedFile& file) const {
  const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    std::string temporary = TemporaryName(file.name);
    int linked = linkat(AT_FDCWD, self.c_str(), fd_, temporary.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) linked = linkat(file.fd, "", fd_, temporary.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      file.temporary = std::move(temporary);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

void OutputDirectory::Stage(const std::string& name, const Bytes& bytes) {
  if (openError_ != 0) Fail(name, openError_);
  const std::variant<mode_t, int> mode = ModeFor(name);
  if (const int* error = std::get_if<int>(&mode)) Fail(name, *error);
  if (staged_.size() >= heldLimit_) PlaceHeld();
  StagedFile file{name, {}, -1};
  if (unnamedFiles_) file.fd = CreateUnnamed();
  if (file.fd < 0 && !unnamedFiles_) file.fd = CreateNamed(name, file.temporary);
  if (file.fd < 0 && errno == EMFILE && !staged_.empty()) {
    // Out of descriptors: the held files free theirs, then one more try.
    PlaceHeld();
    file.fd = unnamedFiles_ ? CreateUnnamed() : CreateNamed(name, file.temporary);
  }
  if (file.fd < 0) Fail(name, errno);
  const bool written = WriteAll(file.fd, bytes) && fchmod(file.fd, std::get<mode_t>(mode)) == 0;
  const int writeError = errno;
  // Write-back starts at once, while the rest of the group is drawn and
  // written; it is only a head start, so only an I/O error counts.
  const bool started = !written || sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0 || errno != EIO;
  if (!written || !started) {
    const int error = !written ? writeError : errno;
    if (!file.temporary.empty()) unlinkat(fd_, file.temporary.c_str(), 0);
    close(file.fd);
    Fail(name, error);
  }
  staged_.push_back(std::move(file));
}

// Flushes every staged file, then names and renames each over its target in
// staging order, calling `placed` with the target's path after each. 0, or
// the reason the file `failed` failed; then it and those after it are dropped.
int OutputDirectory::Place(const Placed& placed, std::string& failed) {
  // Their write-back started when they were staged; the flushes go out side
  // by side, so the file system takes them into a few journal commits. A
  // file is durable once its own fsync() has returned; the files before the
  // first that failed, in staging order, are placed.
  std::vector<int> descriptors;
  descriptors.reserve(staged_.size());
  for (const StagedFile& file : staged_) descriptors.push_back(file.fd);
  const std::vector<int> flushed = flushes_.FlushAll(descriptors);
  const auto firstFailed = std::find_if(flushed.begin(), flushed.end(), [](int error) { return error != 0; });
  const std::size_t durable = std::size_t(firstFailed - flushed.begin());
  int error = firstFailed == flushed.end() ? 0 : *firstFailed;
  // The renames reach the disk with the file system's next journal commit,
  // within seconds; a crash before it leaves the old files, whole.
  std::size_t placedCount = 0;
  for (; placedCount < durable; ++placedCount) {
    StagedFile& file = staged_[placedCount];
    if (file.temporary.empty() && (error = NameUnnamed(file)) != 0) break;
    if (renameat(fd_, file.temporary.c_str(), fd_, file.name.c_str()) != 0) {
      error = errno;
      break;
    }
    close(file.fd);
    file.fd = -1;
    placed(PathOf(file.name));
  }
  if (placedCount == staged_.size()) {
    staged_.clear();
    return 0;
  }
  failed = staged_[placedCount].name;
  Drop(placedCount);
  return error;
}

// Places the files held so far, to free their descriptors; Commit() reports
// them. A failure is thrown as Commit() would.
void OutputDirectory::PlaceHeld() {
  std::string failed;
  const int error = Place([this](const std::string& path) { placedEarly_.push_back(path); }, failed);
  if (error != 0) Fail(failed, error);
}

void OutputDirectory::Commit(const Placed& placed) {
  std::vector<std::string> early = std::move(placedEarly_);
  placedEarly_.clear();
  for (const std::string& path : early) placed(path);
  std::string failed;
  if (const int error = Place(placed, failed)) Fail(failed, error);
}

// Removes the files from `from` on, their names first while they are locked.
void OutputDirectory::Drop(std::size_t from) {
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    if (i >= from && !staged_[i].temporary.empty()) unlinkat(fd_, staged_[i].temporary.c_str(), 0);
    if (staged_[i].fd >= 0) close(staged_[i].fd);
  }
  staged_.clear();
}

void OutputDirectory::Discard() { Drop(0); }

// Once a process for each folder: the hidden files of writers that have
// ended. A file whose lock is held belongs to a live writer, stopped or not.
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
  while (const dirent* entry = readdir(folder)) {
    if (IsOurTemporary(entry->d_name)) RemoveIfAbandoned(entry->d_name);
  }
  closedir(folder);
}

// Removes our hidden file `entry` if no writer holds its lock, and only the
// very file locked, not one that took its name meanwhile.
void OutputDirectory::RemoveIfAbandoned(const char* entry) const {
  struct stat named;
  if (fstatat(fd_, entry, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return;
  const int fd = openat(fd_, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 &&
      fstatat(fd_, entry, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
      named.st_ino == opened.st_ino)
    unlinkat(fd_, entry, 0);
  close(fd);
}

}  // namespace tolvane
