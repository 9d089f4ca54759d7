#pragma once
#include <optional>
#include <string>

namespace tolvane {

// The hidden names our files and set folders have while they are written:
// ".NAME.tolvane-XXXXXX", five random characters and a character checking
// NAME and them, so that a name somebody chose by hand (".23F0_48.png.
// tolvane-keepme") fails the check 61 times in 62.
std::string TemporaryName(const std::string& name);

// The NAME of a hidden name of that form whose check holds; none otherwise.
std::optional<std::string> TemporaryTarget(const std::string& entry);

// Locks the file or folder behind `fd` for as long as the descriptor is
// open: a sweep takes only what it can lock. A file system without locks
// cannot let a sweep lock it either, so it is not a failure.
void Lock(int fd);

// Whether `entry`, a hidden name in `folder` whose target this program
// writes there, is a leftover of a writer that has ended: then it is
// removed (a folder with everything in it, never through a link). Only the
// very file or folder locked is removed, not one that took its name since.
void RemoveIfAbandoned(int folder, const std::string& entry);

// Removes, once a process for each folder, every hidden name in `folder`
// (a descriptor, `path` its path) that stands for one of this program's
// names (IsOutputName) and that no live writer holds.
void SweepAbandoned(int folder, const std::string& path);

// Opens the output folder `path` for writing into (a path handle: writing
// needs no right to list it) and sweeps its leftovers. A folder that cannot
// be opened, or an append-only one (EPERM: nothing in it could be replaced
// or removed), gives its reason in `error`, which every write then reports.
int OpenOutputFolder(const std::string& path, int& error);

}  // namespace tolvane
