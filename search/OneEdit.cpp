#include "search/OneEdit.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace tolvane {
namespace {

constexpr std::size_t kLongest = 64;
constexpr std::size_t kShortestForgiven = 5;
constexpr std::size_t kShortestTyped = 4;

// The code points of `text`, or zero when it is longer than kLongest.
std::size_t Decode(std::string_view text, std::array<char32_t, kLongest>& out) {
  std::size_t count = 0;
  for (int32_t i = 0; i < int32_t(text.size());) {
    if (count == kLongest) return 0;
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, int32_t(text.size()), c);
    out[count++] = char32_t(c);
  }
  return count;
}

// `longer` is `shorter` with one character more.
template <typename Char>
bool OneInserted(const Char* shorter, std::size_t n, const Char* longer) {
  std::size_t i = 0;
  while (i < n && shorter[i] == longer[i]) ++i;
  for (; i < n; ++i)
    if (shorter[i] != longer[i + 1]) return false;
  return true;
}

// The slip test on `m` and `n` characters, lengths already checked.
template <typename Char>
bool OneSlipApart(const Char* a, std::size_t m, const Char* b, std::size_t n) {
  if (m + 1 == n) return OneInserted(a, m, b);
  if (n + 1 == m) return OneInserted(b, n, a);
  if (m != n) return false;
  std::size_t first = 0;
  while (first < m && a[first] == b[first]) ++first;
  if (first == m) return true;
  std::size_t last = m - 1;
  while (a[last] == b[last]) --last;
  if (first == last) return true;  // one wrong
  return last == first + 1 && a[first] == b[last] && a[last] == b[first];  // two swapped
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

}  // namespace

bool WithinOneEdit(std::string_view typed, std::string_view word) {
  // Bytes first: a UTF-8 character is at most four, so this drops most
  // pairs before decoding.
  const std::size_t bytesApart = typed.size() > word.size() ? typed.size() - word.size() : word.size() - typed.size();
  if (bytesApart > 4 || typed.size() < kShortestTyped || word.size() < kShortestForgiven) return false;
  // Letters of English and romaji are single bytes: compared as they are.
  if (IsAscii(typed) && IsAscii(word)) {
    if (typed.size() > kLongest || word.size() > kLongest) return false;
    return OneSlipApart(typed.data(), typed.size(), word.data(), word.size());
  }
  std::array<char32_t, kLongest> a, b;
  const std::size_t m = Decode(typed, a), n = Decode(word, b);
  if (m < kShortestTyped || n < kShortestForgiven) return false;
  return OneSlipApart(a.data(), m, b.data(), n);
}

}  // namespace tolvane
