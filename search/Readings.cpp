#include "search/Readings.h"

#include <algorithm>

namespace tolvane {
namespace {

constexpr Reading kTable[] = {
#include "search/Readings.inc"
};

}  // namespace

const Reading* FindReading(std::string_view word) {
  // The table is sorted by the words' UTF-8 bytes, as string_view compares.
  const auto* found = std::lower_bound(std::begin(kTable), std::end(kTable), word,
                                       [](const Reading& entry, std::string_view w) { return std::string_view(entry.word) < w; });
  return found != std::end(kTable) && std::string_view(found->word) == word ? found : nullptr;
}

}  // namespace tolvane
