/*
 * Holds two lists of code points in memory and writes them to the settings as text. SetFavourite
 * and NoteUsed both go through Change, which reads the lists again from the settings it is handed,
 * alters them and stores both. A failed save sets unsaved_, and from then on Reload leaves the
 * lists in memory alone.
 */
#include "ui/KeptSymbols.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>

#include "palette/SymbolRanges.h"
#include "ui/ConfigFile.h"

namespace tolvane {
namespace {

// Code points as space-separated hexadecimal ("2603 23F0"); anything that is
// not a palette character, and repeats, are dropped.
std::vector<char32_t> ReadCodes(const QSettings& settings, const char* key, std::size_t most) {
  std::vector<char32_t> codes;
  for (const QString& word : settings.value(key).toString().split(' ', Qt::SkipEmptyParts)) {
    bool ok = false;
    const uint value = word.toUInt(&ok, 16);
    // Six digits are enough for 10FFFF, the highest code point. The limit counts accepted codes,
    // so dropped words take up no room, and of two equal codes the earlier keeps its place.
    if (ok && word.size() <= 6 && IsPaletteCharacter(char32_t(value)) &&
        std::find(codes.begin(), codes.end(), char32_t(value)) == codes.end() && codes.size() < most)
      codes.push_back(char32_t(value));
  }
  return codes;
}

QString WrittenCodes(const std::vector<char32_t>& codes) {
  QStringList words;
  // Pads to four digits and lets longer codes grow: 0x2603 gives 2603, 0x1F600 gives 1F600.
  for (char32_t c : codes) words << QString::asprintf("%04X", unsigned(c));
  return words.join(' ');
}

constexpr std::size_t kMostFavourites = kSymbolCount;

}  // namespace

KeptSymbols::KeptSymbols(ConfigFile& config) : config_(config) { ReadFrom(config_.Settings()); }

void KeptSymbols::ReadFrom(QSettings& settings) {
  settings.beginGroup("symbols");
  favourites_ = ReadCodes(settings, "favourites", kMostFavourites);
  recent_ = ReadCodes(settings, "recent", kRecentCount);
  settings.endGroup();
}

void KeptSymbols::Reload() {
  // Changes that could not be saved live only here: reading would drop them.
  if (unsaved_) return;
  config_.Reread();
  ReadFrom(config_.Settings());
}

bool KeptSymbols::IsFavourite(char32_t c) const {
  return std::find(favourites_.begin(), favourites_.end(), c) != favourites_.end();
}

bool KeptSymbols::Change(
    const std::function<void(std::vector<char32_t>& favourites, std::vector<char32_t>& recent)>& change) {
  const bool saved = config_.Update([this, &change](QSettings& settings) {
    ReadFrom(settings);
    change(favourites_, recent_);
    settings.beginGroup("symbols");
    settings.setValue("favourites", WrittenCodes(favourites_));
    settings.setValue("recent", WrittenCodes(recent_));
    settings.endGroup();
  });
  // Stays set once a save has failed; a later save that works does not clear it.
  unsaved_ = unsaved_ || !saved;
  return saved;
}

bool KeptSymbols::SetFavourite(char32_t c, bool favourite) {
  // True, because there was nothing to save and so nothing failed.
  if (!IsPaletteCharacter(c)) return true;
  return Change([c, favourite](std::vector<char32_t>& favourites, std::vector<char32_t>&) {
    const auto found = std::find(favourites.begin(), favourites.end(), c);
    if (favourite && found == favourites.end()) favourites.push_back(c);
    if (!favourite && found != favourites.end()) favourites.erase(found);
  });
}

bool KeptSymbols::NoteUsed(char32_t c) {
  if (!IsPaletteCharacter(c)) return true;
  return Change([c](std::vector<char32_t>&, std::vector<char32_t>& recent) {
    // Taking the symbol out first makes a repeat move instead of appearing twice: A B C becomes C
    // A B when C is used. Only a symbol new to a full list pushes the oldest one out.
    recent.erase(std::remove(recent.begin(), recent.end(), c), recent.end());
    recent.insert(recent.begin(), c);
    if (recent.size() > kRecentCount) recent.resize(kRecentCount);
  });
}

}  // namespace tolvane
