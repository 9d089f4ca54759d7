#pragma once
#include <vector>

namespace tolvane {

class ConfigFile;

// The symbols the user keeps coming back to: favourites, in the order they
// were added, and the last 32 symbols files were created for or that were
// copied, newest first. Read from and written to the group "symbols" of the
// settings file; the window's specified controls are not kept.
class KeptSymbols {
 public:
  static constexpr std::size_t kRecentCount = 32;

  // Reads what `config` holds; every change is saved to it at once.
  explicit KeptSymbols(ConfigFile& config);

  const std::vector<char32_t>& Favourites() const { return favourites_; }
  const std::vector<char32_t>& Recent() const { return recent_; }
  bool IsFavourite(char32_t c) const;

  void SetFavourite(char32_t c, bool favourite);
  void NoteUsed(char32_t c);

 private:
  void Write();

  ConfigFile& config_;
  std::vector<char32_t> favourites_;
  std::vector<char32_t> recent_;
};

}  // namespace tolvane
