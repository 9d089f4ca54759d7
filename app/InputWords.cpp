/*
 * Reads a descriptor in blocks and cuts the bytes into words, carrying an unfinished word and the
 * line count across block boundaries.
 */
#include "app/InputWords.h"

#include <cerrno>

#include <unistd.h>

namespace tolvane {
namespace {

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

WordsEnd ReadWords(int fd, std::size_t longest,
                   const std::function<void(const std::string& word, std::size_t line)>& word) {
  std::string current;
  std::size_t line = 1;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // An unfinished word in `current` is dropped here, not handed on.
    if (got < 0) return WordsEnd::kFailed;
    if (got == 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (!IsSpace(c)) {
        current += c;
        if (current.size() > longest) {
          word(current, line);
          return WordsEnd::kTooLong;
        }
        continue;
      }
      if (!current.empty()) word(current, line);
      current.clear();
      if (c == '\n') ++line;
    }
  }
  if (!current.empty()) word(current, line);
  return WordsEnd::kEnd;
}

}  // namespace tolvane
