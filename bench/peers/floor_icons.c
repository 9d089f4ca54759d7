/*
 * Renders a character into a coverage map, then turns that map into a PNG assembled in memory and
 * written with one call. One floor_draw result can serve several floor_write_png calls, since
 * writing only reads the map. No state is kept between calls, so threads can work side by side,
 * each with its own face and map.
 */
#include "floor_icons.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <zlib.h>

static void put32(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

/* The length field counts the data alone, while the CRC also covers the four type bytes. The
   result, 12 + size, is how far the caller advances. */
static size_t chunk(uint8_t* out, const char* type, const uint8_t* data, uint32_t size) {
  put32(out, size);
  memcpy(out + 4, type, 4);
  if (size) memcpy(out + 8, data, size);
  uLong crc = crc32(0, out + 4, 4 + size);
  put32(out + 8 + size, (uint32_t)crc);
  return 12 + size;
}

int floor_draw(FT_Face face, unsigned long codepoint, uint8_t* coverage) {
  memset(coverage, 0, (size_t)kCanvas * kCanvas);
  if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_NO_HINTING)) return 1;
  FT_Bitmap* bitmap = &face->glyph->bitmap;
  /* The ascender is in 1/64 pixel: 30720 becomes 480, and a bitmap_top of 400 then puts the first
     row at 80. */
  int top = (int)(face->size->metrics.ascender >> 6) - face->glyph->bitmap_top;
  for (unsigned y = 0; y < bitmap->rows; ++y)
    for (unsigned x = 0; x < bitmap->width; ++x) {
      int cx = face->glyph->bitmap_left + (int)x, cy = top + (int)y;
      if (cx >= 0 && cx < kCanvas && cy >= 0 && cy < kCanvas)
        coverage[(size_t)cy * kCanvas + (size_t)cx] = bitmap->buffer[y * (unsigned)bitmap->pitch + x];
    }
  return 0;
}

int floor_write_png(const char* path, const uint8_t* coverage, int n, int flush) {
  /* Black glyph on a transparent background, one filter byte per row. */
  size_t raw_size = (size_t)n * (1 + 4 * n);
  uint8_t* raw = calloc(raw_size, 1);
  for (int y = 0; y < n; ++y) {
    uint8_t* row = raw + (size_t)y * (1 + 4 * n);
    for (int x = 0; x < n; ++x) {
      /* Integer scaling takes one source pixel without averaging: at n = 48, x = 47 reads column
         501. */
      uint8_t c = coverage[(size_t)(y * kCanvas / n) * kCanvas + (size_t)(x * kCanvas / n)];
      /* Any ink becomes fully opaque. Colour and filter bytes keep calloc's zero, meaning black
         and no filter. */
      row[1 + 4 * x + 3] = c ? 255 : 0;
    }
  }
  uLongf packed_size = compressBound(raw_size);
  uint8_t* packed = malloc(packed_size);
  compress2(packed, &packed_size, raw, raw_size, 7);
  /* The signature, three chunk frames and header data take 57 bytes, within the 128 spare. */
  uint8_t* file = malloc(packed_size + 128);
  size_t at = 0;
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  memcpy(file, signature, 8);
  at = 8;
  uint8_t header[13] = {0};
  put32(header, (uint32_t)n);
  put32(header + 4, (uint32_t)n);
  header[8] = 8;
  header[9] = 6;
  at += chunk(file + at, "IHDR", header, 13);
  at += chunk(file + at, "IDAT", packed, (uint32_t)packed_size);
  at += chunk(file + at, "IEND", NULL, 0);
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int ok = fd >= 0 && write(fd, file, at) == (ssize_t)at && (!flush || fsync(fd) == 0);
  if (fd >= 0 && close(fd) != 0) ok = 0;
  free(raw);
  free(packed);
  free(file);
  return ok ? 0 : 1;
}
