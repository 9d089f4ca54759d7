#pragma once
#include <string_view>
#include <vector>

namespace tolvane {

// Whether `code` extends the cluster before it (a mark, a selector, a joiner).
bool ExtendsCluster(char32_t code);

// `text` cut into its grapheme clusters as an icon's text holds them: a base
// character with what extends it, characters joined by a zero width joiner,
// pairs of regional indicators. A text that opens with an extender gives it
// a cluster of its own.
std::vector<std::u32string_view> TextClusters(std::u32string_view text);

}  // namespace tolvane
