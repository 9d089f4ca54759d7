#pragma once
#include <QString>

#include <optional>
#include <string>

#include "imaging/BackgroundShape.h"
#include "imaging/Failure.h"
#include "imaging/RenderMode.h"

namespace tolvane {

// The window's messages. The window speaks Japanese whatever the locale; the
// system's reasons are the C library's words under the current locale.

// What a lower layer reported, as the error box shows it.
QString FailureText(const Failure& failure);

// An error that is not one of ours (out of memory, say): its own words.
QString UnexpectedErrorText(const char* what);

// "<full path> 作成", the status memo's line for a written file.
QString StatusLine(const std::string& path);

// The create button's context menu: the icon sets and the SVG file.
QString WebKitActionText();
QString DesktopKitActionText();
QString SvgActionText();

// The previews' context menu: the background's shape.
QString ShapeChoiceText(BackgroundShape shape);

// The previews' and the create button's context menus: the render mode.
QString RenderChoiceText(RenderMode mode);
QString ColorEmojiText();

// The previews' and the create button's context menus: the font drawn first.
QString ChooseFontText();     // "フォントを選択..."
QString StandardFontText();   // "標準のフォントに戻す"
QString FontDialogTitleText();
QString FontFileFilterText();  // the file dialog's filter of font files
// A kept font that could not be used at start, for standard error.
QString KeptFontUnusableText(const QString& reason);

// The palette buttons' and the previews' context menus.
QString CopyCharacterText();
QString CopyCodeText(const QString& code);  // "U+2603 をコピー"
QString SymbolDetailsText();
QString CopyImageText();
QString CopySizedImageText(int side);
QString FavouriteActionText(bool favourite);  // to remove it when it is one
// What screen readers are told once files are written or a favourite changes.
QString CreatedNoticeText(int files);
QString FavouriteNoticeText(bool added, const QString& symbol);

// A kept choice in the settings file `file` that names no value of its kind,
// for standard error; control characters in `value` escaped.
QString UnknownKeptValueText(const std::string& file, const char* key, const std::string& value, const char* what,
                             const char* choices, const std::string& fallback);

// The settings file: why it was set aside (moved to `backup`, or left where
// it is when it could not be moved), or could not be written.
enum class ConfigProblem { kUnreadable, kMalformed, kTooLarge };
QString ConfigSetAsideText(const QString& path, ConfigProblem problem, const std::optional<QString>& backup);
QString ConfigUnwritableText(const QString& path);

// The details dialog's captions.
enum class DetailsCaption {
  kTitle, kCode, kEnglishName, kJapaneseName, kBlock, kUnicodeVersion, kCategory, kUtf8, kUtf16, kHtmlEntity,
  kDecomposition, kIconFont, kIconFontFile, kNone, kNoFontMissingBox, kCopy, kClose,
};
QString DetailsText(DetailsCaption caption);
QString CopyFieldText(const QString& label);  // a copy button's name: "英語名をコピー"

// The search box's captions and the line above its list.
enum class SearchCaption {
  kBox, kField, kPlaceholder, kResults, kFavouriteRow, kRecentRow, kSuggestions, kNoSuggestions, kNoMatch,
};
QString SearchText(SearchCaption caption);
QString MatchCountText(int count);  // "3 件"

// A line for standard error, "tolvane: " and `message` with its control
// characters escaped: a value read from the settings file or a path cannot
// drive the terminal.
std::string TerminalLine(const std::string& message);

// The window started with no display to show it on, for standard error.
std::string NoDisplayLine();

// Why the folder button could not open the folder at `path`.
QString FolderMissingText(const std::string& path);
QString FolderOpenerMissingText(const std::string& path);
QString NoFolderProgramText(const std::string& path);

}  // namespace tolvane
