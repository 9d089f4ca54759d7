#include "export/KitWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/FolderWalk.h"
#include "export/StagedWrites.h"
#include "export/TemporaryNames.h"

namespace tolvane {
namespace {

constexpr mode_t kStagingMode = 0700;  // nobody else reaches a set while it is staged
constexpr mode_t kPrivateMode = 0600;  // while a file is being written
constexpr int kCreateAttempts = 100;
// Sets committed together at most: their files are flushed side by side.
constexpr std::size_t kGroupSets = 64;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Components of a '/'-separated path.
std::vector<std::string> Parts(const std::string& path) {
  std::vector<std::string> parts;
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    parts.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return parts;
}

// The folders of a relative file path, and its name.
std::vector<std::string> FolderParts(const std::string& path) {
  std::vector<std::string> parts = Parts(path);
  parts.pop_back();
  return parts;
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string Joined(const std::string& folder, std::span<const std::string> parts) {
  std::string path = folder;
  for (const std::string& part : parts) path = PathInFolder(path, part);
  return path;
}

// Where renameat2() has no flags for this file system, or no such call.
bool LacksRenameFlags(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the folder `name` in `folder` is the very one open as `fd`.
bool StillNamed(int folder, const std::string& name, int fd) {
  struct stat named, opened;
  return fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &opened) == 0 &&
         SameFile(named, opened);
}

// A descriptor that closes itself.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int value) : fd(value) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(); }
  void Reset(int value = -1) {
    if (fd >= 0) close(fd);
    fd = value;
  }
};

// The relative paths of a set's folders, "" for the set folder itself.
std::set<std::string> FoldersOf(const std::vector<std::string>& files) {
  std::set<std::string> folders = {""};
  for (const std::string& file : files)
    for (std::size_t slash = file.find('/'); slash != std::string::npos; slash = file.find('/', slash + 1))
      folders.insert(file.substr(0, slash));
  return folders;
}

}  // namespace

KitWriter::KitWriter(std::string folder, OutputDirectory::Placed placed, FlushPool& flushes)
    : folder_(std::move(folder)), placed_(std::move(placed)), flushes_(flushes) {
  const std::size_t budget = DescriptorBudget();
  mostSets_ = std::clamp<std::size_t>(budget / 2, 1, kGroupSets);
  mostHeld_ = std::max<std::size_t>(1, budget - std::min(budget, mostSets_));
  out_ = OpenOutputFolder(folder_, openError_);
}

KitWriter::~KitWriter() {
  Drop(0);
  if (out_ >= 0) close(out_);
}

std::string KitWriter::SetPath(const std::string& name) const { return PathInFolder(folder_, name); }

// The set folder's permission bits, its old ones where there is an old set
// (`exists`). An old set folder that is a link or no folder, or one this
// process could not empty once it is replaced, refuses the set.
mode_t KitWriter::CheckSetFolder(const std::string& name, bool& exists) const {
  const std::string setPath = SetPath(name);
  struct stat existing;
  exists = fstatat(out_, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) throw FileWriteError(setPath, errno);
  if (!exists) return NewFolderMode();
  if (S_ISLNK(existing.st_mode)) throw FolderLinkError(setPath);
  if (!S_ISDIR(existing.st_mode)) throw FileWriteError(setPath, ENOTDIR);
  if (faccessat(out_, name.c_str(), W_OK | X_OK, AT_EACCESS) != 0) throw FileWriteError(setPath, errno);
  return mode_t(existing.st_mode & 07777);
}

// The folder `levels` below the output folder, opened one level at a time
// (made where missing when `create`): a link at any level throws
// FolderLinkError naming it, another failure FileWriteError; a missing
// folder, when not `create`, is -1.
int KitWriter::OpenSetLevels(const std::vector<std::string>& levels, bool create) const {
  std::size_t reached = 0;
  const int fd = OpenFolderPath(out_, levels, create, &reached);
  if (fd >= 0) return fd;
  const int error = errno;
  const std::string at = Joined(folder_, std::span(levels).first(std::min(reached + 1, levels.size())));
  if (error == ELOOP) throw FolderLinkError(at);
  if (error == ENOENT && !create) return -1;
  throw FileWriteError(at, error);
}

// The modes the set's files get, and in `mode` the set folder's. An existing
// set is walked one level at a time: a link where one of its folders belongs,
// a file there, a folder where a file belongs or a read-only file refuses it.
std::vector<mode_t> KitWriter::CheckExisting(const std::string& name, const std::vector<std::string>& files,
                                             mode_t& mode) const {
  const std::string setPath = SetPath(name);
  bool exists = false;
  mode = CheckSetFolder(name, exists);
  std::vector<mode_t> modes;
  Descriptor folder;
  std::vector<std::string> open;  // the folder `folder` holds, below the output folder
  bool missing = !exists;
  for (const std::string& file : files) {
    std::vector<std::string> levels = {name};
    for (std::string& part : FolderParts(file)) levels.push_back(std::move(part));
    if (levels != open && exists) {
      folder.Reset();
      folder.Reset(OpenSetLevels(levels, false));
      open = levels;
      missing = folder.fd < 0;
    }
    if (missing) {
      modes.push_back(NewFileMode());
      continue;
    }
    const std::variant<mode_t, int> replaced = ReplacementMode(folder.fd, NameOf(file));
    if (const int* error = std::get_if<int>(&replaced)) throw FileWriteError(PathInFolder(setPath, file), *error);
    modes.push_back(std::get<mode_t>(replaced));
  }
  return modes;
}

// A private, locked hidden sibling of the set folder. Another writer's sweep
// that took the lock between its creation and ours has removed it, before
// it was opened or after; then another is made.
void KitWriter::MakeStagingFolder(StagedSet& set) const {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const std::string name = TemporaryName(set.name);
    if (mkdirat(out_, name.c_str(), kStagingMode) != 0) {
      if (errno == EEXIST) continue;
      throw FileWriteError(SetPath(set.name), errno);
    }
    const int fd = openat(out_, name.c_str(), kFolderFlags);
    if (fd < 0 && errno == ENOENT) continue;
    if (fd < 0) {
      const int error = errno;
      unlinkat(out_, name.c_str(), AT_REMOVEDIR);
      throw FileWriteError(SetPath(set.name), error);
    }
    Lock(fd);
    if (StillNamed(out_, name, fd)) {
      set.staging = name;
      set.lock = fd;
      return;
    }
    close(fd);
  }
  throw FileWriteError(SetPath(set.name), EEXIST);
}

