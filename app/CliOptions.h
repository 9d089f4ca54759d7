#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/CliMessages.h"
#include "export/FileFormat.h"
#include "export/IconKit.h"
#include "imaging/Color.h"
#include "imaging/RenderMode.h"

namespace tolvane {

struct CliOptions {
  FileFormat format = FileFormat::kPng;
  TColor glyphColor = 0x000000;
  TColor background = 0xFFFFFF;
  bool transparent = false;
  bool center = true;
  bool bold = false;
  std::optional<std::string> outputFolder;  // default: the Pictures folder's Tolvane
  std::vector<int> sizes = {48, 32, 16};
  bool multiIco = false;
  int marginPercent = 0;
  RenderMode render = kDefaultRenderMode;
  bool renderChosen = false;         // --render was given
  BackgroundShape shape = BackgroundShape::kSquare;
  std::optional<IconKit> kit;        // --kit: a set of files per character instead
  bool quiet = false;
  std::vector<char16_t> characters;  // in the order first given, each once
  bool anyRange = false;             // a FIRST-LAST argument was given
  std::optional<std::string> findQuery;  // --find: list matching symbols instead of writing
  std::size_t findLimit = 20;
  bool help = false;
  bool version = false;
};

// Anything the command line gets wrong; the message is one line, in the
// language asked for.
struct CliUsageError {
  std::string message;
};

// `arguments` without the program name. Throws CliUsageError.
CliOptions ParseCliOptions(const std::vector<std::string>& arguments,
                           MessageLanguage language = MessageLanguage::kEnglish);

extern const char* const kCliUsage;

}  // namespace tolvane
