#include "export/FlushPool.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace tolvane {
namespace {

// A flushing thread only waits in fsync(): a small stack keeps the address
// space the default 8 MiB stacks would take for drawing, under a limit on it.
constexpr std::size_t kStackSize = 128 * 1024;

// Local disk file systems, whose syncfs() writes everything back and
// flushes the disk.
bool SyncsToDisk(int fd) {
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

// Dirty and Writeback of /proc/meminfo: data the system has not written
// back yet. Unknown (no descriptor left to read it with, say) is taken as a
// lot. Read with plain calls: the file is small and a stream adds nothing.
std::size_t UnwrittenBytes() {
  constexpr std::size_t kUnknown = ~std::size_t(0);
  const int fd = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kUnknown;
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(got));
  close(fd);
  std::size_t total = 0;
  int found = 0;
  for (const char* name : {"\nDirty:", "\nWriteback:"}) {
    const std::size_t at = text.find(name);
    if (at == std::string::npos) continue;
    total += std::strtoull(text.c_str() + at + std::strlen(name), nullptr, 10) * 1024;
    ++found;
  }
  return found == 2 ? total : kUnknown;
}

}  // namespace

FlushPool::FlushPool(unsigned threads) : wanted_(threads) {}

FlushPool::~FlushPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (pthread_t thread : threads_) pthread_join(thread, nullptr);
}

// Fewer threads than wanted (a thread limit, no memory for a stack) only
// means fewer flushes at once.
void FlushPool::Start() {
  started_ = true;
  threads_.reserve(wanted_);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return;
  pthread_attr_setstacksize(&attributes, kStackSize);
  for (unsigned i = 0; i < wanted_; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, &attributes, &FlushPool::Run, this) != 0) break;
    threads_.push_back(thread);
  }
  pthread_attr_destroy(&attributes);
}

void* FlushPool::Run(void* pool) {
  static_cast<FlushPool*>(pool)->Work();
  return nullptr;
}

std::vector<int> FlushPool::FlushAll(std::span<const int> files) {
  std::vector<int> results(files.size(), 0);
  if (files.size() > 1 && !started_) Start();
  std::unique_lock lock(mutex_);
  files_ = files;
  results_ = &results;
  next_ = 0;
  pending_ = files.size();
  if (files.size() > 1) work_.notify_all();
  TakeFiles(lock);
  finished_.wait(lock, [&] { return pending_ == 0; });
  files_ = {};
  results_ = nullptr;
  return results;
}

std::vector<int> FlushPool::FlushTogether(std::span<const int> files, std::size_t mostUnwritten) {
  std::vector<int> results(files.size(), 0);
  // Each file's data first; one that cannot be written so (no regular
  // file) is flushed alone, for its own answer.
  int synced = -1;
  constexpr unsigned kWriteAndWait =
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (sync_file_range(files[i], 0, 0, kWriteAndWait) == 0) {
      if (synced < 0) synced = files[i];
      continue;
    }
    results[i] = fsync(files[i]) == 0 ? 0 : errno;
  }
  if (synced < 0) return results;
  if (!SyncsToDisk(synced) || UnwrittenBytes() > mostUnwritten) {
    std::vector<int> written;
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < files.size(); ++i)
      if (results[i] == 0) {
        written.push_back(files[i]);
        at.push_back(i);
      }
    const std::vector<int> flushed = FlushAll(written);
    for (std::size_t j = 0; j < at.size(); ++j) results[at[j]] = flushed[j];
    return results;
  }
  if (syncfs(synced) != 0) {
    const int error = errno;
    for (int& result : results)
      if (result == 0) result = error;
  }
  return results;
}

void FlushPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || next_ < files_.size(); });
    if (stopping_) return;
    TakeFiles(lock);
  }
}

// Flushes files of the flush in progress until none is left to take; called
// and returning with the lock held.
void FlushPool::TakeFiles(std::unique_lock<std::mutex>& lock) {
  while (next_ < files_.size()) {
    const std::size_t index = next_++;
    const int fd = files_[index];
    lock.unlock();
    const int error = fsync(fd) == 0 ? 0 : errno;
    lock.lock();
    (*results_)[index] = error;
    if (--pending_ == 0) finished_.notify_all();
  }
}

}  // namespace tolvane
