#pragma once
#include <string>

namespace tolvane {

// `text` with control characters (C0, DEL, C1) written as \xHH, so that an
// argument, a path or a setting echoed back cannot drive the terminal.
std::string Printable(const std::string& text);

}  // namespace tolvane
