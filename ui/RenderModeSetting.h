#pragma once
#include "imaging/RenderMode.h"

namespace tolvane {

class ConfigFile;

// The window's render mode is kept between runs as the key "render" of the
// program's settings file (ConfigFile), beside the other features' groups.

// The mode the file names; the default when there is no such key. A value
// that names no mode gives the default too, with a warning on standard
// error; the file is left as it is.
RenderMode LoadRenderMode(ConfigFile& config);

// Writes the mode into the file; false when it cannot be written.
bool SaveRenderMode(ConfigFile& config, RenderMode mode);

}  // namespace tolvane
