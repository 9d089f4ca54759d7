#pragma once

class QApplication;

namespace tolvane {

// Everything the application needs before its window is created: resources
// and icon, the face aliases, Qt's Japanese texts and the visual style.
void PrepareApplication(QApplication& app);

}  // namespace tolvane
