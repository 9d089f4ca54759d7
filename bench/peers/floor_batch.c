/* The floor a batch of icon sets can cost: two threads, each with its own
 * FreeType face on one font file, draw every listed character at 512 pixels
 * and write it point-sampled to 48, 32 and 16 pixels as RGBA PNG files with
 * zlib, straight under their final names; while they go on, the main thread
 * makes each group of 256 characters durable with one syncfs() of the whole
 * file system. Nothing the real command needs beyond that: no font
 * fallback, no placement rules, no atomic replacement, no per-file flush.
 *
 *   floor_batch FONT_FILE OUTPUT_FOLDER FIRST-LAST ...   (hexadecimal)
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "floor_icons.h"

enum { kThreads = 2, kGroup = 256 };

static const char* font_file;
static const char* folder;
static unsigned long* characters;
static size_t count;

static pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t drawn = PTHREAD_COND_INITIALIZER;
static size_t next_character;
static size_t* done_in_group;
static int failed;

static void* work(void* unused) {
  (void)unused;
  FT_Library library;
  FT_Face face;
  uint8_t* coverage = malloc((size_t)kCanvas * kCanvas);
  int ok = coverage && !FT_Init_FreeType(&library) && !FT_New_Face(library, font_file, 0, &face) &&
           !FT_Set_Pixel_Sizes(face, 0, kCanvas);
  static const int sizes[3] = {48, 32, 16};
  for (;;) {
    pthread_mutex_lock(&mutex);
    size_t index = next_character++;
    pthread_mutex_unlock(&mutex);
    if (index >= count) break;
    int bad = !ok || floor_draw(face, characters[index], coverage);
    for (int i = 0; i < 3 && !bad; ++i) {
      char path[4096];
      snprintf(path, sizeof path, "%s/%04lX_%d.png", folder, characters[index], sizes[i]);
      bad = floor_write_png(path, coverage, sizes[i], 0);
    }
    pthread_mutex_lock(&mutex);
    failed |= bad;
    ++done_in_group[index / kGroup];
    pthread_cond_signal(&drawn);
    pthread_mutex_unlock(&mutex);
  }
  free(coverage);
  return NULL;
}

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  font_file = argv[1];
  folder = argv[2];
  characters = malloc(0x10000 * sizeof *characters);
  for (int a = 3; a < argc; ++a) {
    unsigned long first, last;
    if (sscanf(argv[a], "%lx-%lx", &first, &last) != 2 || last < first || last > 0xFFFF) return 2;
    for (unsigned long c = first; c <= last && count < 0x10000; ++c) characters[count++] = c;
  }
  size_t groups = (count + kGroup - 1) / kGroup;
  done_in_group = calloc(groups + 1, sizeof *done_in_group);
  int folder_fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return 1;
  pthread_t threads[kThreads];
  for (int t = 0; t < kThreads; ++t)
    if (pthread_create(&threads[t], NULL, work, NULL)) return 1;
  for (size_t g = 0; g < groups; ++g) {
    size_t size = g + 1 < groups ? kGroup : count - g * kGroup;
    pthread_mutex_lock(&mutex);
    while (done_in_group[g] < size) pthread_cond_wait(&drawn, &mutex);
    pthread_mutex_unlock(&mutex);
    if (syncfs(folder_fd) != 0) failed = 1;
  }
  for (int t = 0; t < kThreads; ++t) pthread_join(threads[t], NULL);
  return failed ? 1 : 0;
}
