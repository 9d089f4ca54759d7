#pragma once
#include <optional>
#include <string>
#include <vector>

#include "imaging/Color.h"

namespace tolvane {

struct CliOptions {
  int fileTypeIndex = 2;  // png
  TColor glyphColor = 0x000000;
  TColor background = 0xFFFFFF;
  bool transparent = false;
  bool center = true;
  bool bold = false;
  std::optional<std::string> outputFolder;  // default: the Pictures folder's Tolvane
  std::vector<char16_t> characters;         // in the order given
  bool anyRange = false;                    // a FIRST-LAST argument was given
  bool help = false;
  bool version = false;
};

// Thrown for anything the command line gets wrong; the message is one line.
struct CliUsageError {
  std::string message;
};

CliOptions ParseCliOptions(const std::vector<std::string>& arguments);

extern const char* const kCliUsage;

}  // namespace tolvane
