#pragma once
#include <stdexcept>
#include <string>

#include "export/ByteBuffer.h"

namespace tolvane {

// A file that could not be written; the message names the file's full path and
// the system's reason, in Japanese, ready to show to the user.
class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces the file at `path` with `bytes` so that a failure at any point leaves
// either the old file whole or the new one complete, never a cut-short file:
// the bytes go to a temporary file in the same folder, are flushed to disk and
// renamed over the target. A symbolic link at `path` is replaced, not followed.
// Throws FileWriteError.
void WriteFileAtomically(const std::string& path, const Bytes& bytes);

}  // namespace tolvane
