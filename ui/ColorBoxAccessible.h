#pragma once

namespace tolvane {

// Screen readers name a colour box by its label and read the chosen colour as
// its value. (Qt's combo boxes on this platform use the current entry as the
// name, so a reader would say "black" with no word of what is black.)
// Installs the interface once; every colour box calls it when it is made.
void InstallColorBoxAccessibility();

}  // namespace tolvane
