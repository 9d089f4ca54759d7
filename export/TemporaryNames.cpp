/*
 * Builds and recognises the hidden names that output has while it is being written, and clears
 * away those left behind by writers that have ended. The last character of a name is computed from
 * the target's name and the random part, and reading a name back computes it again. Opening an
 * output folder also sweeps it: the entries are listed, those that pass the name check are kept,
 * and the ones whose lock can be taken are removed. A writer therefore has to hold its lock for as
 * long as its entry must survive.
 */
#include "export/TemporaryNames.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/FileNames.h"
#include "export/FolderWalk.h"
#include "export/StagedWrites.h"

namespace tolvane {
namespace {

constexpr std::string_view kTemporaryTag = ".tolvane-";
constexpr std::size_t kRandomLength = 6;
constexpr const char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kAlphabetSize = sizeof kRandomAlphabet - 1;

// The last character of a suffix, from the target's name and the rest of the
// suffix (FNV-1a).
char CheckCharacter(std::string_view name, std::string_view random) {
  std::uint32_t hash = 2166136261u;
  auto mix = [&](unsigned char c) { hash = (hash ^ c) * 16777619u; };
  for (unsigned char c : name) mix(c);
  mix('.');
  for (unsigned char c : random) mix(c);
  return kRandomAlphabet[hash % kAlphabetSize];
}

// Five random characters and a check character for `name`.
std::string RandomSuffix(const std::string& name) {
  unsigned char bytes[kRandomLength - 1];
  if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
    // The clock's five lowest bytes stand in when the system does not give enough random ones, so
    // a name is made in either case.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(now >> (8 * i));
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kRandomAlphabet[b % kAlphabetSize];
  return suffix + CheckCharacter(name, suffix);
}

bool IsAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::string TemporaryName(const std::string& name) {
  return "." + name + std::string(kTemporaryTag) + RandomSuffix(name);
}

std::optional<std::string> TemporaryTarget(const std::string& entry) {
  const std::size_t tail = kTemporaryTag.size() + kRandomLength;
  // The shortest match has 17 characters: the dot, a name of one, the tag's 9 and the suffix's 6.
  // With "a.png" as the name the entry has 21, so the tag starts at 6 and the name is the 5
  // characters from 1.
  if (entry.size() < 2 + tail || entry.front() != '.') return std::nullopt;
  const std::size_t tagAt = entry.size() - tail;
  if (entry.compare(tagAt, kTemporaryTag.size(), kTemporaryTag) != 0) return std::nullopt;
  const std::string_view suffix = std::string_view(entry).substr(tagAt + kTemporaryTag.size());
  for (char c : suffix)
    if (!IsAlphanumeric(c)) return std::nullopt;
  std::string name = entry.substr(1, tagAt - 1);
  if (suffix.back() != CheckCharacter(name, suffix.substr(0, kRandomLength - 1))) return std::nullopt;
  return name;
}

void Lock(int fd) {
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

void RemoveIfAbandoned(int folder, const std::string& entry) {
  struct stat named;
  // The type is checked before opening, so that a device or a pipe found here is not opened at
  // all.
  if (fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) return;
  const int fd = openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened;
  // The name is looked up again under the lock, because the entry may have been renamed or
  // replaced since it was opened. `opened` is filled only once the lock is taken, so it may be
  // read only when `abandoned` holds.
  const bool abandoned = flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 &&
                         fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, opened);
  // The lock is held while the folder is emptied, so that no writer takes
  // the name back meanwhile.
  if (abandoned && S_ISDIR(opened.st_mode))
    RemoveTree(folder, entry);
  else if (abandoned)
    unlinkat(folder, entry.c_str(), 0);
  close(fd);
}

void SweepAbandoned(int folder, const std::string& path) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  {
    std::lock_guard lock(mutex);
    // The path is marked before the sweep runs, so a failed sweep is not tried again and a second
    // thread does not wait for the first. Two spellings of one folder count as two.
    if (!swept.insert(path).second) return;
  }
  // A path-only handle cannot be listed, so the folder is opened anew for reading. Once fdopendir
  // succeeds, closedir closes this descriptor too.
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
  if (!entries) {
    if (listing >= 0) close(listing);
    return;
  }
  std::vector<std::string> ours;
  while (const dirent* entry = readdir(entries)) {
    const std::optional<std::string> target = TemporaryTarget(entry->d_name);
    if (target && IsOutputName(*target)) ours.push_back(entry->d_name);
  }
  // Listed first and removed after, so that the listing's descriptor is not
  // held while a folder is emptied.
  closedir(entries);
  for (const std::string& entry : ours) RemoveIfAbandoned(folder, entry);
}

int OpenOutputFolder(const std::string& path, int& error) {
  const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return fd;
  }
  // The descriptor is still returned open in this case, so a caller must look at `error` as well
  // as the result. On success `error` is left as it was.
  if (IsAppendOnly(path)) error = EPERM;
  SweepAbandoned(fd, path);
  return fd;
}

}  // namespace tolvane
