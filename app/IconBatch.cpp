#include "app/IconBatch.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <variant>

#include <sys/resource.h>

#include "export/IconFiles.h"
#include "export/FileNames.h"
#include "export/FlushPool.h"
#include "export/KitWriter.h"
#include "export/OutputDirectory.h"
#include "imaging/FontLibrary.h"

namespace tolvane {
namespace {

// Characters whose files are made durable together: one flush for a few
// hundred small files instead of one each.
constexpr std::size_t kGroupCharacters = 256;
// How far the drawing threads may run ahead of the writing.
constexpr std::size_t kRenderAhead = kGroupCharacters;
constexpr unsigned kMaxRenderThreads = 4;
// What a drawing thread takes of the address space beyond the process's
// own: its stack and its malloc arena's reservation, about.
constexpr rlim_t kThreadAddressSpace = rlim_t(72) << 20;

// The drawing threads to start: one a core, up to kMaxRenderThreads, but
// under a limit on the address space (ulimit -v) no more than half of it
// holds. Where memory runs out, it should run out in our own allocations,
// which report it, not in fontconfig's, which do not check them (a crash
// in FcFontMatch, seen with four threads under 120 MiB).
unsigned RenderThreads() {
  const unsigned wanted = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxRenderThreads);
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  return unsigned(std::clamp<rlim_t>(limit.rlim_cur / 2 / kThreadAddressSpace, 1, wanted));
}

using IconFiles = std::vector<KitFile>;

// Draws characters on worker threads, each with a font library of its own
// over the shared source, and hands the files back in order.
class RenderPipeline {
 public:
  using Maker = std::function<IconFiles(FontLibrary&, char32_t)>;

  RenderPipeline(const FontSource& fonts, Maker make, std::span<const char32_t> characters)
      : fonts_(fonts), make_(std::move(make)), characters_(characters), results_(characters.size()) {
    const unsigned threads = characters.size() < 2 ? 0 : RenderThreads();
    // Fewer threads than asked for still do the job; none, and the writer
    // draws each character itself.
    try {
      for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
    }
  }

  ~RenderPipeline() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  // The next character's files; rethrows what drawing it threw.
  IconFiles Next() {
    if (workers_.empty()) {
      if (!ownFonts_) ownFonts_ = std::make_unique<FontLibrary>(fonts_);
      return make_(*ownFonts_, characters_[taken_++]);
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return results_[taken_].has_value(); });
    Result result = std::move(*results_[taken_]);
    results_[taken_].reset();
    ++taken_;
    lock.unlock();
    changed_.notify_all();
    if (auto* error = std::get_if<std::exception_ptr>(&result)) std::rethrow_exception(*error);
    return std::move(std::get<IconFiles>(result));
  }

 private:
  using Result = std::variant<IconFiles, std::exception_ptr>;

  void Work() {
    std::unique_ptr<FontLibrary> library;
    for (;;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || next_ >= characters_.size() || next_ < taken_ + kRenderAhead; });
      if (stopping_ || next_ >= characters_.size()) return;
      const std::size_t index = next_++;
      lock.unlock();
      Result result;
      try {
        // Made on first use, so that a library that cannot be made is the
        // error of the character that needed it.
        if (!library) library = std::make_unique<FontLibrary>(fonts_);
        result = make_(*library, characters_[index]);
      } catch (...) {
        result = std::current_exception();
      }
      lock.lock();
      results_[index] = std::move(result);
      lock.unlock();
      changed_.notify_all();
    }
  }

  const FontSource& fonts_;
  std::unique_ptr<FontLibrary> ownFonts_;  // the writer's, where no worker draws
  Maker make_;
  std::span<const char32_t> characters_;
  std::vector<std::optional<Result>> results_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;   // the next character a worker takes
  std::size_t taken_ = 0;  // the next character the writer takes
  bool stopping_ = false;
};

}  // namespace

std::size_t WriteIconBatch(const FontSource& fonts, const IconPlan& plan, std::span<const char32_t> characters,
                           const std::string& folder, const BatchHooks& hooks) {
  OutputDirectory directory(folder);
  RenderPipeline pipeline(
      fonts, [&plan](FontLibrary& library, char32_t c) { return MakeIconFiles(library, plan, c); }, characters);
  std::size_t written = 0, staged = 0;
  auto commit = [&] {
    directory.Commit(hooks.placed);
    written += staged;
    staged = 0;
    if (hooks.progress) hooks.progress(written);
  };
  for (std::size_t i = 0; i < characters.size(); ++i) {
    try {
      for (const KitFile& file : pipeline.Next()) directory.Stage(file.path, file.bytes);
    } catch (...) {
      // What was staged before the failure is written and stays.
      commit();
      throw;
    }
    ++staged;
    const bool stop = hooks.stopRequested && hooks.stopRequested();
    if (staged == kGroupCharacters || stop || i + 1 == characters.size()) commit();
    if (stop) break;
  }
  return written;
}

std::size_t WriteKitBatch(const FontSource& fonts, const IconPlan& plan, std::span<const char32_t> characters,
                          const std::string& folder, const BatchHooks& hooks) {
  RenderPipeline pipeline(
      fonts, [&plan](FontLibrary& library, char32_t c) { return MakeIconKit(library, plan, c); }, characters);
  FlushPool flushes(kFlushThreads);
  KitWriter writer(folder, hooks.placed, flushes);
  // Sets are put in place a group at a time, and the files of a group
  // flushed side by side; progress follows the sets made, each staged
  // whole, so that a long run of large sets moves set by set.
  for (std::size_t i = 0; i < characters.size(); ++i) {
    try {
      writer.Stage(pipeline.Next());
    } catch (...) {
      // The sets staged before the failure are written and stay.
      writer.Commit();
      throw;
    }
    const bool stop = hooks.stopRequested && hooks.stopRequested();
    if (stop || i + 1 == characters.size()) writer.Commit();
    if (hooks.progress) hooks.progress(i + 1);
    if (stop) break;
  }
  return writer.placedSets();
}

}  // namespace tolvane
