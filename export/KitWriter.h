#pragma once
#include <span>
#include <string>
#include <vector>

#include <sys/types.h>

#include "export/FlushPool.h"
#include "export/IconKit.h"
#include "export/OutputDirectory.h"

namespace tolvane {

// A symbolic link where a folder of a set belongs: the set is refused, and
// nothing is written through the link.
class FolderLinkError : public Failure {
 public:
  explicit FolderLinkError(std::string path) : Failure(FailureKind::kFolderLink, std::move(path)) {}
};

// Writes icon sets into an output folder, each replaced whole.
//
// A set is staged in a hidden sibling of its folder (".2603-web.tolvane-
// XXXXXX", private and locked while it lives), every file written and made
// durable there; then the staging folder takes the set folder's place in one
// rename: RENAME_NOREPLACE for a new set, RENAME_EXCHANGE over an old one,
// which is then removed. A reader sees the old set or the new one, never a
// mix. Entries of the old set folder that this program did not write are
// moved into the new one. Where the file system has no such renames, the
// staged files are renamed into place one by one instead, each reported.
//
// Every folder of an existing set is opened one level at a time, never
// through a symbolic link: a link where a folder of the set belongs refuses
// the set (FolderLinkError), as do a file in the way, a folder where a file
// belongs and a read-only file (FileWriteError), before anything of the set
// is written.
//
// Sets are committed in groups, their files flushed side by side. The files
// and staging folders held open stay within DescriptorBudget(): when it is
// spent, the files staged so far are flushed and closed, and a full group is
// committed before the next set is staged. `placed` is called with each
// file's full path once it is in place, whatever happens after.
class KitWriter {
 public:
  KitWriter(std::string folder, OutputDirectory::Placed placed, FlushPool& flushes);
  ~KitWriter();
  KitWriter(const KitWriter&) = delete;
  KitWriter& operator=(const KitWriter&) = delete;

  // Stages one set: `files`, whose paths all begin with the set's folder.
  // Throws FileWriteError or FolderLinkError with nothing of this set
  // written; the sets staged before stay staged.
  void Stage(std::span<const KitFile> files);

  // Puts every staged set in place, in staging order. On a failure the sets
  // before it stay in place, the rest are dropped, and it is thrown.
  void Commit();

  // How many sets are in place so far.
  std::size_t placedSets() const { return placedSets_; }

 private:
  struct StagedSet {
    std::string name;                // the set folder, "2603-web"
    std::string staging;             // its hidden sibling while staged
    int lock = -1;                   // the staging folder, locked
    mode_t mode = 0;                 // the set folder's permission bits
    std::vector<std::string> files;  // below the set folder, in writing order
  };
  struct HeldFile {
    int fd;
    std::size_t set;
    std::string path;  // where it is going, for the failure
  };

  std::string SetPath(const std::string& name) const;
  int OpenSetLevels(const std::vector<std::string>& levels, bool create) const;
  mode_t CheckSetFolder(const std::string& name, bool& exists) const;
  std::vector<mode_t> CheckExisting(const std::string& name, const std::vector<std::string>& files, mode_t& mode) const;
  void MakeStagingFolder(StagedSet& set) const;
  void WriteFiles(std::size_t index, std::span<const KitFile> files, const std::vector<mode_t>& modes);
  void WriteFile(int folder, std::size_t index, const std::string& name, const Bytes& bytes, mode_t mode);
  void FlushHeld();
  void Place(StagedSet& set);
  void Exchange(StagedSet& set);
  void PlaceFileByFile(StagedSet& set);
  void CarryOver(const StagedSet& set, const std::string& oldSet) const;
  void Report(StagedSet& set);
  void Placed(StagedSet& set);
  void Drop(std::size_t from);

  std::string folder_;
  OutputDirectory::Placed placed_;
  FlushPool& flushes_;
  int out_ = -1;
  int openError_ = 0;
  std::size_t mostSets_ = 1;
  std::size_t mostHeld_ = 1;
  std::vector<StagedSet> staged_;
  std::vector<HeldFile> held_;
  std::size_t placedSets_ = 0;
};

// Writes one set (or files of the output folder itself, through
// OutputDirectory) with its own flushes.
void WriteKitFiles(std::span<const KitFile> files, const std::string& folder, const OutputDirectory::Placed& placed);

}  // namespace tolvane
