/* Preloaded into the command to stand for a file system whose renames take
 * no flags (no RENAME_NOREPLACE, no RENAME_EXCHANGE), as FAT and many FUSE
 * and network file systems: renameat2() with flags fails with EINVAL; plain
 * renames go through. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdio.h>

int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned int flags) {
  if (flags != 0) {
    errno = EINVAL;
    return -1;
  }
  return renameat(from_folder, from, to_folder, to);
}
