#pragma once
#include <string_view>

namespace tolvane {

// Whether `text` shows as emoji where nothing else is said: a character
// whose default presentation is emoji, a sequence asking for it with U+FE0F,
// a skin tone or tags, a flag; not where U+FE0E asks for text. Unicode's emoji data.
bool PresentsAsEmoji(std::u32string_view text);

// Whether the character has an emoji form at all.
bool HasEmojiForm(char32_t character);

}  // namespace tolvane
