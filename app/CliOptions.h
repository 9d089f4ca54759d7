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
  bool findJson = false;  // --json: the matches as one JSON array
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

// The command's options as a shell completes them, read from the parser's
// own table: every long option, its short letter (none: 0), and what value
// it takes, with the choices where they are a fixed list.
enum class OptionValue { kNone, kText, kChoice, kFolder, kFile };
struct CliOptionEntry {
  std::string name;  // without the dashes
  char letter = 0;
  OptionValue value = OptionValue::kNone;
  std::vector<std::string> choices;  // for kChoice
};
std::vector<CliOptionEntry> CliOptionEntries();

}  // namespace tolvane
