#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <sys/types.h>

#include "export/ByteBuffer.h"
#include "imaging/Failure.h"

namespace tolvane {

// A file that could not be written: its full path and the system's reason.
class FileWriteError : public Failure {
 public:
  FileWriteError(std::string path, int error) : Failure(FailureKind::kWriteFile, std::move(path), error) {}
};

// `name` in `folder`, a folder path without a trailing separator.
std::string PathInFolder(const std::string& folder, const std::string& name);

// A folder icon files are written into. Files are staged first, each as a
// hidden temporary file beside its target (".NAME.tolvane-XXXXXX"), then
// committed together: made durable, then renamed over their targets in the
// order they were staged. A failure at any point leaves every target either
// as it was or wholly replaced, never cut short; a symbolic link at a target
// is replaced, not followed, and a read-only file is refused. Temporary files
// of ours that a killed process left behind are removed once they are a few
// minutes old.
class OutputDirectory {
 public:
  // Opens the folder; a folder that cannot be opened makes the first stage()
  // fail, naming that file.
  explicit OutputDirectory(std::string path);
  ~OutputDirectory();
  OutputDirectory(const OutputDirectory&) = delete;
  OutputDirectory& operator=(const OutputDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const;

  // Writes `bytes` into a new temporary file for `name`. A read-only file or a
  // folder at `name` is a failure, as is any error writing. Throws
  // FileWriteError; the files staged before stay staged.
  void Stage(const std::string& name, const Bytes& bytes);

  // Makes every staged file durable, then renames each over its target in
  // staging order, calling `placed` with the target's full path after each.
  // On a failure the files before it stay in place, the rest are dropped, and
  // FileWriteError is thrown.
  void Commit(const std::function<void(const std::string& path)>& placed);

  // Removes every staged temporary file.
  void Discard();

 private:
  struct StagedFile {
    std::string name;
    std::string temporary;
  };

  [[noreturn]] void Fail(const std::string& name, int error) const;
  int CreateTemporary(const std::string& name, std::string& temporary) const;
  std::variant<mode_t, int> ModeFor(const std::string& name) const;
  int Flush(const StagedFile& file) const;
  void Drop(std::size_t from);
  void RemoveStaleTemporaries() const;

  std::string path_;
  int fd_ = -1;
  int openError_ = 0;
  std::vector<StagedFile> staged_;
};

}  // namespace tolvane
