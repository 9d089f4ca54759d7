/*
 * The function-local statics are built on first call, source before library.
 */
#include "tests/support/TestFonts.h"

namespace tolvane {

FontLibrary& InstalledFonts() {
  static FontSource source;
  static FontLibrary library(source);
  return library;
}

}  // namespace tolvane
