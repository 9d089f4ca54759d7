// Tolvane: the window. The application and its style, the one window (whose
// creation sets up the output folder, the palette and the first preview), then
// the event loop until the window is closed.
#include <QApplication>

#include "app/Startup.h"
#include "ui/UTolvaneMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tolvane::PrepareApplication(app);
  TForm1 form;
  form.show();
  return app.exec();
}
