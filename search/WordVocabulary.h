#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolvane {

// The distinct words of a list of terms, each with the terms it stands in,
// so that the words one slip away from a typed word are found among some
// thousands of words rather than in every term. Romaji words are kept apart:
// they are compared with the typed word in its romaji spelling.
class WordVocabulary {
 public:
  // Adds the words of `term` (folded, words parted by single spaces) as
  // standing in term number `index`; indexes come in rising order.
  void Add(std::string_view term, uint32_t index, bool romaji);
  // Done adding: makes the lists of terms. The added terms must outlive
  // the vocabulary, which keeps views of their words.
  void Finish();

  // One flag a term (`termCount` of them): set where a word of the term is
  // `typed` with one slip (WithinOneEdit).
  std::vector<uint8_t> TermsOneSlipFrom(std::string_view typed, bool romaji, std::size_t termCount) const;

 private:
  struct Word {
    std::string_view text;
    bool romaji;
    bool ascii = false;  // all its letters single bytes
    bool operator==(const Word& other) const { return romaji == other.romaji && text == other.text; }
  };
  struct WordHash {
    std::size_t operator()(const Word& word) const { return std::hash<std::string_view>()(word.text) ^ word.romaji; }
  };
  std::vector<Word> words_;
  std::unordered_map<Word, uint32_t, WordHash> ids_;  // while adding
  std::vector<std::pair<uint32_t, uint32_t>> occurrences_;  // (word, term) while adding
  std::vector<uint32_t> firstTerm_;  // the terms of word i are terms_[firstTerm_[i], firstTerm_[i + 1])
  std::vector<uint32_t> terms_;
};

}  // namespace tolvane
