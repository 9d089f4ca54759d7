#include "export/OutputDirectory.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <variant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/StagedWrites.h"
#include "export/TemporaryNames.h"

namespace tolvane {
namespace {

constexpr int kCreateAttempts = 100;
constexpr mode_t kPrivateMode = 0600;  // while the file is being written

bool LacksUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

// The folder is held by a path handle: writing into it needs no right to
// list it, only the sweep of stale temporaries does, and it opens its own.
OutputDirectory::OutputDirectory(std::string path)
    : path_(std::move(path)), heldLimit_(DescriptorBudget()), flushes_(kFlushThreads) {
  fd_ = OpenOutputFolder(path_, openError_);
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
  const std::variant<mode_t, int> mode = ReplacementMode(fd_, name);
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

}  // namespace tolvane
