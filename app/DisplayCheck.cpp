#include "app/DisplayCheck.h"

#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace tolvane {
namespace {

// A message Qt gave while the guard was held, to be passed on later.
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

std::string fatalLine;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // Qt aborts after this handler returns; the process ends here instead,
    // with nothing left to flush but the line.
    const ssize_t ignored = write(STDERR_FILENO, fatalLine.data(), fatalLine.size());
    (void)ignored;
    std::_Exit(1);
  }
  held.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(std::string line) {
  fatalLine = std::move(line);
  previousHandler = qInstallMessageHandler(HoldOrEnd);
}

PlatformStartGuard::~PlatformStartGuard() {
  qInstallMessageHandler(previousHandler);
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    if (previousHandler)
      previousHandler(message.type, context, message.text);
    else
      qt_message_output(message.type, context, message.text);
  }
  held.clear();
}

}  // namespace tolvane
