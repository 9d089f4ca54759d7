#pragma once
#include <optional>

#include "imaging/FontSource.h"

namespace tolvane {

class ConfigFile;

// The font the window draws with first, kept between runs as the key "font"
// of the settings file: "file:" and the file's path as percent-encoded bytes
// (a path need not be UTF-8), or "family:" and a fontconfig pattern; a
// collection's face as "fontface".

// The kept choice; none when there is none, or it cannot be read (reported
// on standard error, the file left as it is).
std::optional<FontChoice> LoadKeptFont(ConfigFile& config);

// Keeps `choice`, or forgets the kept one; false when the file cannot be written.
bool SaveKeptFont(ConfigFile& config, const std::optional<FontChoice>& choice);

}  // namespace tolvane
