#pragma once
#include <cstddef>
#include <string>
#include <variant>

#include <sys/types.h>

#include "export/ByteBuffer.h"

namespace tolvane {

// What writing a file beside its target takes, for single files and sets
// alike.

// The permission bits a file written at `name` in `folder` gets: a replaced
// file keeps its own, a new one has 0666 less the umask. A folder in the way
// (EISDIR) or a read-only file (EACCES) is a failure, given as its errno.
std::variant<mode_t, int> ReplacementMode(int folder, const std::string& name);

// Whether `folder` is append-only (chattr +a): it takes new names but lets
// none go, so nothing in it could be replaced. A file system that cannot tell
// has no such folders.
bool IsAppendOnly(const std::string& folder);

// 0666 less the umask, as a new file gets.
mode_t NewFileMode();

// 0777 less the umask, as a new folder gets.
mode_t NewFolderMode();

// Writes all of `bytes`, going on after interruptions; false with errno.
bool WriteAll(int fd, const Bytes& bytes);

// How many staged files a writer may hold open at once: an eighth of the
// descriptor limit, so that fonts and the rest of the process keep their
// share, at least one and at most 256.
std::size_t DescriptorBudget();

}  // namespace tolvane
