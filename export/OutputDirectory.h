#pragma once
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "export/ByteBuffer.h"
#include "export/FlushPool.h"
#include "imaging/Failure.h"

namespace tolvane {

// A file that could not be written: its full path and the system's reason.
class FileWriteError : public Failure {
 public:
  FileWriteError(std::string path, int error) : Failure(FailureKind::kWriteFile, std::move(path), error) {}
};

// `name` in `folder`, a folder path without a trailing separator.
std::string PathInFolder(const std::string& folder, const std::string& name);

// A folder icon files are written into. Files are staged first, each as an
// unnamed file in the folder (O_TMPFILE), then committed together: made
// durable, then given a hidden name (".NAME.tolvane-XXXXXX", the last X
// checking the rest) only for the instant before they are renamed over their
// targets, in the order they were staged; a process killed at any moment leaves at most that one name. Where
// the file system has no unnamed files, each is a hidden file from the start.
// Either way the writer holds a lock on the file while it lives, and the
// sweep of a folder removes only names of exactly that form whose lock it can
// take: the leftovers of dead writers, at any age, never the files of a
// stopped one nor anybody else's.
//
// A staged file holds its descriptor until it is placed, so that the unnamed
// file survives and its lock lasts. To keep the descriptors bounded whatever
// the group's size, once a few are held (fewer under a low descriptor limit)
// the oldest are committed there and then; Commit() reports them with the
// rest. A failure at any point leaves every target either as it was or
// wholly replaced, never cut short; a symbolic link at a target is replaced,
// not followed, and a read-only file is refused.
class OutputDirectory {
 public:
  using Placed = std::function<void(const std::string& path)>;

  // Opens the folder; a folder that cannot be opened, or an append-only one
  // (EPERM: nothing in it could be replaced), makes the first Stage() fail,
  // naming that file.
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

  // Makes every staged file durable (several flushed at once), then renames
  // each over its target in staging order, calling `placed` with the
  // target's full path after each (first for the files already placed to
  // free descriptors).
  // On a failure the files before it stay in place, the rest are dropped, and
  // FileWriteError is thrown.
  void Commit(const Placed& placed);

  // Removes every staged temporary file not yet placed.
  void Discard();

 private:
  struct StagedFile {
    std::string name;
    std::string temporary;  // empty while the file has no name
    int fd = -1;            // held, with its lock, until the file is placed
  };

  [[noreturn]] void Fail(const std::string& name, int error) const;
  int CreateUnnamed();
  int CreateNamed(const std::string& name, std::string& temporary) const;
  int NameUnnamed(StagedFile& file) const;
  int Place(const Placed& placed, std::string& failed);
  void PlaceHeld();
  void Drop(std::size_t from);

  std::string path_;
  int fd_ = -1;
  int openError_ = 0;  // the reason every Stage() fails, when not 0
  bool unnamedFiles_ = true;  // until the file system says it has none
  std::size_t heldLimit_ = 1;
  std::vector<StagedFile> staged_;
  std::vector<std::string> placedEarly_;  // placed, to be reported by Commit()
  FlushPool flushes_;
};

}  // namespace tolvane