void KitWriter::Stage(std::span<const KitFile> files) {
  if (files.empty()) return;
  StagedSet set;
  set.name = Parts(files.front().path).front();
  if (openError_ != 0) throw FileWriteError(SetPath(set.name), openError_);
  for (const KitFile& file : files) set.files.push_back(file.path.substr(set.name.size() + 1));
  if (staged_.size() >= mostSets_) Commit();
  const std::vector<mode_t> modes = CheckExisting(set.name, set.files, set.mode);
  MakeStagingFolder(set);
  staged_.push_back(std::move(set));
  const std::size_t index = staged_.size() - 1;
  try {
    WriteFiles(index, files, modes);
  } catch (...) {
    Drop(index);
    throw;
  }
}

// Writes the set's files into its staging folder, making their folders; the
// set folder's own files go in through its lock's descriptor. The folder in
// use is closed before the next is opened, and a walk short of descriptors
// flushes the held files to free theirs.
void KitWriter::WriteFiles(std::size_t index, std::span<const KitFile> files, const std::vector<mode_t>& modes) {
  Descriptor folder;
  std::vector<std::string> open;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = staged_[index].files[i];
    const std::vector<std::string> parts = FolderParts(file);
    if (!parts.empty() && (parts != open || folder.fd < 0)) {
      folder.Reset();
      folder.Reset(OpenFolderPath(staged_[index].lock, parts, true));
      if (folder.fd < 0 && errno == EMFILE && !held_.empty()) {
        FlushHeld();
        folder.Reset(OpenFolderPath(staged_[index].lock, parts, true));
      }
      if (folder.fd < 0) throw FileWriteError(Joined(SetPath(staged_[index].name), parts), errno);
      open = parts;
    }
    WriteFile(parts.empty() ? staged_[index].lock : folder.fd, index, file, files[i].bytes, modes[i]);
  }
}

