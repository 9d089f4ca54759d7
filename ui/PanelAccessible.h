#pragma once

namespace tolvane {

// Plain frames (the options panel, the search box) are seen by screen
// readers as panels, not as the "client area" Qt gives a bare widget: on
// Linux that arrives as a frame, which Orca takes for a window of its own
// and, finding it without the active state, ignores the focus inside it.
// Installs the interface once.
void InstallPanelAccessibility();

}  // namespace tolvane
