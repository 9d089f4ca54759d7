/*
 * Decodes version 1 COLR paint data, and the first CPAL palette, from a font's big-endian bytes.
 * The constructor copies the whole COLR table; RootPaint, LayerPaint and ClipBox then look things
 * up in it, and ReadPaint decodes one paint at a time. Paints are named by their offset from the
 * table's start, so what one method hands out can be passed to the next. Ranges are checked with
 * Has, in 64-bit sums, before bytes are read. HasColrPaint and FirstPalette work on the face
 * directly and need no ColrTable.
 */
#include "imaging/ColrTable.h"

#include FT_COLOR_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace tolvane {
namespace {

// The bytes of `tag` from `offset`, `length` of them; false where the face
// has no such table or it is shorter.
bool ReadTable(FT_Face face, FT_ULong tag, FT_Long offset, unsigned char* out, FT_ULong length) {
  FT_ULong wanted = length;
  return FT_Load_Sfnt_Table(face, tag, offset, out, &wanted) == 0 && wanted == length;
}

std::uint32_t Big(const unsigned char* p, int bytes) {
  // Big-endian, most significant byte first: 01 02 gives 258. More than four bytes would push the
  // first ones out of the result.
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

// The header's offsets: base glyph list, layer list, clip list (version 1).
constexpr int kHeaderSize = 34;

// Variable paints have odd format numbers, one above their static twin, such as 5 beside 4. Format
// 11, a reference to another glyph, is odd but has no twin.
bool IsVariable(int format) { return format >= 3 && format <= 31 && format % 2 == 1 && format != 11; }

}  // namespace

ColrTable::ColrTable(FT_Face face) {
  FT_ULong length = 0;
  // A null buffer with a zero length makes FreeType report the table's size without copying
  // anything.
  if (!face || !FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_COLR, 0, nullptr, &length) != 0) return;
  if (length < kHeaderSize) return;
  bytes_.resize(length);
  // Version 0 tables have none of the lists read below, so their bytes are dropped.
  if (!ReadTable(face, TTAG_COLR, 0, bytes_.data(), length) || U16(0) < 1) {
    bytes_.clear();
    return;
  }
  // Each offset counts from the table's start, and zero means the list is absent.
  baseGlyphList_ = U32(14);
  layerList_ = U32(18);
  clipList_ = U32(22);
}

bool ColrTable::RootPaint(FT_UInt glyph, std::uint32_t& paint) const {
  if (baseGlyphList_ == 0 || !Has(baseGlyphList_, 4)) return false;
  const std::uint32_t count = U32(baseGlyphList_);
  // The whole array of 6-byte records is checked once, so the search below needs no checks of its
  // own. The product is 64-bit because a count near the 32-bit limit would wrap to a small size
  // and pass.
  if (!Has(std::uint64_t(baseGlyphList_) + 4, std::uint64_t(count) * 6)) return false;
  std::uint32_t low = 0, high = count;
  while (low < high) {
    // The records are sorted by glyph id, two bytes of id and then four of offset, so halving the
    // range finds the glyph.
    const std::uint32_t middle = low + (high - low) / 2;
    const std::uint32_t at = baseGlyphList_ + 4 + middle * 6;
    const std::uint32_t id = U16(at);
    if (id < glyph) {
      low = middle + 1;
    } else if (id > glyph) {
      high = middle;
    } else {
      // The offset counts from the start of the list, not from the record. Zero, or a target past
      // the table's end, counts as no paint.
      const std::uint64_t target = std::uint64_t(baseGlyphList_) + U32(at + 2);
      if (U32(at + 2) == 0 || !Has(target, 1)) return false;
      paint = std::uint32_t(target);
      return true;
    }
  }
  return false;
}

bool ColrTable::LayerPaint(std::uint32_t index, std::uint32_t& paint) const {
  if (layerList_ == 0 || !Has(layerList_, 4) || index >= U32(layerList_)) return false;
  // After the four-byte count come four-byte offsets, again relative to the list: index 3 is read
  // at layerList_ + 16.
  const std::uint64_t at = std::uint64_t(layerList_) + 4 + std::uint64_t(index) * 4;
  if (!Has(at, 4)) return false;
  const std::uint64_t target = std::uint64_t(layerList_) + U32(std::uint32_t(at));
  if (!Has(target, 1)) return false;
  paint = std::uint32_t(target);
  return true;
}

// An Offset24 to a child table, from the start of `paint`.
bool ColrTable::Child(std::uint32_t paint, std::uint32_t at, std::uint32_t& child) const {
  // The three bytes at `at` must already be known to lie in the table, as ReadPaint's size check
  // ensures. Zero means no child, so an accepted child lies after its parent.
  const std::uint32_t offset = U24(at);
  const std::uint64_t target = std::uint64_t(paint) + offset;
  if (offset == 0 || !Has(target, 1)) return false;
  child = std::uint32_t(target);
  return true;
}

