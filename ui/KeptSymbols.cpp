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
    if (ok && word.size() <= 6 && IsPaletteCharacter(char32_t(value)) &&
        std::find(codes.begin(), codes.end(), char32_t(value)) == codes.end() && codes.size() < most)
      codes.push_back(char32_t(value));
  }
  return codes;
}

QString WrittenCodes(const std::vector<char32_t>& codes) {
  QStringList words;
  for (char32_t c : codes) words << QString::asprintf("%04X", unsigned(c));
  return words.join(' ');
}

constexpr std::size_t kMostFavourites = kSymbolCount;

}  // namespace

KeptSymbols::KeptSymbols(ConfigFile& config) : config_(config) {
  QSettings& settings = config_.Settings();
  settings.beginGroup("symbols");
  favourites_ = ReadCodes(settings, "favourites", kMostFavourites);
  recent_ = ReadCodes(settings, "recent", kRecentCount);
  settings.endGroup();
}

bool KeptSymbols::IsFavourite(char32_t c) const {
  return std::find(favourites_.begin(), favourites_.end(), c) != favourites_.end();
}

void KeptSymbols::SetFavourite(char32_t c, bool favourite) {
  if (!IsPaletteCharacter(c) || IsFavourite(c) == favourite) return;
  if (favourite)
    favourites_.push_back(c);
  else
    favourites_.erase(std::find(favourites_.begin(), favourites_.end(), c));
  Write();
}

void KeptSymbols::NoteUsed(char32_t c) {
  if (!IsPaletteCharacter(c)) return;
  if (!recent_.empty() && recent_.front() == c) return;
  recent_.erase(std::remove(recent_.begin(), recent_.end(), c), recent_.end());
  recent_.insert(recent_.begin(), c);
  if (recent_.size() > kRecentCount) recent_.resize(kRecentCount);
  Write();
}

void KeptSymbols::Write() {
  QSettings& settings = config_.Settings();
  settings.beginGroup("symbols");
  settings.setValue("favourites", WrittenCodes(favourites_));
  settings.setValue("recent", WrittenCodes(recent_));
  settings.endGroup();
  config_.Save();
}

}  // namespace tolvane
