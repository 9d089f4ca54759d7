#pragma once
#include <QString>

#include "imaging/RenderMode.h"

namespace tolvane {

// The window's render mode is kept between runs as the line "render=MODE" of
// one settings file, $XDG_CONFIG_HOME/tolvane/tolvane.conf (~/.config when
// XDG_CONFIG_HOME is unset). Other lines of the file are kept as they are.
QString SettingsFilePath();

// The mode the file names; the default when there is no file or no such line.
// A value that names no mode gives the default too, with a warning on
// standard error; the file is left as it is.
RenderMode LoadRenderMode(const QString& path);

// Writes the mode into the file, replacing its render line or adding one, as
// a whole new file put in place of the old; false when it cannot be written.
bool SaveRenderMode(const QString& path, RenderMode mode);

}  // namespace tolvane
