/* The floor a single icon set can cost: one process that opens one font file
 * with FreeType (no fontconfig, no C++ runtime), draws one character at 512
 * pixels, point-samples it to 48, 32 and 16 pixels, and writes three RGBA PNG
 * files with zlib, each flushed to disk. Nothing the real command needs
 * beyond that: no font fallback, no placement rules, no atomic replacement.
 *
 *   floor_one_set FONT_FILE CODEPOINT_HEX OUTPUT_FOLDER
 */
#include <stdio.h>
#include <stdlib.h>

#include "floor_icons.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) return 1;
  FT_Set_Pixel_Sizes(face, 0, kCanvas);
  uint8_t* coverage = malloc((size_t)kCanvas * kCanvas);
  if (!coverage || floor_draw(face, strtoul(argv[2], NULL, 16), coverage)) return 1;
  static const int sizes[3] = {48, 32, 16};
  for (int i = 0; i < 3; ++i) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s_%d.png", argv[3], argv[2], sizes[i]);
    if (floor_write_png(path, coverage, sizes[i], 1)) return 1;
  }
  return 0;
}