// Writes one file under its own name in the staging folder; write-back
// starts at once, and the descriptor is held for the flush.
void KitWriter::WriteFile(int folder, std::size_t index, const std::string& file, const Bytes& bytes, mode_t mode) {
  const std::string path = PathInFolder(SetPath(staged_[index].name), file);
  if (held_.size() >= mostHeld_) FlushHeld();
  const std::string name = NameOf(file);
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(folder, name.c_str(), flags, kPrivateMode);
  if (fd < 0 && errno == EMFILE && !held_.empty()) {
    FlushHeld();
    fd = openat(folder, name.c_str(), flags, kPrivateMode);
  }
  if (fd < 0) throw FileWriteError(path, errno);
  const bool written = WriteAll(fd, bytes) && fchmod(fd, mode) == 0;
  int error = errno;
  // Only a head start: only an I/O error counts.
  if (written && sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) != 0 && errno == EIO) error = EIO;
  if (!written || error == EIO) {
    close(fd);
    throw FileWriteError(path, error);
  }
  held_.push_back({fd, index, path});
}

// Makes the held files durable together and closes them: a whole-palette
// run holds tens of thousands of files, and a disk flush each (a file system
// without a journal flushes the disk for every fsync()) would be most of its
// time. A file that failed drops its set and the sets after it; the sets
// before it are placed first.
void KitWriter::FlushHeld() {
  std::vector<int> descriptors;
  for (const HeldFile& file : held_) descriptors.push_back(file.fd);
  const std::vector<int> results = flushes_.FlushTogether(descriptors);
  std::vector<HeldFile> held = std::move(held_);
  held_.clear();
  for (const HeldFile& file : held) close(file.fd);
  const auto failed = std::find_if(results.begin(), results.end(), [](int error) { return error != 0; });
  if (failed == results.end()) return;
  const HeldFile& file = held[std::size_t(failed - results.begin())];
  const FileWriteError failure(file.path, *failed);
  std::size_t index = 0;
  try {
    for (; index < file.set; ++index) Place(staged_[index]);
  } catch (...) {
    Drop(index);
    throw;
  }
  Drop(index);
  throw failure;
}

void KitWriter::Commit() {
  FlushHeld();
  std::size_t index = 0;
  try {
    for (; index < staged_.size(); ++index) Place(staged_[index]);
  } catch (...) {
    Drop(index);
    throw;
  }
  Drop(staged_.size());
}

// Puts a staged set in place in one rename, or file by file where the file
// system cannot.
void KitWriter::Place(StagedSet& set) {
  if (fchmod(set.lock, set.mode) != 0) throw FileWriteError(SetPath(set.name), errno);
  if (renameat2(out_, set.staging.c_str(), out_, set.name.c_str(), RENAME_NOREPLACE) == 0) return Report(set);
  if (errno == EEXIST) return Exchange(set);
  if (LacksRenameFlags(errno)) return PlaceFileByFile(set);
  throw FileWriteError(SetPath(set.name), errno);
}

// Swaps the staged set with the old one, which is locked while it is
// emptied of this program's files and removed, so that no sweep takes it
// meanwhile.
void KitWriter::Exchange(StagedSet& set) {
  const std::string setPath = SetPath(set.name);
  Descriptor old;
  for (int attempt = 0; attempt < kCreateAttempts && old.fd < 0; ++attempt) {
    old.Reset(openat(out_, set.name.c_str(), kFolderFlags));
    if (old.fd < 0 && errno == ELOOP) throw FolderLinkError(setPath);
    if (old.fd < 0 && errno == ENOENT) return Place(set);  // gone meanwhile: a new set after all
    if (old.fd < 0) throw FileWriteError(setPath, errno);
    Lock(old.fd);
    if (!StillNamed(out_, set.name, old.fd)) old.Reset();
  }
  if (old.fd < 0) throw FileWriteError(setPath, EBUSY);
  if (renameat2(out_, set.staging.c_str(), out_, set.name.c_str(), RENAME_EXCHANGE) != 0) {
    if (LacksRenameFlags(errno)) return PlaceFileByFile(set);
    throw FileWriteError(setPath, errno);
  }
  const std::string oldSet = set.staging;
  Report(set);
  CarryOver(set, oldSet);
  RemoveTree(out_, oldSet);
}

