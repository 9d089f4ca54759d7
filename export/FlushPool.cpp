#include "export/FlushPool.h"

#include <cerrno>

#include <unistd.h>

namespace tolvane {
namespace {

// A flushing thread only waits in fsync(): a small stack keeps the address
// space the default 8 MiB stacks would take for drawing, under a limit on it.
constexpr std::size_t kStackSize = 128 * 1024;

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
