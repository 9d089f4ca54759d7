#include "ui/WindowMessages.h"

#include "export/PrintableText.h"

#include <QFile>

#include <cstring>

namespace tolvane {
namespace {

struct FailureEntry {
  FailureKind kind;
  const char* text;  // %1 the path, %2 the other folder, %3 the system's reason
};

constexpr FailureEntry kFailureTexts[] = {
    {FailureKind::kFontSetup, "フォントの設定を読み込めません。"},
    {FailureKind::kNoFont, "アイコンを描けるフォントがインストールされていません。"},
    {FailureKind::kFontOpen, "フォント %1 を開けません。%3"},
    {FailureKind::kGlyphLoad, "文字を描けません。フォントのグリフを読み込めません。"},
    {FailureKind::kGlyphDraw, "文字を描けません。フォントのグリフを描画できません。"},
    {FailureKind::kCompression, "画像を圧縮できません。"},
    {FailureKind::kNoHome, "ホームフォルダが分からないため、保存先フォルダを決められません。"},
    {FailureKind::kHomeMissing, "ホームフォルダ %1 がないため、保存先フォルダを決められません。"},
    {FailureKind::kHomeRelative, "ホームフォルダ %1 が絶対パスではないため、保存先フォルダを決められません。"},
    {FailureKind::kHomeNotFolder, "ホームフォルダ %1 がフォルダではないため、保存先フォルダを決められません。"},
    {FailureKind::kHomeUnusable, "ホームフォルダ %1 を使えません。%3"},
    {FailureKind::kNoCurrentFolder, "現在のフォルダが分からないため、フォルダ %1 の場所を決められません。"},
    {FailureKind::kAnchorMissing, "フォルダ %2 がないため、フォルダ %1 を作成できません。"},
    {FailureKind::kCreateFolder, "フォルダ %1 を作成できません。%3"},
    {FailureKind::kWriteFile, "ファイル %1 を作成できません。%3"},
    {FailureKind::kFolderLink, "%1 はアイコン一式のフォルダの位置にあるシンボリックリンクです。リンク先には書き込みません。"},
};

// Paths are bytes: shown as the file system's encoding decodes them.
QString PathText(const std::string& path) { return QFile::decodeName(path.c_str()); }

// `text` with %1, %2 and %3 replaced in one pass, so a path holding "%2"
// stays as it is.
QString Fill(const QString& text, const QString (&fields)[3]) {
  QString result;
  for (qsizetype at = 0; at < text.size(); ++at) {
    const QChar digit = at + 1 < text.size() ? text.at(at + 1) : QChar();
    if (text.at(at) == u'%' && digit >= u'1' && digit <= u'3') {
      result += fields[digit.unicode() - u'1'];
      ++at;
    } else {
      result += text.at(at);
    }
  }
  return result;
}

}  // namespace

QString FailureText(const Failure& failure) {
  for (const FailureEntry& entry : kFailureTexts) {
    if (entry.kind != failure.kind()) continue;
    const QString reason = failure.error() ? QString::fromLocal8Bit(std::strerror(failure.error())) : QString();
    return Fill(QString::fromUtf8(entry.text), {PathText(failure.path()), PathText(failure.other()), reason});
  }
  return QString::fromUtf8(failure.what());
}

QString UnexpectedErrorText(const char* what) { return QString::fromLocal8Bit(what); }

QString StatusLine(const std::string& path) { return PathText(path) + QStringLiteral(" 作成"); }

QString WebKitActionText() { return QStringLiteral("Web 用アイコン一式を作成"); }
QString DesktopKitActionText() { return QStringLiteral("デスクトップ用アイコン一式を作成"); }
QString SvgActionText() { return QStringLiteral("SVG ファイルを作成"); }

QString ShapeChoiceText(BackgroundShape shape) {
  switch (shape) {
    case BackgroundShape::kRounded: return QStringLiteral("背景の形: 角丸");
    case BackgroundShape::kCircle: return QStringLiteral("背景の形: 円");
    case BackgroundShape::kSquare: break;
  }
  return QStringLiteral("背景の形: 正方形");
}

std::string TerminalLine(const std::string& message) { return "tolvane: " + Printable(message) + "\n"; }

std::string UnknownSettingLine(const std::string& file, const char* key, const char* noun, const std::string& value,
                               const char* choices, const char* fallback) {
  return TerminalLine(file + ": " + key + "=" + value + " names no " + noun + " (" + choices + "); using " + fallback);
}

QString FolderMissingText(const std::string& path) {
  return QStringLiteral("保存先フォルダ %1 がないため、開けません。").arg(PathText(path));
}
QString FolderOpenerMissingText(const std::string& path) {
  return QStringLiteral("保存先フォルダ %1 を開けません。フォルダを開く xdg-open がインストールされていません"
                        "（xdg-utils パッケージ）。")
      .arg(PathText(path));
}
QString NoFolderProgramText(const std::string& path) {
  return QStringLiteral("保存先フォルダ %1 を開けません。デスクトップにフォルダを開くプログラムが設定されていません。")
      .arg(PathText(path));
}

}  // namespace tolvane
