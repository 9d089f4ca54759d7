#pragma once
#include <functional>
#include <vector>

class QSettings;

namespace tolvane {

class ConfigFile;

// The symbols the user keeps coming back to: favourites, in the order they
// were added, and the last 32 symbols files were created for or that were
// copied, newest first. Read from and written to the group "symbols" of the
// settings file; the window's specified controls are not kept. Each change
// is made to the file as it stands (add one, remove one, move one to the
// front), so two windows open at once keep each other's symbols.
class KeptSymbols {
 public:
  static constexpr std::size_t kRecentCount = 32;

  // Reads what `config` holds; every change is saved to it at once.
  explicit KeptSymbols(ConfigFile& config);

  const std::vector<char32_t>& Favourites() const { return favourites_; }
  const std::vector<char32_t>& Recent() const { return recent_; }
  bool IsFavourite(char32_t c) const;

  // Each saves at once; false when the file could not be written (the
  // change then lives for this run, and the failure was reported once).
  bool SetFavourite(char32_t c, bool favourite);
  bool NoteUsed(char32_t c);

  // Reads again what the file holds now, as other windows left it.
  void Reload();

 private:
  // Applies `change` to the lists as the file holds them, and saves.
  bool Change(const std::function<void(std::vector<char32_t>& favourites, std::vector<char32_t>& recent)>& change);
  void ReadFrom(QSettings& settings);

  ConfigFile& config_;
  std::vector<char32_t> favourites_;
  std::vector<char32_t> recent_;
  bool unsaved_ = false;  // a change could not be written this run
};

}  // namespace tolvane
