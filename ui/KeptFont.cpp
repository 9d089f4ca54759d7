/*
 * Writes a font choice as one prefixed text and reads it back. The face sits under a key of its
 * own and is looked at only for a font file. On saving, the face key is set or removed first,
 * because the call that handles the font key also writes the file.
 */
#include "ui/KeptFont.h"

#include <QByteArray>
#include <QSettings>

#include "ui/ConfigFile.h"
#include "ui/KeptSetting.h"

namespace tolvane {
namespace {

constexpr char kFontKey[] = "font";
constexpr char kFaceKey[] = "fontface";
constexpr std::string_view kFilePrefix = "file:";
constexpr std::string_view kFamilyPrefix = "family:";

}  // namespace

std::optional<FontChoice> LoadKeptFont(ConfigFile& config) {
  const std::optional<std::string> text = LoadKeptText(config, kFontKey);
  if (!text) return std::nullopt;
  FontChoice choice;
  if (text->starts_with(kFilePrefix)) {
    const QByteArray encoded = QByteArray::fromStdString(text->substr(kFilePrefix.size()));
    choice.name = QByteArray::fromPercentEncoding(encoded).toStdString();
    choice.isFile = true;
    if (const std::optional<std::string> face = LoadKeptText(config, kFaceKey)) {
      bool number = false;
      const int value = QString::fromStdString(*face).toInt(&number);
      // A face that is negative or no number is left out, and the font file is still used.
      if (number && value >= 0) choice.face = value;
    }
  } else if (text->starts_with(kFamilyPrefix)) {
    choice.name = text->substr(kFamilyPrefix.size());
  }
  // Catches an unknown prefix as well as a known one with nothing after it, since both leave the
  // name empty.
  if (choice.name.empty()) {
    ReportUnknownKeptText(config, kFontKey, *text, "font", "file:PATH, family:PATTERN", "the standard fonts");
    return std::nullopt;
  }
  return choice;
}

bool SaveKeptFont(ConfigFile& config, const std::optional<FontChoice>& choice) {
  if (!choice) {
    config.Settings().remove(kFaceKey);
    return RemoveKeptText(config, kFontKey);
  }
  if (choice->face)
    config.Settings().setValue(kFaceKey, *choice->face);
  else
    config.Settings().remove(kFaceKey);
  // Slashes stay as they are: /a b.ttf is kept as file:/a%20b.ttf.
  const std::string text = choice->isFile
                               ? std::string(kFilePrefix) +
                                     QByteArray::fromStdString(choice->name).toPercentEncoding("/").toStdString()
                               : std::string(kFamilyPrefix) + choice->name;
  return SaveKeptText(config, kFontKey, text);
}

}  // namespace tolvane
