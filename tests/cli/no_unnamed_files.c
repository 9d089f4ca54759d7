/* Preloaded into the command to stand for a file system without unnamed
 * files: every open with O_TMPFILE fails with EOPNOTSUPP, as on such a file
 * system; every other open goes through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/types.h>

typedef int (*OpenAt)(int, const char*, int, ...);

static int refused(int flags) { return (flags & O_TMPFILE) == O_TMPFILE; }

static int forward(const char* symbol, int folder, const char* path, int flags, mode_t mode) {
  if (refused(flags)) {
    errno = EOPNOTSUPP;
    return -1;
  }
  OpenAt next;
  *(void**)&next = dlsym(RTLD_NEXT, symbol);  /* the way POSIX gives for a function */
  return next(folder, path, flags, mode);
}

static mode_t mode_of(int flags, va_list arguments) {
  return (flags & O_CREAT) || refused(flags) ? va_arg(arguments, mode_t) : 0;
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  return forward("openat", folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  return forward("openat64", folder, path, flags, mode);
}
