#pragma once
#include <string>
#include <string_view>

#include "export/PrintableText.h"
#include "imaging/Failure.h"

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
  kNotACharacter,
  kBackwardsRange,
  kNoCodePoint,
  kBadSizes,
  kBadMargin,
  kBadRender,
  kBadColorChoice,
  kEmptyFolder,
  kMultiIcoFormat,
  kEmptyQuery,
  kQueryNotUtf8,
  kBadLimit,
  kLimitWithoutFind,
  kFindWithCodePoints,
  kBadKit,
  kKitWithOption,
  kBadShape,
  kShapeTransparent,
  kShapeBitmap,
  kFaceWithoutFile,
  kBadFace,
  kEmptyFont,
  kGlyphWithoutFont,
  kBadAxis,
  kAxisWithoutFont,
  kStdinTerminal,
  kStdinUnreadable,
  kBadName,
  kBadAppId,
  kBadBase,
  kDarkForeFaint,
  kKitOptionElsewhere,
  kEmptyText,
  kBadText,
  kLongText,
};

// The message for `problem` about `option` (as the user spelt it) and the
// `value` at fault, both shown with their control characters escaped.
std::string UsageMessage(UsageProblem problem, const std::string& option, const std::string& value,
                         MessageLanguage language);

// The command's own complaints that are not about its arguments.
enum class CliProblem {
  kStatusUnwritable,  // standard output failed: `error`
  kStatusClosed,      // standard output is closed, so status lines cannot be written
  kOutOfMemory,       // memory ran out; some files were not written
  kDescriptorLimit,   // the descriptor limit leaves too few to read the fonts: `error`
};
std::string ProblemMessage(CliProblem problem, int error, MessageLanguage language);

// The search module could not be loaded: `problem` is the loader's reason.
std::string SearchMissingMessage(const std::string& problem, MessageLanguage language);

// What a lower layer reported, as a sentence in `language`, with the system's
// reason as the C library words it under the current locale.
std::string FailureMessage(const Failure& failure, MessageLanguage language);

// A usage error in what "-" read from standard input, placed by its line.
std::string StandardInputMessage(std::size_t line, const std::string& message, MessageLanguage language);

// " (--help for usage)" after a usage error.
std::string UsageHint(MessageLanguage language);

// "<full path> 作成": the same in every language, since scripts read it.
// With `family`, the font family that drew the file, after the line:
// "<path> 作成 (Material Icons)".
std::string StatusLine(const std::string& path, std::string_view family = {});
// What a status line adds for a colour picture enlarged from its font's
// bitmap of `height` pixels.
std::string EnlargedNote(int height, MessageLanguage language);


}  // namespace tolvane
