#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "export/ByteBuffer.h"
#include "export/FileFormat.h"
#include "export/IconKit.h"
#include "imaging/PreviewComposer.h"

namespace tolvane {

// What every character of a batch becomes.
struct IconRecipe {
  PreviewOptions look;  // its character is set for each character in turn
  FileFormat format = FileFormat::kPng;
  std::vector<int> sizes = {48, 32, 16};
  bool multiIco = false;  // one icon file holding every size
};

// A character's files, named and encoded, in writing order.
using IconFiles = std::vector<std::pair<std::string, Bytes>>;

IconFiles MakeIconFiles(const IconRecipe& recipe, char16_t character);

struct BatchHooks {
  std::function<void(const std::string& path)> placed;  // after each file is in place
  std::function<void(std::size_t characters)> progress;  // after each group of files
  std::function<bool()> stopRequested;                   // checked after each character
};

// Writes the files of `characters` into `folder`, in order. Characters are
// drawn on worker threads while earlier ones are written; the files of a
// group of characters are made durable together, then put in place one by
// one. Returns how many characters were written: all of them, or fewer when
// a stop was requested, after finishing the group in progress. A failure
// throws FileWriteError after the files before it are in place.
std::size_t WriteIconBatch(const IconRecipe& recipe, std::span<const char16_t> characters,
                           const std::string& folder, const BatchHooks& hooks);

// Writes the set `kit` of each of `characters` into its own folder in
// `folder` (WriteKitFiles), drawn on worker threads as above. Each set is
// staged whole before any of its files is placed; a stop is taken after the
// set in progress. A failure throws FileWriteError: the sets before it stay.
std::size_t WriteKitBatch(IconKit kit, const PreviewOptions& look, std::optional<RenderMode> render,
                          std::span<const char16_t> characters, const std::string& folder, const BatchHooks& hooks);

}  // namespace tolvane
