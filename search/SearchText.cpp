/*
 * Brings names and queries into comparable forms and finds words in the result. FoldForSearch
 * checks the UTF-8, normalizes and case-folds in UTF-16, turns katakana into hiragana, then cuts
 * the text into words parted by single spaces. PlaceOfWord depends on that spacing, as it
 * recognises a word's start by the space before it. CompatibilityForm stops after normalizing, so
 * it keeps the symbols that the word cutting drops.
 */
#include "search/SearchText.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <memory>

namespace tolvane {
namespace {

// Marks count as well, so a combining vowel sign does not cut the word it belongs to.
bool IsWordCharacter(UChar32 c) {
  return u_isalnum(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

bool HasKatakana(const icu::UnicodeString& text) {
  for (int32_t i = 0; i < text.length(); ++i)
    if (text[i] >= 0x30A1 && text[i] <= 0x30FE) return true;
  return false;
}

// ICU's transliterators are not meant to be shared between threads; each
// thread that searches makes its own once.
const icu::Transliterator* KatakanaToHiragana() {
  thread_local const std::unique_ptr<icu::Transliterator> transliterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance("Katakana-Hiragana", UTRANS_FORWARD, status));
    // If ICU cannot make the transliterator, this thread keeps null from then on, and
    // FoldForSearch leaves katakana as it is.
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  return transliterator.get();
}

std::string WordsSeparatedBySpaces(const icu::UnicodeString& text) {
  icu::UnicodeString words;
  bool pendingSpace = false;
  UChar32 previous = 0;
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    i += U16_LENGTH(c);
    if (!IsWordCharacter(c)) {
      // A separator only requests a space, and only once a word has been written. Leading and
      // trailing runs thus leave nothing, and a run between words leaves one space.
      pendingSpace = !words.isEmpty();
      continue;
    }
    // Japanese writes no spaces: "丸1" and "vサイン" are two words each.
    if (!words.isEmpty() && (previous < 0x80) != (c < 0x80)) pendingSpace = true;
    if (pendingSpace) words.append(u' ');
    pendingSpace = false;
    words.append(c);
    previous = c;
  }
  std::string utf8;
  words.toUTF8String(utf8);
  return utf8;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // With no destination buffer ICU only measures the text. Valid input therefore usually reports
  // an overflow, and empty input an unterminated string; both count as valid below.
  u_strFromUTF8(nullptr, 0, &length, text.data(), int32_t(text.size()), &status);
  return status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING || U_SUCCESS(status);
}

std::string CompatibilityForm(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!IsValidUtf8(text) || text.size() > INT32_MAX) return {};
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status)) return {};
  const icu::UnicodeString normal =
      nfkc->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size()))), status);
  std::string utf8;
  if (U_SUCCESS(status)) normal.toUTF8String(utf8);
  return utf8;
}

std::string FoldForSearch(std::string_view text) {
  if (!IsValidUtf8(text) || text.size() > INT32_MAX) return {};
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkcCasefold = icu::Normalizer2::getNFKCCasefoldInstance(status);
  if (U_FAILURE(status)) return {};
  icu::UnicodeString folded = nfkcCasefold->normalize(
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size()))), status);
  if (U_FAILURE(status)) return {};
  // Normalizing comes first because it turns half-width katakana into the full-width range tested
  // here. Text without katakana never needs the transliterator.
  if (HasKatakana(folded))
    if (const icu::Transliterator* toHiragana = KatakanaToHiragana()) toHiragana->transliterate(folded);
  return WordsSeparatedBySpaces(folded);
}

WordPlace PlaceOfWord(const std::string& term, const std::string& word) {
  WordPlace place = WordPlace::kNone;
  // An inside hit is only remembered, since a word start may follow: "ace" in "face ace" is found
  // at 1, then at 5, giving kWordStart.
  for (std::size_t at = term.find(word); at != std::string::npos; at = term.find(word, at + 1)) {
    if (at == 0 || term[at - 1] == ' ') return WordPlace::kWordStart;
    place = WordPlace::kInside;
  }
  return place;
}

}  // namespace tolvane
