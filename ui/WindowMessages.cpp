#include "ui/WindowMessages.h"

#include <QFile>

#include <cstring>

namespace tolvane {
namespace {

// The text of each failure kind: %1 the path, %2 the other folder, %3 the
// system's reason. A switch with no default, so that a new kind without a
// text does not compile (-Werror=switch).
const char* FailureTemplate(FailureKind kind) {
  switch (kind) {
    case FailureKind::kFontSetup: return "フォントの設定を読み込めません。";
    case FailureKind::kNoFont: return "アイコンを描けるフォントがインストールされていません。";
    case FailureKind::kFontOpen: return "フォント %1 を開けません。%3";
    case FailureKind::kGlyphLoad: return "文字を描けません。フォントのグリフを読み込めません。";
    case FailureKind::kGlyphDraw: return "文字を描けません。フォントのグリフを描画できません。";
    case FailureKind::kCompression: return "画像を圧縮できません。";
    case FailureKind::kNoHome: return "ホームフォルダが分からないため、保存先フォルダを決められません。";
    case FailureKind::kHomeMissing: return "ホームフォルダ %1 がないため、保存先フォルダを決められません。";
    case FailureKind::kHomeRelative: return "ホームフォルダ %1 が絶対パスではないため、保存先フォルダを決められません。";
    case FailureKind::kHomeNotFolder: return "ホームフォルダ %1 がフォルダではないため、保存先フォルダを決められません。";
    case FailureKind::kHomeUnusable: return "ホームフォルダ %1 を使えません。%3";
    case FailureKind::kNoCurrentFolder: return "現在のフォルダが分からないため、フォルダ %1 の場所を決められません。";
    case FailureKind::kAnchorMissing: return "フォルダ %2 がないため、フォルダ %1 を作成できません。";
    case FailureKind::kCreateFolder: return "フォルダ %1 を作成できません。%3";
    case FailureKind::kWriteFile: return "ファイル %1 を作成できません。%3";
  }
  return "";  // not reached: every kind has its case
}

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

// Control characters as \xHH, so that a value read from a file cannot
// drive the terminal it is reported on.
QString Escaped(const std::string& text) {
  QString escaped;
  for (const QChar c : QString::fromUtf8(text)) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
      escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
    else
      escaped += c;
  }
  return escaped;
}

}  // namespace

QString FailureText(const Failure& failure) {
  const QString reason = failure.error() ? QString::fromLocal8Bit(std::strerror(failure.error())) : QString();
  return Fill(QString::fromUtf8(FailureTemplate(failure.kind())),
              {PathText(failure.path()), PathText(failure.other()), reason});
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

QString RenderChoiceText(RenderMode mode) {
  switch (mode) {
    case RenderMode::kSample: return QStringLiteral("描画: 標準 (512 ピクセルから縮小)");
    case RenderMode::kCrisp: return QStringLiteral("描画: くっきり (各サイズでヒンティング、2 色)");
    case RenderMode::kSmooth: return QStringLiteral("描画: なめらか (各サイズでアンチエイリアス)");
  }
  return {};
}

QString CopyCharacterText() { return QStringLiteral("文字をコピー"); }
QString CopyCodeText(const QString& code) { return Fill(QStringLiteral("%1 をコピー"), {code, {}, {}}); }
QString SymbolDetailsText() { return QStringLiteral("文字の情報"); }
QString CopyImageText() { return QStringLiteral("画像をコピー"); }
QString CopySizedImageText(int side) {
  return Fill(QStringLiteral("%1×%1 の画像をコピー"), {QString::number(side), {}, {}});
}
QString FavouriteActionText(bool favourite) {
  return favourite ? QStringLiteral("お気に入りから削除") : QStringLiteral("お気に入りに追加");
}

QString UnknownKeptValueText(const std::string& file, const char* key, const std::string& value, const char* what,
                             const char* choices, const std::string& fallback) {
  return Fill(QStringLiteral("%1: %2 names no %3"),
              {PathText(file), QString::fromUtf8(key) + "=" + Escaped(value), QString::fromUtf8(what)}) +
         QStringLiteral(" (%1); using %2").arg(QString::fromUtf8(choices), QString::fromStdString(fallback));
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
