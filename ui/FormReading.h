#pragma once
#include <optional>
#include <string>

#include <sys/stat.h>

#include "export/FileFormat.h"
#include "export/OutputFolder.h"
#include "ui/TCategoryButtons.h"
#include "ui/TRadioGroup.h"

// Reading the window's controls as they stand, for the form and the
// features beyond it alike.

namespace tolvane {

// The palette's current character: the caption of its selected button.
inline std::optional<char16_t> CurrentCharacter(const TCategoryButtons& palette) {
  const TButtonItem* item = palette.SelectedButton();
  if (!item || item->Caption.isEmpty()) return std::nullopt;
  return char16_t(item->Caption.at(0).unicode());
}

// The format the file-type choice stands for: its items are the formats'
// extensions, in the order of the formats' table.
inline FileFormat ChosenFormat(const TRadioGroup& choice) {
  const auto formats = FileFormats();
  const int index = choice.ItemIndex();
  return index >= 0 && std::size_t(index) < formats.size() ? formats[std::size_t(index)].format : FileFormat::kPng;
}

// The file system's answer for a path as bytes.
inline bool IsFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A save folder that could not be worked out or made at start is reported by
// the first export that needs it, with the real reason, unless it has
// appeared since.
inline void CheckSaveFolder(const std::string& path, const std::optional<OutputFolderError>& problem) {
  if (problem && !IsFolder(path)) throw *problem;
}

}  // namespace tolvane
