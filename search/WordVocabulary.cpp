/*
 * Gathers terms into a flat table from each distinct word to the terms holding it, then scans the
 * words for near misses of a typed one. Add numbers the words and collects (word, term) pairs,
 * Finish regroups the pairs by word and drops what only adding needed, and TermsOneSlipFrom reads
 * the result. The order is therefore all the Adds, one Finish, then lookups, which rely on the
 * starts that Finish computes.
 */
#include "search/WordVocabulary.h"

#include <algorithm>

#include "search/OneEdit.h"

namespace tolvane {
namespace {

// Words shorter than this never take a slip (WithinOneEdit), so they are
// not kept.
constexpr std::size_t kShortestForgivenBytes = 5;

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

}  // namespace

void WordVocabulary::Add(std::string_view term, uint32_t index, bool romaji) {
  for (std::size_t start = 0; start < term.size();) {
    const std::size_t end = std::min(term.find(' ', start), term.size());
    const std::string_view word = term.substr(start, end - start);
    start = end + 1;
    if (word.size() < kShortestForgivenBytes) continue;
    const auto [found, made] = ids_.try_emplace(Word{word, romaji}, uint32_t(words_.size()));
    if (made) words_.push_back({word, romaji, IsAscii(word)});
    // Looks only at the last pair, so "apple grape apple" records apple twice for one term; that
    // costs a slot but sets the same flag.
    if (occurrences_.empty() || occurrences_.back() != std::pair(found->second, index))
      occurrences_.emplace_back(found->second, index);
  }
}

void WordVocabulary::Finish() {
  firstTerm_.assign(words_.size() + 1, 0);
  // Counts sit one slot up so that the running sums turn them into starts: words with 2 and 1
  // terms give 0, 2, 1, then 0, 2, 3.
  for (const auto& [word, term] : occurrences_) ++firstTerm_[word + 1];
  for (std::size_t i = 1; i < firstTerm_.size(); ++i) firstTerm_[i] += firstTerm_[i - 1];
  terms_.resize(occurrences_.size());
  std::vector<uint32_t> next(firstTerm_.begin(), firstTerm_.end() - 1);
  for (const auto& [word, term] : occurrences_) terms_[next[word]++] = term;
  occurrences_.clear();
  occurrences_.shrink_to_fit();
  ids_.clear();
}

std::vector<uint8_t> WordVocabulary::TermsOneSlipFrom(std::string_view typed, bool romaji, std::size_t termCount) const {
  std::vector<uint8_t> flags(termCount, 0);
  const bool typedAscii = IsAscii(typed);
  for (std::size_t w = 0; w < words_.size(); ++w) {
    const Word& word = words_[w];
    if (word.romaji != romaji) continue;
    // Two ASCII words one slip apart differ in length by one at most: most
    // words are dropped here, before the slip is looked for.
    if (typedAscii && word.ascii && (typed.size() > word.text.size() + 1 || word.text.size() > typed.size() + 1))
      continue;
    if (!WithinOneEdit(typed, word.text)) continue;
    for (uint32_t i = firstTerm_[w]; i < firstTerm_[w + 1]; ++i) flags[terms_[i]] = 1;
  }
  return flags;
}

}  // namespace tolvane
