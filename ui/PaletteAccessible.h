#pragma once

class TCategoryButtons;

namespace tolvane {

// Screen readers see the palette as a list of categories, each a group named
// by its caption holding one button per symbol, named by code point and
// Unicode name ("U+23F0 ALARM CLOCK"). Installs the interfaces once; every
// palette calls it when it is made.
void InstallPaletteAccessibility();

// Tells assistive technology that the selection moved while the palette has
// the keyboard focus, so the newly selected category or button is read out.
void NotifyAccessibleSelection(TCategoryButtons& palette);

// Tells assistive technology that category `index` was folded or unfolded.
void NotifyAccessibleFold(TCategoryButtons& palette, int index);

}  // namespace tolvane
