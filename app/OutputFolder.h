#pragma once
#include <QString>

namespace tolvane {

// The user's Pictures folder followed by "/Tolvane", without a trailing
// separator. The XDG Pictures folder; the home folder when none is known.
QString DefaultSavePath();

// Creates `path` with its parents when missing; a new account often has no
// Pictures folder yet. Returns whether a folder stands there afterwards.
bool EnsureFolder(const QString& path);

}  // namespace tolvane
