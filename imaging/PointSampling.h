#pragma once
// Point sampling of a square source onto an icon: the positions, and the
// search that never leaves a glyph with ink without any. Templates over how a
// source pixel is fetched, so the composer reads its placed glyph directly
// and the tests a painted canvas, through the same positions.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "imaging/Bitmap.h"
#include "imaging/Color.h"

namespace tolvane::sampling {

// The sampling positions: target index i of N reads the middle of the i-th
// of N equal spans of the source, (2i + 1) * side div 2N, so both ends of the
// source are read alike and a mirror-symmetric glyph stays symmetric. (The
// classic stretch, i * side div N, reads the faint first row and column and
// never the last side / N.) Every position may be moved by the same `shift`
// source pixels, within half a span either way; positions stay in the source.
inline int SampleIndex(int i, int count, int sourceCount, int shift) {
  const int middle = int(((2 * std::int64_t(i) + 1) * sourceCount) / (2 * std::int64_t(count)));
  return std::clamp(middle + shift, 0, sourceCount - 1);
}

inline int ShiftLimit(int count, int sourceCount) {
  return std::max(0, (sourceCount + 2 * count - 1) / (2 * count));
}

// The move along one axis that puts the position of the span holding
// `position` on it: at most half a span.
inline int ShiftOnto(int position, int count, int sourceCount) {
  const int i = std::min(count - 1, int((std::int64_t(position) * count) / sourceCount));
  return position - SampleIndex(i, count, sourceCount, 0);
}

struct Shift {
  int x = 0;
  int y = 0;
};

// Samples a square source of `side` pixels, whose pixel (x, y) `fetch` gives
// as blue, green, red bytes, onto the whole of `target`; true when some
// sampled pixel is not `background`.
template <typename Fetch>
bool SampleSquare(const Fetch& fetch, int side, Bitmap24& target, Shift shift, const std::uint8_t* background) {
  const int n = target.width();
  std::vector<int> columns(n), rows(n);
  for (int i = 0; i < n; ++i) {
    columns[i] = SampleIndex(i, n, side, shift.x);
    rows[i] = SampleIndex(i, n, side, shift.y);
  }
  bool inked = false;
  for (int y = 0; y < n; ++y) {
    std::uint8_t* to = target.row(y);
    for (int x = 0; x < n; ++x, to += Bitmap24::kBytesPerPixel) {
      const std::uint8_t* from = fetch(columns[x], rows[y]);
      std::memcpy(to, from, Bitmap24::kBytesPerPixel);
      inked = inked || std::memcmp(from, background, Bitmap24::kBytesPerPixel) != 0;
    }
  }
  return inked;
}

// Point sampling that never leaves a glyph with ink without any: the middle
// positions first; when they step over every stroke (a hairline thinner than
// the sampling step), the positions move together, one source pixel further
// each way in turn, until they meet one. Where even that misses (a mark much smaller than
// the step, as a wide margin makes it), the source moves under the positions,
// by less than a step across and down, so that its first ink pixel is read.
template <typename Fetch, typename FindFirstInk>
void ScaleSquare(const Fetch& fetch, int side, const FindFirstInk& findFirstInk, Bitmap24& target,
                 TColor background) {
  const std::uint8_t plain[3] = {BlueOf(background), GreenOf(background), RedOf(background)};
  if (SampleSquare(fetch, side, target, {}, plain)) return;
  const std::optional<std::pair<int, int>> firstInk = findFirstInk();
  if (!firstInk) return;
  const int limit = ShiftLimit(target.width(), side);
  for (int shift = 1; shift <= limit; ++shift)
    for (int signedShift : {shift, -shift})
      if (SampleSquare(fetch, side, target, {signedShift, signedShift}, plain)) return;
  SampleSquare(fetch, side, target,
               {ShiftOnto(firstInk->first, target.width(), side), ShiftOnto(firstInk->second, target.width(), side)},
               plain);
}

}  // namespace tolvane::sampling
