#pragma once

namespace tolvane {

// A place in the palette that can be selected: nothing, a category's header
// (item -1) or a button. Indices rather than pointers, so moves can do
// arithmetic on them.
struct PalettePosition {
  int category = -1;
  int item = -1;

  static PalettePosition Header(int category) { return {category, -1}; }
  static PalettePosition Button(int category, int item) { return {category, item}; }

  bool isNone() const { return category < 0; }
  bool isHeader() const { return category >= 0 && item < 0; }
  bool isButton() const { return category >= 0 && item >= 0; }

  friend bool operator==(const PalettePosition&, const PalettePosition&) = default;
};

}  // namespace tolvane
