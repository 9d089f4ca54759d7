#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace tolvane {

// How reading the words of a stream ended.
enum class WordsEnd {
  kEnd,      // the end of the input
  kTooLong,  // a word longer than the longest allowed; `word` had its first bytes
  kFailed,   // a read failed: errno says why
};

// The words of what `fd` gives until its end, split at white space (a CRLF
// line's CR included), each handed to `word` with its line number (from 1).
// A NUL or any other byte is part of a word; a word of more than `longest`
// bytes ends the reading after its first `longest` + 1 bytes are handed on,
// so that an endless stream of one word takes no endless memory.
WordsEnd ReadWords(int fd, std::size_t longest,
                   const std::function<void(const std::string& word, std::size_t line)>& word);

}  // namespace tolvane