// The numbers after the first child offset (or the format byte), in the
// order the format stores them, and the kind they make.
bool ColrTable::ReadNumbers(std::uint32_t at, int format, ColrPaint& paint) const {
  auto shorts = [&](std::uint32_t from, int count, bool f2dot14) {
    for (int i = 0; i < count; ++i) paint.v[i] = f2dot14 ? F2Dot14(from + 2 * i) : S16(from + 2 * i);
  };
  // Variants collapse into three formats, so users of ColrPaint meet fewer kinds: scales become
  // 16, rotations 24, skews 28. A centre follows the main numbers. Format 22 with scale 0.5 about
  // (100, 200) becomes format 16 with 0.5, 0.5, 100, 200. Angles count in half turns, 1.0 being
  // 180 degrees.
  switch (format) {
    case 14: shorts(at, 2, false); return true;
    case 16: shorts(at, 2, true); return true;
    case 18: shorts(at, 2, true); paint.v[2] = S16(at + 4), paint.v[3] = S16(at + 6); paint.format = 16; return true;
    case 20: paint.v[0] = paint.v[1] = F2Dot14(at); paint.format = 16; return true;
    case 22:
      paint.v[0] = paint.v[1] = F2Dot14(at), paint.v[2] = S16(at + 2), paint.v[3] = S16(at + 4);
      paint.format = 16;
      return true;
    case 24: paint.v[0] = F2Dot14(at); return true;
    case 26: paint.v[0] = F2Dot14(at), paint.v[1] = S16(at + 2), paint.v[2] = S16(at + 4); paint.format = 24; return true;
    case 28: shorts(at, 2, true); return true;
    case 30: shorts(at, 2, true); paint.v[2] = S16(at + 4), paint.v[3] = S16(at + 6); paint.format = 28; return true;
  }
  return false;
}

bool ColrTable::ReadPaint(std::uint32_t offset, ColrPaint& paint) const {
  if (!Has(offset, 1)) return false;
  const int stored = int(U8(offset));
  // A variable paint starts with the same fields as its static twin, so it is read as that one, at
  // its default values.
  const int format = IsVariable(stored) ? stored - 1 : stored;
  // Bytes each static format takes.
  static const int kSizes[33] = {0, 6, 5, 0, 16, 0, 16, 0, 12, 0, 6, 3, 7, 0, 8, 0, 8, 0, 12, 0, 6, 0, 10,
                                 0, 6, 0, 10, 0, 8, 0, 12, 0, 8};
  // The format is range-checked before it indexes the table, where zero marks numbers without a
  // static layout. The size check covers the fixed fields read below.
  if (format < 1 || format > 32 || kSizes[format] == 0 || !Has(offset, std::uint32_t(kSizes[format]))) return false;
  paint = ColrPaint{};
  paint.format = format;
  const std::uint32_t at = offset + 1;
  switch (format) {
    case 1:
      paint.layerCount = U8(at), paint.firstLayer = U32(at + 1);
      return true;
    case 2:
      paint.paletteIndex = std::uint16_t(U16(at)), paint.alpha = F2Dot14(at + 2);
      return true;
    case 4: case 6: case 8:
      if (!Child(offset, at, paint.colorLine)) return false;
      // The format number has lost this by now, and ColorStops needs it to know how long a stop
      // is.
      paint.variableLine = IsVariable(stored);
      for (int i = 0; i < (format == 8 ? 4 : 6); ++i) {
        // Radii are unsigned, so 40000 must not be read as a negative number. Sweep angles are
        // stored less one half turn, so -1.0 means 0 degrees and 0 means 180.
        const bool radius = format == 6 && (i == 2 || i == 5);
        const bool angle = format == 8 && i >= 2;
        paint.v[i] = radius ? double(U16(at + 3 + 2 * i)) : angle ? (F2Dot14(at + 3 + 2 * i) + 1.0) : S16(at + 3 + 2 * i);
      }
      return true;
    case 10:
      if (!Child(offset, at, paint.child)) return false;
      paint.glyph = std::uint16_t(U16(at + 3));
      return true;
    case 11:
      paint.glyph = std::uint16_t(U16(at));
      return true;
    case 12: {
      std::uint32_t matrix = 0;
      // The matrix is a table of its own, outside the size checked above, so its 24 bytes are
      // checked here: six four-byte numbers.
      if (!Child(offset, at, paint.child) || !Child(offset, at + 3, matrix) || !Has(matrix, 24)) return false;
      for (int i = 0; i < 6; ++i) paint.v[i] = Fixed(matrix + 4 * i);
      return true;
    }
    case 32:
      paint.compositeMode = int(U8(at + 3));
      return Child(offset, at, paint.child) && Child(offset, at + 4, paint.backdrop);
    default:
      // The transform formats remain, with their numbers right after the three-byte child offset.
      return Child(offset, at, paint.child) && ReadNumbers(at + 3, format, paint);
  }
}

