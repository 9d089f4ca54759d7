#pragma once
#include <string_view>

namespace tolvane {

// How a Japanese word of the index is read: in hiragana and in Hepburn
// romaji, the parts of a compound parted by spaces ("めざまし とけい",
// "mezamashi tokei"). UTF-8.
struct Reading {
  const char* word;
  const char* kana;
  const char* romaji;
};

// The reading of `word` (a CLDR name or keyword, an everyday or glossary
// word, exactly as written there), or null where the table has none.
// Generated into Readings.inc by scripts/generate-readings.
const Reading* FindReading(std::string_view word);

}  // namespace tolvane
