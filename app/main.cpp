// Tolvane: the window. The application and its style, the one window (whose
// creation sets up the output folder, the palette and the first preview), then
// the event loop until the window is closed.
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <optional>

#include "app/DisplayCheck.h"
#include "app/ProgramInfo.h"
#include "app/Startup.h"
#include "ui/UTolvaneMain.h"
#include "ui/WindowMessages.h"

namespace {

constexpr const char* kUsage =
    "Usage: tolvane [QT-OPTION]...\n"
    "Open the Tolvane window, which turns one Unicode symbol into icon images.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Qt's own options (such as -platform or -style) are taken as Qt takes them.\n"
    "tolvane-cli writes the same icons without a window.\n";

// --help and --version are answered before Qt starts, so they work without a
// display; false when neither was given.
bool AnsweredInformation(int argc, char** argv, int& status) {
  for (int i = 1; i < argc; ++i) {
    const bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
    const bool version = std::strcmp(argv[i], "--version") == 0;
    if (!help && !version) continue;
    const bool written = help ? std::fputs(kUsage, stdout) >= 0
                              : std::printf("tolvane %s\n%s", TOLVANE_VERSION, tolvane::kLicenceLines) >= 0;
    status = written && std::fflush(stdout) == 0 ? 0 : 1;
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = 0; AnsweredInformation(argc, argv, status)) return status;
  // Without a display the window cannot open: one line that says so, rather
  // than Qt's warnings, its abort and its advice to reinstall.
  std::optional<tolvane::PlatformStartGuard> guard(std::in_place, tolvane::NoDisplayLine());
  QApplication app(argc, argv);
  guard.reset();
  tolvane::PrepareApplication(app);
  TForm1 form;
  form.show();
  return app.exec();
}
