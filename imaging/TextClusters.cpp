/*
 * Cuts a text into clusters in one pass, deciding at each character whether it joins the one
 * before. The results are views into the caller's text, which must outlive them.
 */
#include "imaging/TextClusters.h"

#include <algorithm>

#include "imaging/ClusterExtenders.h"

namespace tolvane {
namespace {

bool InRange(char32_t code, const CodeRange& range) { return code >= range.first && code <= range.last; }

}  // namespace

bool ExtendsCluster(char32_t code) {
  return std::any_of(kClusterExtenders.begin(), kClusterExtenders.end(),
                     [code](const CodeRange& range) { return InRange(code, range); });
}

std::vector<std::u32string_view> TextClusters(std::u32string_view text) {
  std::vector<std::u32string_view> clusters;
  std::size_t start = 0;
  bool pairedFlag = false;  // the cluster's regional indicators already make a flag
  // Runs one step past the last character to close the final cluster; an empty text yields none.
  for (std::size_t at = 1; at <= text.size(); ++at) {
    if (at < text.size()) {
      const char32_t code = text[at], before = text[at - 1];
      // Four indicators in a row give two flags: the third is at distance 2 from the start and so
      // opens a new cluster.
      const bool flagHalf = InRange(code, kRegionalIndicators) && InRange(before, kRegionalIndicators) &&
                            at - start == 1 && !pairedFlag;
      if (ExtendsCluster(code) || before == kZeroWidthJoiner || flagHalf) {
        pairedFlag = pairedFlag || flagHalf;
        continue;
      }
    }
    clusters.push_back(text.substr(start, at - start));
    start = at;
    pairedFlag = false;
  }
  return clusters;
}

}  // namespace tolvane
