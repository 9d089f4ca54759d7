#pragma once
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

class ConfigFile;

// One choice of the window's, kept between runs as a key of the settings
// file (ConfigFile) under the name its kind gives each value.
template <typename T>
struct KeptSettingKind {
  const char* key;                             // "render"
  const char* what;                            // "render mode", for the warning
  std::optional<T> (*parse)(std::string_view);  // the value a name stands for
  std::string_view (*name)(T);                 // the name a value is kept under
  const char* choices;                         // "sample, crisp, smooth", for the warning
  T fallback;                                  // what the window uses while none is kept
};

// The text kept under `key`; none when there is none.
std::optional<std::string> LoadKeptText(ConfigFile& config, const char* key);
// Keeps `text` under `key`; false when the file cannot be written.
bool SaveKeptText(ConfigFile& config, const char* key, std::string_view text);
// Says on standard error that the kept `text` names no value of its kind.
void ReportUnknownKeptText(ConfigFile& config, const char* key, const std::string& text, const char* what,
                           const char* choices, std::string_view fallback);

// Removes `key`; false when the file cannot be written.
bool RemoveKeptText(ConfigFile& config, const char* key);

template <typename T>
class KeptSetting {
 public:
  // Reads the value kept in `config`. A text that names no value counts as
  // none, with a warning on standard error; the file is left as it is.
  KeptSetting(ConfigFile& config, const KeptSettingKind<T>& kind) : config_(config), kind_(kind) {
    const std::optional<std::string> text = LoadKeptText(config, kind.key);
    if (!text) return;
    value_ = kind.parse(*text);
    if (!value_) ReportUnknownKeptText(config, kind.key, *text, kind.what, kind.choices, kind.name(kind.fallback));
  }

  // The value chosen in this run or an earlier one; none when never chosen.
  std::optional<T> Chosen() const { return value_; }
  T Value() const { return value_.value_or(kind_.fallback); }

  // Chooses `value` and keeps it; false when the file cannot be written,
  // which leaves the choice for this run only.
  bool Choose(T value) {
    value_ = value;
    return SaveKeptText(config_, kind_.key, kind_.name(value));
  }

 private:
  ConfigFile& config_;
  const KeptSettingKind<T>& kind_;
  std::optional<T> value_;
};

}  // namespace tolvane
