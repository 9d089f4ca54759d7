#pragma once
#include <string>

namespace tolvane {

// The language of the command's own messages: Japanese when the locale asks
// for it, English otherwise.
enum class MessageLanguage { kEnglish, kJapanese };

// LC_ALL, else LC_MESSAGES, else LANG, as the C library would pick them.
MessageLanguage LanguageFromEnvironment();

// The usage errors the command reports.
enum class UsageProblem {
  kUnknownOption,
  kMissingValue,
  kUnwantedValue,
  kBadFormat,
  kBadColor,
  kBadCodePoint,
  kNotPaletteCharacter,
  kBackwardsRange,
  kNoCodePoint,
  kBadSizes,
  kBadMargin,
  kEmptyFolder,
  kMultiIcoFormat,
  kEmptyQuery,
  kQueryNotUtf8,
  kBadLimit,
  kLimitWithoutFind,
  kFindWithCodePoints,
};

// The message for `problem` about `option` (as the user spelt it) and the
// `value` at fault, both shown with their control characters escaped.
std::string UsageMessage(UsageProblem problem, const std::string& option, const std::string& value,
                         MessageLanguage language);

// `text` with control characters (C0, DEL, C1) written as \xHH, so that an
// argument echoed back cannot drive the terminal.
std::string Printable(const std::string& text);

}  // namespace tolvane
