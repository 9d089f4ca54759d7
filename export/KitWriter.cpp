#include "export/KitWriter.h"

#include <cerrno>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace tolvane {
namespace {

constexpr mode_t kFolderMode = 0777;  // less the umask, like any new folder

// Creates `relative`'s folders below `folder`, one level at a time. A name
// that is there but not a folder fails with ENOTDIR, naming that path.
void MakeFolders(const std::string& folder, const std::string& relative) {
  std::size_t at = 0;
  while (at < relative.size()) {
    const std::size_t slash = std::min(relative.find('/', at), relative.size());
    const std::string path = PathInFolder(folder, relative.substr(0, slash));
    if (mkdir(path.c_str(), kFolderMode) != 0) {
      const int error = errno;
      struct stat status;
      if (error != EEXIST) throw FileWriteError(path, error);
      if (stat(path.c_str(), &status) != 0) throw FileWriteError(path, errno);
      if (!S_ISDIR(status.st_mode)) throw FileWriteError(path, ENOTDIR);
    }
    at = slash + 1;
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

void WriteKitFiles(std::span<const KitFile> files, const std::string& folder, const OutputDirectory::Placed& placed) {
  // One OutputDirectory per folder, in the order the files first name them.
  std::vector<std::pair<std::string, std::unique_ptr<OutputDirectory>>> folders;
  auto directoryFor = [&](const std::string& relative) -> OutputDirectory& {
    for (auto& [name, directory] : folders)
      if (name == relative) return *directory;
    if (!relative.empty()) MakeFolders(folder, relative);
    const std::string path = relative.empty() ? folder : PathInFolder(folder, relative);
    folders.emplace_back(relative, std::make_unique<OutputDirectory>(path));
    return *folders.back().second;
  };
  try {
    for (const KitFile& file : files) directoryFor(FolderOf(file.path)).Stage(NameOf(file.path), file.bytes);
  } catch (const FileWriteError&) {
    for (auto& [name, directory] : folders) directory->Discard();
    throw;
  }
  for (auto& [name, directory] : folders) directory->Commit(placed);
}

}  // namespace tolvane
