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

enum class CollapseAction { Collapse, Expand, ExpandAll };

struct CollapseCommand {
  CollapseAction action;
  int category;  // -1 for ExpandAll
};

// The collapse or expand a key asks for, given the selection. Plain Left and
// Right only count on a header they would change, so that otherwise they move;
// Ctrl+Left, Ctrl+Right and the keypad's plus and minus act on the category of
// the selection, whether a button or a header; star expands every category.
// Minus, plus and star count only from the keypad (`keypad`).
std::optional<CollapseCommand> CollapseCommandForKey(int key, bool ctrl, bool keypad,
                                                     PalettePosition selection,
                                                     const PaletteGeometry& geometry);

}  // namespace tolvane
