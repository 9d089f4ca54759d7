/*
 * Turns key codes into collapse commands or selection moves, and computes where a move lands. Two
 * constant tables match the keys, and ApplyMove hands each direction to a helper that reads band
 * sizes and the column count from PaletteGeometry. Nothing here changes the selection or a band:
 * both results are returned for the caller to carry out. Left and Right stand in both tables, so
 * CollapseCommandForKey has to be asked first and MoveForKey only when it gives nullopt; otherwise
 * Left on an open header would move instead of collapsing it.
 */
#include "ui/PaletteKeyMoves.h"

#include <Qt>
#include <algorithm>
#include <array>
#include <utility>

namespace tolvane {
namespace {

constexpr std::array<std::pair<int, PaletteMove>, 8> kKeyMoves = {{
    {Qt::Key_Up, PaletteMove::Up},
    {Qt::Key_Down, PaletteMove::Down},
    {Qt::Key_Left, PaletteMove::Left},
    {Qt::Key_Right, PaletteMove::Right},
    {Qt::Key_PageUp, PaletteMove::PageUp},
    {Qt::Key_PageDown, PaletteMove::PageDown},
    {Qt::Key_Home, PaletteMove::Home},
    {Qt::Key_End, PaletteMove::End},
}};

enum class CtrlKey { Up, Down, Either };
enum class Pad { Any, KeypadOnly };
enum class CollapseScope { HeaderItChanges, SelectionsCategory, Everything };

struct CollapseKey {
  int key;
  CtrlKey ctrl;
  Pad pad;
  CollapseScope scope;
  CollapseAction action;
};

// The Ctrl conditions of the two Left rows exclude each other, as do those of the two Right rows,
// so a key press matches at most one row and their order doesn't matter.
constexpr std::array<CollapseKey, 7> kCollapseKeys = {{
    {Qt::Key_Left, CtrlKey::Up, Pad::Any, CollapseScope::HeaderItChanges, CollapseAction::Collapse},
    {Qt::Key_Right, CtrlKey::Up, Pad::Any, CollapseScope::HeaderItChanges, CollapseAction::Expand},
    {Qt::Key_Left, CtrlKey::Down, Pad::Any, CollapseScope::SelectionsCategory, CollapseAction::Collapse},
    {Qt::Key_Right, CtrlKey::Down, Pad::Any, CollapseScope::SelectionsCategory, CollapseAction::Expand},
    // The main keyboard's minus, plus and star are left for typing.
    {Qt::Key_Minus, CtrlKey::Either, Pad::KeypadOnly, CollapseScope::SelectionsCategory,
     CollapseAction::Collapse},
    {Qt::Key_Plus, CtrlKey::Either, Pad::KeypadOnly, CollapseScope::SelectionsCategory,
     CollapseAction::Expand},
    {Qt::Key_Asterisk, CtrlKey::Either, Pad::KeypadOnly, CollapseScope::Everything,
     CollapseAction::ExpandAll},
}};

bool CtrlMatches(CtrlKey wanted, bool ctrl) {
  // For Down the inner comparison is true, so `ctrl` must be true; for Up it is false, so `ctrl`
  // must be false.
  return wanted == CtrlKey::Either || (wanted == CtrlKey::Down) == ctrl;
}

std::optional<CollapseCommand> ApplyScope(const CollapseKey& row, PalettePosition selection,
                                          const PaletteGeometry& g) {
  switch (row.scope) {
    case CollapseScope::Everything: return CollapseCommand{row.action, -1};
    case CollapseScope::SelectionsCategory:
      if (selection.isNone()) return std::nullopt;
      // Given even when the band is already in the wanted state, so Ctrl+Left on a collapsed band
      // still counts as a collapse key and doesn't turn into a move.
      return CollapseCommand{row.action, selection.category};
    case CollapseScope::HeaderItChanges:
      if (!selection.isHeader()) return std::nullopt;
      // Left on a collapsed header compares true with true, and Right on an expanded one false
      // with false: nothing would change, so the key is left free to move the selection.
      if (g.band(selection.category).collapsed == (row.action == CollapseAction::Collapse))
        return std::nullopt;
      return CollapseCommand{row.action, selection.category};
  }
  return std::nullopt;
}

// An expanded band without items counts as having no buttons, so the moves pass over it just like
// a collapsed one.
bool ShowsButtons(const BandLayout& band) { return !band.collapsed && band.itemCount > 0; }

// The header of the next category, or `from` when there is none.
PalettePosition NextHeader(const PaletteGeometry& g, PalettePosition from) {
  return from.category + 1 < g.categoryCount() ? PalettePosition::Header(from.category + 1) : from;
}

// Where Up from a header lands: the first button of the previous category's
// last row, so that Down from there comes back to the header.
PalettePosition AboveHeader(const PaletteGeometry& g, int category) {
  if (category == 0) return PalettePosition::Header(0);
  const BandLayout& above = g.band(category - 1);
  if (!ShowsButtons(above)) return PalettePosition::Header(category - 1);
  // With 3 rows of 4 columns this is item 8.
  return PalettePosition::Button(category - 1, (above.rows - 1) * g.columns());
}

PalettePosition MoveUp(const PaletteGeometry& g, PalettePosition from) {
  if (from.isHeader()) return AboveHeader(g, from.category);
  // Items below columns() are the first row, so the header is next above them. A button hidden in
  // a collapsed band goes to its header from any row.
  if (!ShowsButtons(g.band(from.category)) || from.item < g.columns())
    return PalettePosition::Header(from.category);
  return PalettePosition::Button(from.category, from.item - g.columns());
}

PalettePosition MoveDown(const PaletteGeometry& g, PalettePosition from) {
  const BandLayout& band = g.band(from.category);
  if (!ShowsButtons(band)) return NextHeader(g, from);
  if (from.isHeader()) return PalettePosition::Button(from.category, 0);
  // The integer division drops the column: with 4 columns, item 6 gives (1 + 1) * 4 = 8. A start
  // at or past itemCount means the button is in the last row.
  const int nextRowStart = (from.item / g.columns() + 1) * g.columns();
  if (nextRowStart >= band.itemCount) return NextHeader(g, from);
  // A short last row may lack the column, so the move stops at its last button: with 10 items in 4
  // columns, item 7 aims for 11 and lands on 9.
  return PalettePosition::Button(from.category, std::min(from.item + g.columns(), band.itemCount - 1));
}

PalettePosition MoveLeft(const PaletteGeometry& g, PalettePosition from) {
  if (from.isButton())
    return ShowsButtons(g.band(from.category)) && from.item > 0
               ? PalettePosition::Button(from.category, from.item - 1)
               : PalettePosition::Header(from.category);
  // The first header has nothing before it, so Left stays there.
  if (from.category == 0) return from;
  const BandLayout& above = g.band(from.category - 1);
  return ShowsButtons(above) ? PalettePosition::Button(from.category - 1, above.itemCount - 1)
                             : PalettePosition::Header(from.category - 1);
}

PalettePosition MoveRight(const PaletteGeometry& g, PalettePosition from) {
  const BandLayout& band = g.band(from.category);
  if (!ShowsButtons(band)) return NextHeader(g, from);
  if (from.isHeader()) return PalettePosition::Button(from.category, 0);
  if (from.item + 1 < band.itemCount) return PalettePosition::Button(from.category, from.item + 1);
  return NextHeader(g, from);
}

PalettePosition MovePage(const PaletteGeometry& g, PalettePosition from, int distance) {
  // Measured from the top of what is visible for the position, so an expanded band's header pages
  // as its first row does. The sign of `distance` gives the direction, and nearestSlot clamps a y
  // beyond either end into the content.
  const int y = g.visibleRectOf(from).top() + distance;
  return g.nearestSlot(y, g.columnOf(from));
}

// Needs at least one band, which ApplyMove checks first. Only itemCount is looked at, so in a
// collapsed band the result is a hidden button.
PalettePosition LastSlot(const PaletteGeometry& g) {
  const int last = g.categoryCount() - 1;
  const int count = g.band(last).itemCount;
  return count > 0 ? PalettePosition::Button(last, count - 1) : PalettePosition::Header(last);
}

}  // namespace

std::optional<CollapseCommand> CollapseCommandForKey(int key, bool ctrl, bool keypad,
                                                     PalettePosition selection,
                                                     const PaletteGeometry& geometry) {
  for (const CollapseKey& row : kCollapseKeys)
    if (row.key == key && CtrlMatches(row.ctrl, ctrl) && (row.pad == Pad::Any || keypad))
      return ApplyScope(row, selection, geometry);
  return std::nullopt;
}

std::optional<PaletteMove> MoveForKey(int key) {
  for (const auto& [moveKey, move] : kKeyMoves)
    if (moveKey == key) return move;
  return std::nullopt;
}

PalettePosition ApplyMove(const PaletteGeometry& g, PalettePosition from, PaletteMove move,
                          int pageHeight) {
  // An empty palette gives no selection for every move, and the helpers may then index bands
  // freely.
  if (g.categoryCount() == 0) return {};
  // Tested before isNone(), so End reaches the last slot even with nothing selected, while the
  // other moves then start at the first header.
  if (move == PaletteMove::End) return LastSlot(g);
  if (move == PaletteMove::Home || from.isNone()) return PalettePosition::Header(0);
  switch (move) {
    case PaletteMove::Up: return MoveUp(g, from);
    case PaletteMove::Down: return MoveDown(g, from);
    case PaletteMove::Left: return MoveLeft(g, from);
    case PaletteMove::Right: return MoveRight(g, from);
    case PaletteMove::PageUp: return MovePage(g, from, -pageHeight);
    case PaletteMove::PageDown: return MovePage(g, from, pageHeight);
    // Both have returned above; they are listed so that the switch names every move.
    case PaletteMove::Home:
    case PaletteMove::End: break;
  }
  return from;
}

}  // namespace tolvane
