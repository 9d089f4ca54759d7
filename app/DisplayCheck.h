#pragma once
#include <string>

namespace tolvane {

// Held while the QApplication is being made. Qt ends a failed start of its
// window system (no display named, none answering, a Wayland socket
// missing) with a fatal error, some warnings before it, and an abort;
// under the guard that becomes `line` alone on standard error and exit
// status 1. Qt's other messages from that time are passed on once the start
// has succeeded, when the guard goes.
class PlatformStartGuard {
 public:
  explicit PlatformStartGuard(std::string line);
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

}  // namespace tolvane
