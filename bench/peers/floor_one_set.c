/* The floor a single icon set can cost: one process that opens one font file
 * with FreeType (no fontconfig, no C++ runtime), draws one character at 512
 * pixels, point-samples it to 48, 32 and 16 pixels, and writes three RGBA PNG
 * files with zlib, each flushed to disk. Nothing the real command needs
 * beyond that: no font fallback, no placement rules, no atomic replacement.
 *
 *   floor_one_set FONT_FILE CODEPOINT_HEX OUTPUT_FOLDER
 */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

enum { kCanvas = 512 };

static void put32(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

static size_t chunk(uint8_t* out, const char* type, const uint8_t* data, uint32_t size) {
  put32(out, size);
  memcpy(out + 4, type, 4);
  if (size) memcpy(out + 8, data, size);
  uLong crc = crc32(0, out + 4, 4 + size);
  put32(out + 8 + size, (uint32_t)crc);
  return 12 + size;
}

static int write_png(const char* path, const uint8_t* coverage, int n) {
  /* Black glyph on a transparent background, one filter byte per row. */
  size_t raw_size = (size_t)n * (1 + 4 * n);
  uint8_t* raw = calloc(raw_size, 1);
  for (int y = 0; y < n; ++y) {
    uint8_t* row = raw + (size_t)y * (1 + 4 * n);
    for (int x = 0; x < n; ++x) {
      uint8_t c = coverage[(size_t)(y * kCanvas / n) * kCanvas + (size_t)(x * kCanvas / n)];
      row[1 + 4 * x + 3] = c ? 255 : 0;
    }
  }
  uLongf packed_size = compressBound(raw_size);
  uint8_t* packed = malloc(packed_size);
  compress2(packed, &packed_size, raw, raw_size, 7);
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
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int ok = fd >= 0 && write(fd, file, at) == (ssize_t)at && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  free(raw);
  free(packed);
  free(file);
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) return 1;
  FT_Set_Pixel_Sizes(face, 0, kCanvas);
  if (FT_Load_Char(face, strtoul(argv[2], NULL, 16), FT_LOAD_RENDER | FT_LOAD_NO_HINTING)) return 1;
  uint8_t* coverage = calloc((size_t)kCanvas * kCanvas, 1);
  FT_Bitmap* bitmap = &face->glyph->bitmap;
  int top = (int)(face->size->metrics.ascender >> 6) - face->glyph->bitmap_top;
  for (unsigned y = 0; y < bitmap->rows; ++y)
    for (unsigned x = 0; x < bitmap->width; ++x) {
      int cx = face->glyph->bitmap_left + (int)x, cy = top + (int)y;
      if (cx >= 0 && cx < kCanvas && cy >= 0 && cy < kCanvas)
        coverage[(size_t)cy * kCanvas + (size_t)cx] = bitmap->buffer[y * (unsigned)bitmap->pitch + x];
    }
  static const int sizes[3] = {48, 32, 16};
  for (int i = 0; i < 3; ++i) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s_%d.png", argv[3], argv[2], sizes[i]);
    if (write_png(path, coverage, sizes[i])) return 1;
  }
  return 0;
}
