/*
 * Judges emoji presentation from code points alone: selectors anywhere in the text decide first,
 * then modifiers, and last a range lookup of the first character.
 */
#include "imaging/EmojiPresentation.h"

#include <algorithm>
#include <span>

namespace tolvane {
namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

#include "imaging/EmojiPresentation.inc"

bool InRanges(std::span<const CodeRange> ranges, char32_t code) {
  // Finds the first range starting after the code, so only the one before it can hold the code;
  // the table must be sorted and free of overlaps.
  const auto it = std::upper_bound(ranges.begin(), ranges.end(), code,
                                   [](char32_t c, const CodeRange& range) { return c < range.first; });
  return it != ranges.begin() && code <= std::prev(it)->last;
}

constexpr char32_t kTextSelector = 0xFE0E;
constexpr char32_t kEmojiSelector = 0xFE0F;

}  // namespace

bool PresentsAsEmoji(std::u32string_view text) {
  if (text.empty()) return false;
  // Tested before the emoji selector, so text holding both counts as text.
  if (text.find(kTextSelector) != std::u32string_view::npos) return false;
  if (text.find(kEmojiSelector) != std::u32string_view::npos) return true;
  // A skin tone or a tag sequence makes an emoji of its base.
  for (char32_t c : text)
    if ((c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F)) return true;
  return InRanges(kEmojiPresentationRanges, text.front());
}

bool HasEmojiForm(char32_t character) { return InRanges(kEmojiRanges, character); }

}  // namespace tolvane
