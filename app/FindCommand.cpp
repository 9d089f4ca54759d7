#include "app/FindCommand.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "imaging/FontSource.h"
#include "imaging/GlyphNames.h"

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

std::string Utf8(char32_t c) {
  std::string text;
  if (c < 0x80) {
    text += char(c);
  } else if (c < 0x800) {
    text += char(0xC0 | (c >> 6));
    text += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += char(0xE0 | (c >> 12));
    text += char(0x80 | ((c >> 6) & 0x3F));
    text += char(0x80 | (c & 0x3F));
  } else {
    text += char(0xF0 | (c >> 18));
    text += char(0x80 | ((c >> 12) & 0x3F));
    text += char(0x80 | ((c >> 6) & 0x3F));
    text += char(0x80 | (c & 0x3F));
  }
  return text;
}

bool Listed(const std::vector<char32_t>& listed, char32_t c) {
  return std::find(listed.begin(), listed.end(), c) != listed.end();
}

// The module's lines less those of symbols in `listed` (the line's code is
// its first field).
bool CopyUnlisted(const char* lines, std::size_t size, const std::vector<char32_t>& listed, std::FILE* out,
                  bool& any) {
  std::size_t at = 0;
  while (at < size) {
    const std::size_t end = std::min(size, std::string_view(lines, size).find('\n', at) + 1);
    const std::string line(lines + at, end - at);
    at = end;
    const char32_t code = char32_t(std::strtoul(line.c_str(), nullptr, 16));
    if (Listed(listed, code)) continue;
    any = true;
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) return false;
  }
  return true;
}

}  // namespace

FindOutcome ListGlyphMatches(const FontSource& fonts, const std::string& query, std::size_t limit, std::FILE* out,
                             std::vector<char32_t>& listed) {
  bool any = false;
  for (const NamedGlyph& glyph : fonts.GlyphsMatching(query, limit)) {
    if (glyph.character == 0 || Listed(listed, glyph.character)) continue;
    char code[16];
    std::snprintf(code, sizeof code, "%04X", unsigned(glyph.character));
    const std::string line = std::string(code) + '\t' + Utf8(glyph.character) + '\t' + glyph.name + "\t\n";
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) return FindOutcome::kWriteFailed;
    listed.push_back(glyph.character);
    any = true;
  }
  return any ? FindOutcome::kMatched : FindOutcome::kNothingMatched;
}

std::optional<FindOutcome> ListMatches(const std::string& query, std::size_t limit, std::FILE* out,
                                       std::string& problem, const std::vector<char32_t>& listed) {
  void* module = OpenModule(problem);
  if (!module) return std::nullopt;
  auto* entry = reinterpret_cast<ListMatchesEntry*>(dlsym(module, kListMatchesEntry));
  if (!entry) {
    const char* reason = dlerror();
    problem = reason ? reason : kListMatchesEntry;
    return std::nullopt;
  }
  // The module stays loaded: the process ends soon after.
  if (listed.empty()) return FindOutcome(entry(query.c_str(), limit, out));
  char* lines = nullptr;
  std::size_t size = 0;
  std::FILE* kept = open_memstream(&lines, &size);
  if (!kept) return FindOutcome::kWriteFailed;
  const FindOutcome outcome = FindOutcome(entry(query.c_str(), limit, kept));
  std::fclose(kept);
  bool any = false;
  const bool copied = CopyUnlisted(lines, size, listed, out, any);
  std::free(lines);
  if (outcome == FindOutcome::kWriteFailed || !copied || std::fflush(out) != 0) return FindOutcome::kWriteFailed;
  return any ? FindOutcome::kMatched : FindOutcome::kNothingMatched;
}

}  // namespace tolvane
