#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

#include <pthread.h>

namespace tolvane {

// Threads a writer's pool flushes with, beside the one committing.
inline constexpr unsigned kFlushThreads = 7;

// Flushes files to disk from a few threads at once. A file system with a
// journal joins flushes that arrive together into one commit, so a group of
// files flushed side by side costs a few disk flushes instead of one each;
// every file is still flushed by its own fsync(), and each reports its own
// write-back error. FlushAll() flushes only the given files, never other
// programs' data; FlushTogether() may, where that costs next to nothing.
class FlushPool {
 public:
  // Threads start with the first flush of more than one file; where none can
  // be started the caller flushes alone.
  explicit FlushPool(unsigned threads);
  ~FlushPool();
  FlushPool(const FlushPool&) = delete;
  FlushPool& operator=(const FlushPool&) = delete;

  // fsync()s every descriptor, the caller's thread taking its share; returns,
  // in the same order, 0 or the reason each failed.
  std::vector<int> FlushAll(std::span<const int> files);

  // Makes every file durable with one disk flush where the file system
  // allows: on a local disk file system (ext2/3/4, XFS, Btrfs, F2FS) while
  // the whole system holds at most `mostUnwritten` bytes not yet written
  // back, each file's data is written and waited for (its own write-back
  // error each), then one syncfs() writes the metadata and flushes the disk
  // once for all. A file system without a journal flushes the disk for
  // every fsync(), however many arrive together: a few hundred files cost
  // a few hundred flushes there, this one. Elsewhere (a network or FUSE file
  // system, whose syncfs() may not reach the server's disk) or with more
  // unwritten data, which syncfs() would wait for, as FlushAll(). Answers
  // as FlushAll(); a failed syncfs() fails every file.
  std::vector<int> FlushTogether(std::span<const int> files, std::size_t mostUnwritten = kMostUnwrittenElsewhere);

  // The system's unwritten data up to which FlushTogether() syncs the whole
  // file system. The kernel leaves data unwritten for up to 30 seconds, so
  // tens of megabytes are usual (deleting an old whole-palette run leaves
  // some 70): syncfs() writes them once, in about the time the few hundred
  // flushes it saves take on a hard disk, and the next group finds little.
  // Beyond this, a large copy or download is likely going on, whose data
  // each group would wait for; then the files are flushed one by one.
  static constexpr std::size_t kMostUnwrittenElsewhere = std::size_t(256) << 20;

 private:
  void Start();
  static void* Run(void* pool);
  void Work();
  void TakeFiles(std::unique_lock<std::mutex>& lock);

  const unsigned wanted_;
  bool started_ = false;
  std::vector<pthread_t> threads_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  // The flush in progress: files from next_ on are not yet taken; pending_
  // are taken or not but not yet flushed.
  std::span<const int> files_;
  std::vector<int>* results_ = nullptr;
  std::size_t next_ = 0;
  std::size_t pending_ = 0;
  bool stopping_ = false;
};

}  // namespace tolvane
