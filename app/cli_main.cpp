// tolvane-cli: writes the same three icon images per character as the window's
// create button, without a display.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <QString>

#include "app/CliOptions.h"
#include "app/OutputFolder.h"
#include "export/AtomicFile.h"
#include "export/IconExport.h"
#include "imaging/PreviewComposer.h"

namespace {

constexpr int kExitWriteFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kProgressWidth = 40;

void ShowProgress(std::size_t done, std::size_t total) {
  const int filled = int(kProgressWidth * done / total);
  std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
               std::string(kProgressWidth - filled, ' ').c_str(), done, total);
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

std::string OutputFolder(const tolvane::CliOptions& options) {
  const QString folder = options.outputFolder ? QString::fromStdString(*options.outputFolder)
                                              : tolvane::DefaultSavePath();
  tolvane::EnsureFolder(folder);  // a failure shows as the first file's error
  return folder.toStdString();
}

void ExportOne(const tolvane::CliOptions& options, char16_t character, const std::string& folder) {
  tolvane::PreviewOptions look;
  look.character = character;
  look.fileTypeIndex = options.fileTypeIndex;
  look.glyphColor = options.glyphColor;
  look.chosenBackground = options.background;
  look.transparent = options.transparent;
  look.center = options.center;
  look.bold = options.bold;
  const tolvane::Preview preview = tolvane::ComposePreview(look);

  tolvane::ExportRequest request;
  request.character = character;
  request.fileTypeIndex = options.fileTypeIndex;
  request.previews = {&preview.images[0], &preview.images[1], &preview.images[2]};
  request.folder = folder;
  tolvane::ExportIcons(request, [](const std::string& line) { std::cout << line << '\n'; });
}

}  // namespace

int main(int argc, char** argv) {
  tolvane::CliOptions options;
  try {
    options = tolvane::ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const tolvane::CliUsageError& error) {
    std::cerr << "tolvane-cli: " << error.message << " (--help for usage)\n";
    return kExitUsage;
  }
  if (options.help) {
    std::cout << tolvane::kCliUsage;
    return 0;
  }
  if (options.version) {
    std::cout << "tolvane-cli " TOLVANE_VERSION "\n";
    return 0;
  }

  const bool progress = options.anyRange && isatty(STDERR_FILENO);
  const std::string folder = OutputFolder(options);
  try {
    for (std::size_t i = 0; i < options.characters.size(); ++i) {
      ExportOne(options, options.characters[i], folder);
      if (progress) ShowProgress(i + 1, options.characters.size());
    }
  } catch (const std::exception& error) {
    std::cout.flush();
    if (progress) std::fputc('\n', stderr);
    std::cerr << "tolvane-cli: " << error.what() << '\n';
    return kExitWriteFailed;
  }
  return 0;
}