bool ColrTable::ColorStops(const ColrPaint& paint, unsigned limit, std::vector<ColrStop>& stops, int& extend) const {
  const std::uint32_t line = paint.colorLine;
  if (!Has(line, 3)) return false;
  extend = int(U8(line));
  const std::uint32_t count = U16(line + 1);
  // A variable stop has four more bytes, a variation index, which are stepped over.
  const std::uint32_t size = paint.variableLine ? 10 : 6;
  // Stops past `limit` are dropped without failing. Stops are appended to what the vector holds,
  // and a truncated line returns false with the earlier ones still in it.
  for (std::uint32_t i = 0; i < count && i < limit; ++i) {
    const std::uint64_t at = std::uint64_t(line) + 3 + std::uint64_t(i) * size;
    if (!Has(at, 6)) return false;
    const std::uint32_t p = std::uint32_t(at);
    stops.push_back(ColrStop{F2Dot14(p), std::uint16_t(U16(p + 2)), F2Dot14(p + 4)});
  }
  return true;
}

bool ColrTable::ClipBox(FT_UInt glyph, FontBox& box) const {
  if (clipList_ == 0 || !Has(clipList_, 5) || U8(clipList_) != 1) return false;
  const std::uint32_t count = U32(clipList_ + 1);
  // The first record whose range holds the glyph decides, both ends included. A count larger than
  // the table can hold ends at the check inside the loop.
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t at = std::uint64_t(clipList_) + 5 + std::uint64_t(i) * 7;
    if (!Has(at, 7)) return false;
    const std::uint32_t p = std::uint32_t(at);
    if (glyph < U16(p) || glyph > U16(p + 2)) continue;
    const std::uint64_t clip = std::uint64_t(clipList_) + U24(p + 4);
    // Format 2 is the variable box; its first nine bytes match format 1, so its default box is
    // used.
    if (!Has(clip, 9) || (U8(std::uint32_t(clip)) != 1 && U8(std::uint32_t(clip)) != 2)) return false;
    const std::uint32_t c = std::uint32_t(clip);
    box = FontBox{S16(c + 1), S16(c + 3), S16(c + 5), S16(c + 7)};
    return true;
  }
  return false;
}

bool HasColrPaint(FT_Face face, FT_UInt glyph) {
  // The same search as RootPaint, but fetching only the header and one record at a time, so asking
  // about a glyph does not copy the table. A list of 1000 records takes at most ten record reads.
  unsigned char header[kHeaderSize];
  if (!face || !FT_IS_SFNT(face) || !ReadTable(face, TTAG_COLR, 0, header, kHeaderSize)) return false;
  if (Big(header, 2) < 1) return false;
  const std::uint32_t list = Big(header + 14, 4);
  unsigned char word[6];
  if (list == 0 || !ReadTable(face, TTAG_COLR, FT_Long(list), word, 4)) return false;
  std::uint32_t low = 0, high = Big(word, 4);
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (!ReadTable(face, TTAG_COLR, FT_Long(list + 4 + std::uint64_t(middle) * 6), word, 6)) return false;
    const std::uint32_t id = Big(word, 2);
    if (id == glyph) return Big(word + 2, 4) != 0;
    if (id < glyph) low = middle + 1;
    else high = middle;
  }
  return false;
}

std::vector<FT_Color> FirstPalette(FT_Face face) {
  std::vector<FT_Color> colors;
  FT_Palette_Data data{};
  FT_Color* selected = nullptr;
  if (FT_Palette_Data_Get(face, &data) == 0 && data.num_palettes > 0 && FT_Palette_Select(face, 0, &selected) == 0 &&
      selected) {
    // The colours FreeType returns belong to the face, so they are copied out.
    colors.assign(selected, selected + data.num_palette_entries);
    return colors;
  }
  // FreeType builds without palette selection: read the table directly.
  FT_ULong length = 0;
  // 14 bytes hold the 12-byte header and the first palette's start index, read below.
  if (!face || !FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_CPAL, 0, nullptr, &length) != 0 || length < 14)
    return colors;
  std::vector<unsigned char> cpal(length);
  if (!ReadTable(face, TTAG_CPAL, 0, cpal.data(), length)) return colors;
  const std::uint32_t entries = Big(&cpal[2], 2), palettes = Big(&cpal[4], 2), records = Big(&cpal[6], 2);
  const std::uint64_t array = Big(&cpal[8], 4);
  if (palettes == 0) return colors;
  const std::uint32_t first = Big(&cpal[12], 2);
  // Palettes share one array of colour records, so palette 0 must fit both the declared record
  // count and the table's real length.
  if (std::uint64_t(first) + entries > records || array + (std::uint64_t(first) + entries) * 4 > length) return colors;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const unsigned char* c = &cpal[array + (std::uint64_t(first) + i) * 4];
    // CPAL stores blue, green, red, alpha, the same order as FT_Color's fields.
    colors.push_back(FT_Color{c[0], c[1], c[2], c[3]});
  }
  return colors;
}

}  // namespace tolvane
