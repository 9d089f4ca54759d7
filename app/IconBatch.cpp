#include "app/IconBatch.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <variant>

#include "export/FileNames.h"
#include "export/FlushPool.h"
#include "export/KitWriter.h"
#include "export/IcoWriter.h"
#include "export/IconExport.h"
#include "export/OutputDirectory.h"
#include "export/SvgWriter.h"
#include "export/TransparencyKey.h"

namespace tolvane {
namespace {

// Characters whose files are made durable together: one flush for a few
// hundred small files instead of one each.
constexpr std::size_t kGroupCharacters = 256;
// How far the drawing threads may run ahead of the writing.
constexpr std::size_t kRenderAhead = kGroupCharacters;
constexpr unsigned kMaxRenderThreads = 4;

// Draws characters on worker threads, each with its own fonts, and hands the
// files back in order.
class RenderPipeline {
 public:
  using Maker = std::function<IconFiles(char16_t)>;

  RenderPipeline(Maker make, std::span<const char16_t> characters)
      : make_(std::move(make)), characters_(characters), results_(characters.size()) {
    const unsigned threads =
        characters.size() < 2 ? 0 : std::clamp(std::thread::hardware_concurrency(), 1u, kMaxRenderThreads);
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
    if (workers_.empty()) return make_(characters_[taken_++]);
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
    for (;;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || next_ >= characters_.size() || next_ < taken_ + kRenderAhead; });
      if (stopping_ || next_ >= characters_.size()) return;
      const std::size_t index = next_++;
      lock.unlock();
      Result result;
      try {
        result = make_(characters_[index]);
      } catch (...) {
        result = std::current_exception();
      }
      lock.lock();
      results_[index] = std::move(result);
      lock.unlock();
      changed_.notify_all();
    }
  }

  Maker make_;
  std::span<const char16_t> characters_;
  std::vector<std::optional<Result>> results_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;   // the next character a worker takes
  std::size_t taken_ = 0;  // the next character the writer takes
  bool stopping_ = false;
};

}  // namespace

IconFiles MakeIconFiles(const IconRecipe& recipe, char16_t character) {
  PreviewOptions look = recipe.look;
  look.character = character;
  if (recipe.format == FileFormat::kSvg) return {{WholeFileName(character, FileFormat::kSvg), EncodeSvgIcon(look)}};
  std::vector<AlphaPlane> alpha;
  const std::vector<Bitmap24> images = ComposeIcons(look, recipe.sizes, &alpha);
  const std::string stem = FileStem(character);
  IconFiles files;
  if (recipe.multiIco) {
    std::vector<Bitmap32> keyed;
    for (std::size_t i = 0; i < images.size(); ++i) keyed.push_back(WithAlphaOrKey(images[i], alpha[i], kTransColor));
    files.emplace_back(WholeFileName(character, FileFormat::kIcon), EncodeMultiIco(keyed));
    return files;
  }
  const FileFormat format = recipe.format;
  for (std::size_t i = 0; i < images.size(); ++i)
    files.emplace_back(SizedName(stem, recipe.sizes[i], FileExtension(format)),
                       EncodeIcon(format, images[i], kTransColor, alpha[i]));
  return files;
}

std::size_t WriteIconBatch(const IconRecipe& recipe, std::span<const char16_t> characters,
                           const std::string& folder, const BatchHooks& hooks) {
  OutputDirectory directory(folder);
  RenderPipeline pipeline([&recipe](char16_t c) { return MakeIconFiles(recipe, c); }, characters);
  std::size_t written = 0, staged = 0;
  auto commit = [&] {
    directory.Commit(hooks.placed);
    written += staged;
    staged = 0;
    if (hooks.progress) hooks.progress(written);
  };
  for (std::size_t i = 0; i < characters.size(); ++i) {
    try {
      for (const auto& [name, bytes] : pipeline.Next()) directory.Stage(name, bytes);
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

std::size_t WriteKitBatch(IconKit kit, const PreviewOptions& look, std::optional<RenderMode> render,
                          std::span<const char16_t> characters, const std::string& folder, const BatchHooks& hooks) {
  auto make = [&](char16_t character) {
    PreviewOptions one = look;
    one.character = character;
    IconFiles files;
    for (KitFile& file : MakeIconKit(kit, one, render)) files.emplace_back(std::move(file.path), std::move(file.bytes));
    return files;
  };
  RenderPipeline pipeline(make, characters);
  FlushPool flushes(kFlushThreads);
  KitWriter writer(folder, hooks.placed, flushes);
  std::size_t reported = 0;
  // Sets are put in place a group at a time, and the files of a group
  // flushed side by side; progress follows the sets in place.
  auto progress = [&] {
    if (hooks.progress && writer.placedSets() != reported) hooks.progress(reported = writer.placedSets());
  };
  for (std::size_t i = 0; i < characters.size(); ++i) {
    try {
      std::vector<KitFile> files;
      for (auto& [path, bytes] : pipeline.Next()) files.push_back({std::move(path), std::move(bytes)});
      writer.Stage(files);
    } catch (...) {
      // The sets staged before the failure are written and stay.
      writer.Commit();
      progress();
      throw;
    }
    progress();
    const bool stop = hooks.stopRequested && hooks.stopRequested();
    if (stop || i + 1 == characters.size()) writer.Commit();
    progress();
    if (stop) break;
  }
  return writer.placedSets();
}

}  // namespace tolvane
