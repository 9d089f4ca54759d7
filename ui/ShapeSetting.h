#pragma once
#include "imaging/BackgroundShape.h"

namespace tolvane {

class ConfigFile;

// The window's background shape is kept between runs as the key "shape" of
// the program's settings file (ConfigFile), beside the render mode.

// The shape the file names; square when there is no such key. A value that
// names no shape gives square too, with a warning on standard error; the
// file is left as it is.
BackgroundShape LoadBackgroundShape(ConfigFile& config);

// Writes the shape into the file; false when it cannot be written.
bool SaveBackgroundShape(ConfigFile& config, BackgroundShape shape);

}  // namespace tolvane