// Moves what the old set folder held besides this program's files (and
// its leftovers) into the new one, at the same place.
void KitWriter::CarryOver(const StagedSet& set, const std::string& oldSet) const {
  const std::set<std::string> files(set.files.begin(), set.files.end());
  const std::set<std::string> folders = FoldersOf(set.files);
  auto ours = [&](const std::string& relative) {
    return files.count(relative) != 0 || folders.count(relative) != 0;
  };
  for (const std::string& folder : folders) {
    std::vector<std::string> parts = folder.empty() ? std::vector<std::string>() : Parts(folder);
    std::vector<std::string> oldParts = {oldSet}, newParts = {set.name};
    oldParts.insert(oldParts.end(), parts.begin(), parts.end());
    newParts.insert(newParts.end(), parts.begin(), parts.end());
    std::vector<std::string> foreign;
    {
      const int listing = OpenFolderForListing(out_, oldParts);
      DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
      if (!entries) {
        if (listing >= 0) close(listing);
        continue;
      }
      while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string relative = folder.empty() ? name : folder + "/" + name;
        const std::optional<std::string> target = TemporaryTarget(name);
        const std::string targetRelative = target ? (folder.empty() ? *target : folder + "/" + *target) : "";
        if (!ours(relative) && !(target && ours(targetRelative))) foreign.push_back(name);
      }
      closedir(entries);
    }
    if (foreign.empty()) continue;
    const Descriptor from(OpenFolderPath(out_, oldParts, false));
    const Descriptor to(OpenFolderPath(out_, newParts, false));
    if (from.fd < 0 || to.fd < 0) continue;
    for (const std::string& name : foreign) renameat2(from.fd, name.c_str(), to.fd, name.c_str(), RENAME_NOREPLACE);
  }
}

// The file system has no exchange: the set folder is made (or opened, one
// level at a time, never through a link) and each staged file renamed into
// place, reported as it goes.
void KitWriter::PlaceFileByFile(StagedSet& set) {
  const std::string setPath = SetPath(set.name);
  struct stat existing;
  const bool existed = fstatat(out_, set.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  std::size_t done = 0;
  try {
    Descriptor from, to;
    std::vector<std::string> open;
    for (; done < set.files.size(); ++done) {
      const std::string& file = set.files[done];
      std::vector<std::string> parts = FolderParts(file);
      if (parts != open || to.fd < 0) {
        std::vector<std::string> levels = {set.name};
        levels.insert(levels.end(), parts.begin(), parts.end());
        from.Reset();
        to.Reset();
        to.Reset(OpenSetLevels(levels, true));
        if (!parts.empty()) from.Reset(OpenFolderPath(set.lock, parts, false));
        if (!parts.empty() && from.fd < 0) throw FileWriteError(Joined(folder_, levels), errno);
        open = std::move(parts);
      }
      const std::string name = NameOf(file);
      if (renameat(open.empty() ? set.lock : from.fd, name.c_str(), to.fd, name.c_str()) != 0)
        throw FileWriteError(PathInFolder(setPath, file), errno);
      placed_(PathInFolder(setPath, file));
    }
  } catch (...) {
    // A set folder made for nothing is not left behind.
    if (done == 0 && !existed) {
      std::vector<std::string> levels = {set.name};
      for (std::string& part : FolderParts(set.files.front())) levels.push_back(std::move(part));
      RemoveEmptyFolders(out_, levels);
    }
    throw;
  }
  const std::string staging = set.staging;
  Placed(set);
  RemoveTree(out_, staging);  // its folders, empty now
}

// Reports every file of a set that is in place as a whole, once its lock is
// let go: a status line held up by a full pipe holds up no other writer.
void KitWriter::Report(StagedSet& set) {
  Placed(set);
  for (const std::string& file : set.files) placed_(PathInFolder(SetPath(set.name), file));
}

// A set in place: its staging folder's name and lock are let go, so that
// other writers of the same set go on.
void KitWriter::Placed(StagedSet& set) {
  set.staging.clear();
  if (set.lock >= 0) close(set.lock);
  set.lock = -1;
  ++placedSets_;
}

// Removes the staging folders of the sets from `from` on, and closes every
// descriptor held first, so that the removal has descriptors to walk with
// even when their lack is what failed.
void KitWriter::Drop(std::size_t from) {
  for (const HeldFile& file : held_) close(file.fd);
  held_.clear();
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    if (staged_[i].lock >= 0) close(staged_[i].lock);
    if (i >= from && !staged_[i].staging.empty()) RemoveTree(out_, staged_[i].staging);
  }
  staged_.clear();
}

void WriteKitFiles(std::span<const KitFile> files, const std::string& folder, const OutputDirectory::Placed& placed) {
  const bool inSetFolder = !files.empty() && files.front().path.find('/') != std::string::npos;
  if (!inSetFolder) {
    OutputDirectory directory(folder);
    for (const KitFile& file : files) directory.Stage(file.path, file.bytes);
    directory.Commit(placed);
    return;
  }
  FlushPool flushes(kFlushThreads);
  KitWriter writer(folder, placed, flushes);
  writer.Stage(files);
  writer.Commit();
}

}  // namespace tolvane
