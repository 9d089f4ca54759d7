#pragma once
#include <span>
#include <string>

#include "export/IconKit.h"
#include "export/OutputDirectory.h"

namespace tolvane {

// Writes a set's files below `folder` (which exists), creating the folders
// they lie in. Every file is staged first, each into its own folder; only
// when all are staged are they put in place, one by one through
// OutputDirectory's safe replacement, `placed` called with each full path.
// A folder that cannot be made (a file in the way, say) or a file that
// cannot be staged throws FileWriteError with nothing of the set placed; a
// failure while placing leaves the files before it in place, as a press of
// the create button does.
void WriteKitFiles(std::span<const KitFile> files, const std::string& folder, const OutputDirectory::Placed& placed);

}  // namespace tolvane
