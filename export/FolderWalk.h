#pragma once
#include <span>
#include <string>

namespace tolvane {

// Folders below a folder descriptor, opened one level at a time, each with
// O_NOFOLLOW | O_DIRECTORY: a symbolic link at any level is never followed
// (ELOOP), a file there is ENOTDIR. No more than two descriptors are held at
// any moment, so a walk fits a small descriptor budget.

// The folder `parts` (one name a level) below `base`, created level by
// level where missing when `create` (mode 0777 less the umask). A descriptor
// for the last level (O_PATH: enough to create, rename and remove in it), or
// -1 with errno; `reached` is set to how many levels were opened.
int OpenFolderPath(int base, std::span<const std::string> parts, bool create, std::size_t* reached = nullptr);

// The same, opened for listing (O_RDONLY).
int OpenFolderForListing(int base, std::span<const std::string> parts);

// Removes the folders `parts` below `base`, deepest first, as long as they
// are empty.
void RemoveEmptyFolders(int base, std::span<const std::string> parts);

// Removes the entry `name` of the folder `base`: a folder with everything in
// it, depth first; a link, a file or anything else by its own name. Nothing
// is followed; what cannot be removed stays.
void RemoveTree(int base, const std::string& name);

}  // namespace tolvane
