#pragma once
#include <optional>

#include "ui/PaletteGeometry.h"
#include "ui/PalettePosition.h"

namespace tolvane {

// Selection moves over buttons and category headers, in reading order: a
// category's header comes before its buttons.
enum class PaletteMove { Up, Down, Left, Right, PageUp, PageDown, Home, End };

// The move a key makes, if it is one of the palette's movement keys.
std::optional<PaletteMove> MoveForKey(int key);

// Where `move` takes the selection from `from`. A button hidden in a collapsed
// band moves as if it were the band's header, except that Up and Left land on
// that header first. `pageHeight` is the visible height of the palette.
PalettePosition ApplyMove(const PaletteGeometry& geometry, PalettePosition from, PaletteMove move,
                          int pageHeight);

}  // namespace tolvane
