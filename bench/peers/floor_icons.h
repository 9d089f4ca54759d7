/* What the floor programs share: one glyph drawn at 512 pixels with FreeType
 * and point-sampled into RGBA PNG files written with zlib. */
#ifndef FLOOR_ICONS_H
#define FLOOR_ICONS_H

#include <stdint.h>

#include <ft2build.h>
#include FT_FREETYPE_H

enum { kCanvas = 512 };

/* Draws `codepoint` of `face` (sized to the canvas) into `coverage`,
 * kCanvas * kCanvas bytes, cleared first; 0 on success. */
int floor_draw(FT_Face face, unsigned long codepoint, uint8_t* coverage);

/* Writes `coverage` point-sampled to n x n pixels as a PNG file at `path`,
 * flushed to disk when `flush` is set; 0 on success. */
int floor_write_png(const char* path, const uint8_t* coverage, int n, int flush);

#endif
