/*
 * Finds a glyph's document in the font's `SVG ` table through FreeType and returns it as plain
 * text. FindEntry walks the table's index for the range that holds the glyph; HasSvgDocument stops
 * there, while LoadSvgDocument goes on to copy the bytes and inflate them if they are gzipped.
 * Offsets and lengths come from the font, so they are checked against the table's size before
 * anything is read.
 */
#include "imaging/SvgTable.h"

#include <vector>

#include FT_TRUETYPE_TABLES_H
#include <zlib.h>

namespace tolvane {
namespace {

constexpr FT_ULong kSvgTag = FT_MAKE_TAG('S', 'V', 'G', ' ');
constexpr std::size_t kHeaderBytes = 10;
// An entry holds the first and last glyph (16 bits each), then the document's offset and length
// (32 bits each).
constexpr std::size_t kEntryBytes = 12;

// Font tables are big-endian: the bytes 01 02 read as 258. The first byte is widened before the
// shift.
std::uint32_t ReadU16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
std::uint32_t ReadU32(const std::uint8_t* p) { return ReadU16(p) << 16 | ReadU16(p + 2); }

// `length` bytes of the table from `offset`; none where they run past its end.
std::optional<std::vector<std::uint8_t>> ReadTable(FT_Face face, std::uint64_t offset, std::uint64_t length) {
  FT_ULong size = 0;
  if (FT_Load_Sfnt_Table(face, kSvgTag, 0, nullptr, &size) != 0) return std::nullopt;
  // Subtracting avoids a sum that could wrap. In a table of 100 bytes, offset 90 with length 20
  // fails because 20 > 10.
  if (offset > size || length > size - offset) return std::nullopt;
  std::vector<std::uint8_t> bytes(length);
  // FreeType takes a length of 0 as a question about the table's size, so an empty read must not
  // reach it.
  if (length == 0) return bytes;
  FT_ULong read = FT_ULong(length);
  if (FT_Load_Sfnt_Table(face, kSvgTag, FT_Long(offset), bytes.data(), &read) != 0 || read != length)
    return std::nullopt;
  return bytes;
}

// Where the glyph's document lies in the table.
struct DocumentEntry {
  std::uint64_t offset = 0;  // from the table's start
  std::uint64_t length = 0;
  FT_UInt first = 0, last = 0;
};

std::optional<DocumentEntry> FindEntry(FT_Face face, FT_UInt glyph) {
  if (!face || !FT_IS_SFNT(face)) return std::nullopt;
  const auto header = ReadTable(face, 0, kHeaderBytes);
  if (!header || ReadU16(header->data()) != 0) return std::nullopt;
  const std::uint64_t list = ReadU32(header->data() + 2);
  const auto count = ReadTable(face, list, 2);
  if (!count) return std::nullopt;
  const std::uint32_t entries = ReadU16(count->data());
  // The count has 16 bits, so the index is at most 65535 * 12 = 786420 bytes, and ReadTable
  // refuses one that runs past the table.
  const auto index = ReadTable(face, list + 2, std::uint64_t(entries) * kEntryBytes);
  if (!index) return std::nullopt;
  // The index should be sorted; a linear walk reads a damaged one the same.
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint8_t* entry = index->data() + std::size_t(i) * kEntryBytes;
    const FT_UInt first = ReadU16(entry), last = ReadU16(entry + 2);
    if (glyph < first || glyph > last) continue;
    // Document offsets count from the start of the list, not of the table: a list at 10 and an
    // offset of 26 give 36.
    DocumentEntry found{list + ReadU32(entry + 4), ReadU32(entry + 8), first, last};
    FT_ULong size = 0;
    FT_Load_Sfnt_Table(face, kSvgTag, 0, nullptr, &size);
    // If the size query failed, `size` is still 0 and the entry is refused. The first range that
    // holds the glyph decides; later entries are not tried.
    if (found.length == 0 || found.offset > size || found.length > size - found.offset) return std::nullopt;
    return found;
  }
  return std::nullopt;
}

bool Gzipped(const std::uint8_t* data, std::size_t size) {
  return size >= 3 && data[0] == 0x1F && data[1] == 0x8B && data[2] == 0x08;
}

// The gzip stream inflated, stopping at the cap.
std::optional<std::string> Inflate(const std::vector<std::uint8_t>& packed) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib expect a gzip wrapper and not a zlib one.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(packed.data());
  // The narrowing loses nothing, since LoadSvgDocument has already held the packed size to the
  // cap.
  stream.avail_in = uInt(packed.size());
  std::string text;
  int status = Z_OK;
  char chunk[65536];
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    text.append(chunk, sizeof chunk - stream.avail_out);
    // Checked after each chunk, so the text exceeds the cap by at most one chunk before inflation
    // stops. This replaces even a finished status, so an oversized document is refused.
    if (text.size() > kMaxSvgDocumentBytes) status = Z_MEM_ERROR;
    else if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_DATA_ERROR;  // cut short
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return text;
}

}  // namespace

bool HasSvgDocument(FT_Face face, FT_UInt glyph) { return FindEntry(face, glyph).has_value(); }

std::optional<SvgDocument> LoadSvgDocument(FT_Face face, FT_UInt glyph) {
  const std::optional<DocumentEntry> entry = FindEntry(face, glyph);
  // The cap applies to the stored length first, before memory is set aside for it.
  if (!entry || entry->length > kMaxSvgDocumentBytes) return std::nullopt;
  const auto bytes = ReadTable(face, entry->offset, entry->length);
  if (!bytes) return std::nullopt;
  SvgDocument document{{}, entry->first, entry->last};
  if (Gzipped(bytes->data(), bytes->size())) {
    std::optional<std::string> text = Inflate(*bytes);
    if (!text) return std::nullopt;
    document.text = std::move(*text);
  } else {
    document.text.assign(bytes->begin(), bytes->end());
  }
  // The renderer would inflate a second layer itself, without a cap.
  if (Gzipped(reinterpret_cast<const std::uint8_t*>(document.text.data()), document.text.size())) return std::nullopt;
  return document;
}

}  // namespace tolvane
