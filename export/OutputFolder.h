#pragma once
#include <optional>
#include <string>

#include "imaging/Failure.h"

namespace tolvane {

// A folder the program cannot determine or create: the folder, and the
// system's reason where it gave one.
class OutputFolderError : public Failure {
 public:
  using Failure::Failure;
};

// An output folder as bytes, and the existing folder below which the missing
// part of it may be created.
struct OutputFolder {
  std::string path;    // absolute, no trailing separator
  std::string anchor;  // `path` itself or one of its ancestors
};

// The environment the default folder is worked out from; empty when unset.
struct FolderEnvironment {
  std::optional<std::string> home;        // $HOME
  std::optional<std::string> configHome;  // $XDG_CONFIG_HOME
  std::string accountHome;                // the account's home folder, for an unset $HOME
  std::string currentFolder;              // for relative folders given by the user

  static FolderEnvironment FromProcess();
};

// The user's Pictures folder followed by "/Tolvane": the XDG Pictures folder
// from user-dirs.dirs when that entry is absolute (after "$HOME" expansion),
// else the home folder's "Pictures". Missing folders may be created below the
// home folder, never the home folder itself; a Pictures folder outside it
// must exist. Throws OutputFolderError when there is no home folder.
OutputFolder DefaultOutputFolder(const FolderEnvironment& environment);

// A folder the user named: relative names are taken from the current folder,
// and any missing part of it may be created. Throws OutputFolderError for a
// relative name when the current folder is gone.
OutputFolder ChosenOutputFolder(const std::string& path, const FolderEnvironment& environment);

// Creates the missing folders of `folder` below its anchor. Throws
// OutputFolderError naming the folder that could not be created and why.
void CreateOutputFolder(const OutputFolder& folder);

}  // namespace tolvane
