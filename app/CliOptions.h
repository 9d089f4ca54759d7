#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/CliMessages.h"
#include "export/IconRequest.h"

namespace tolvane {

struct CliOptions {
  IconRequest request;  // the icons' choices as the options give them
  IconPlan plan;        // the request made whole; not for --find, --help and --version
  std::optional<std::string> outputFolder;  // default: the Pictures folder's Tolvane
  bool quiet = false;
  std::vector<char32_t> characters;  // in the order first given, each once
  bool anyRange = false;             // a FIRST-LAST argument was given
  std::optional<std::string> appName;  // --name: the sets' app name instead of each character's
  std::vector<std::string> glyphNames;  // --glyph: glyphs of the chosen font, drawn after `characters`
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
