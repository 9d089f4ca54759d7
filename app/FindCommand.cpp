#include "app/FindCommand.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace tolvane {
namespace {

// The folder of the running program, from the kernel's link to it.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string program(path, std::size_t(length));
  return program.substr(0, program.rfind('/'));
}

// Beside the program in the build tree; in the private library folder once
// installed (its path from the program's folder is fixed at build time).
void* OpenModule(std::string& problem) {
  const std::string folder = ProgramFolder();
  for (const std::string& candidate : {folder + "/" TOLVANE_FIND_MODULE, folder + "/" TOLVANE_INSTALLED_FIND_MODULE}) {
    if (access(candidate.c_str(), F_OK) != 0) continue;
    if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    const char* reason = dlerror();
    problem = reason ? reason : candidate;
    return nullptr;
  }
  problem = folder + "/" TOLVANE_INSTALLED_FIND_MODULE;
  return nullptr;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> AppNamesOf(char32_t character, const std::optional<std::string>& chosen,
                                                              bool japanese, std::size_t graphemes, std::string& problem) {
  static void* const module = OpenModule(problem);
  if (!module) return std::nullopt;
  auto* entry = reinterpret_cast<AppNamesEntry*>(dlsym(module, kAppNamesEntry));
  if (!entry) {
    const char* reason = dlerror();
    problem = reason ? reason : kAppNamesEntry;
    return std::nullopt;
  }
  std::pair<std::string, std::string> names;
  entry(character, chosen ? chosen->c_str() : nullptr, japanese ? 1 : 0, graphemes, &names.first, &names.second);
  return names;
}

std::optional<FindOutcome> ListMatches(const std::string& query, std::size_t limit, FindFormat format,
                                       const std::vector<FoundGlyph>& glyphs, std::FILE* out, std::string& problem) {
  void* module = OpenModule(problem);
  if (!module) return std::nullopt;
  auto* entry = reinterpret_cast<ListMatchesEntry*>(dlsym(module, kListMatchesEntry));
  if (!entry) {
    const char* reason = dlerror();
    problem = reason ? reason : kListMatchesEntry;
    return std::nullopt;
  }
  // The module stays loaded: the process ends soon after.
  return FindOutcome(entry(query.c_str(), limit, int(format), glyphs.data(), glyphs.size(), out));
}

}  // namespace tolvane
