#pragma once
#include <QString>

#include <string>

#include "imaging/BackgroundShape.h"
#include "imaging/Failure.h"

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

// A line for standard error, "tolvane: " and `message` with its control
// characters escaped: a value read from the settings file or a path cannot
// drive the terminal.
std::string TerminalLine(const std::string& message);

// The line for a setting `key` in `file` whose `value` names no `noun` of
// `choices`, so that `fallback` is used; escaped as above.
std::string UnknownSettingLine(const std::string& file, const char* key, const char* noun, const std::string& value,
                               const char* choices, const char* fallback);

// Why the folder button could not open the folder at `path`.
QString FolderMissingText(const std::string& path);
QString FolderOpenerMissingText(const std::string& path);
QString NoFolderProgramText(const std::string& path);

}  // namespace tolvane
