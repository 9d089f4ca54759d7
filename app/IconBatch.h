#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "export/IconRequest.h"
#include "imaging/FontSource.h"

namespace tolvane {

struct BatchHooks {
  std::function<void(const std::string& path)> placed;  // after each file is in place
  std::function<void(std::size_t characters)> progress;  // after each group of files; after each set
  std::function<bool()> stopRequested;                   // checked after each character
};

// Writes the plan's files (not a set's) of `characters` into `folder`, in
// order. Characters are drawn in `fonts` on worker threads, each with a
// library of its own, while earlier ones are written; the files of a
// group of characters are made durable together, then put in place one by
// one. Returns how many characters were written: all of them, or fewer when
// a stop was requested, after finishing the group in progress. A failure
// throws FileWriteError after the files before it are in place.
std::size_t WriteIconBatch(const FontSource& fonts, const IconPlan& plan, std::span<const char32_t> characters,
                           const std::string& folder, const BatchHooks& hooks);

// Writes the plan's set of each of `characters` into its own folder in
// `folder` (WriteKitFiles), drawn on worker threads as above. Each set is
// staged whole before any of its files is placed; a stop is taken after the
// set in progress. A failure throws FileWriteError: the sets before it stay.
std::size_t WriteKitBatch(const FontSource& fonts, const IconPlan& plan, std::span<const char32_t> characters,
                          const std::string& folder, const BatchHooks& hooks);

}  // namespace tolvane
