#include "imaging/OutlineColumns.h"

#include <algorithm>
#include <cstring>

#include FT_OUTLINE_H

namespace tolvane {
namespace {

constexpr FT_Pos kPixel = 64;  // 26.6

// One column, from pixel `left`, `width` wide: the outline is moved so that
// the column's left edge lies at the origin of a bitmap that is the column
// itself, inside the icon's rows.
FT_Error DrawColumn(FT_Library library, FT_Outline& outline, int size, int left, int width, Coverage& coverage) {
  FT_Bitmap column{};
  column.rows = unsigned(size);
  column.width = unsigned(width);
  column.pitch = size;
  column.buffer = coverage.data() + left;
  column.pixel_mode = FT_PIXEL_MODE_GRAY;
  column.num_grays = 256;
  FT_Outline_Translate(&outline, -left * kPixel, 0);
  const FT_Error error = FT_Outline_Get_Bitmap(library, &outline, &column);
  FT_Outline_Translate(&outline, left * kPixel, 0);
  return error;
}

// A column that overflowed may have drawn some of its rows: cleared before
// its halves draw them again.
void ClearColumn(int size, int left, int width, Coverage& coverage) {
  for (int row = 0; row < size; ++row) std::memset(coverage.data() + std::size_t(row) * size + left, 0, std::size_t(width));
}

FT_Error DrawSplitting(FT_Library library, FT_Outline& outline, int size, int left, int width, Coverage& coverage) {
  const FT_Error error = DrawColumn(library, outline, size, left, width, coverage);
  if (error != FT_Err_Raster_Overflow || width == 1) return error;
  ClearColumn(size, left, width, coverage);
  const int half = width / 2;
  if (const FT_Error first = DrawSplitting(library, outline, size, left, half, coverage)) return first;
  return DrawSplitting(library, outline, size, left + half, width - half, coverage);
}

}  // namespace

FT_Error DrawOutlineInColumns(FT_Library library, FT_Outline& outline, int size, int columnWidth, Coverage& coverage) {
  const int width = std::clamp(columnWidth, 1, size);
  for (int left = 0; left < size; left += width)
    if (const FT_Error error = DrawSplitting(library, outline, size, left, std::min(width, size - left), coverage))
      return error;
  return 0;
}

}  // namespace tolvane
