#pragma once
#include <vector>

#include "export/IconKit.h"
#include "export/IconRequest.h"

namespace tolvane {

class FontLibrary;

// Every file the plan makes of `character`, drawn in `fonts`, named below the
// output folder ('/' between folders) in writing order: the files of each
// size, one icon file holding every size, one SVG file, or a set in a folder
// of its own.
std::vector<KitFile> MakeIconFiles(FontLibrary& fonts, const IconPlan& plan, char32_t character);

}  // namespace tolvane
