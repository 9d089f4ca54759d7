/*
 * Turns typed outcomes into the sentences a person reads: failure kinds, settings problems and
 * captions pick a fixed text by switch, and Fill puts paths, counts and reasons into its {field}
 * marks. A failure goes from its kind to a template, then through Fill together with its path,
 * second field and system reason. Window texts are Japanese, while the line about an unknown kept
 * value and the one about a missing display are English. The functions share no state and can be
 * called in any order; they word a situation and leave it to the caller to have established it.
 */
#include "ui/WindowMessages.h"

#include "export/PrintableText.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace tolvane {
namespace {

// The text of each failure kind: {path}, {other} and {reason} stand for the
// failure's fields. A switch with no default, so that a new kind without a
// text does not compile (-Werror=switch).
const char* FailureTemplate(FailureKind kind) {
  // What {path} and {other} hold depends on the kind, so code that raises a failure must fill its
  // fields to suit the text here. For kUnknownGlyph {path} is the glyph's name and {other} the
  // font; for kFontFaceIndex {other} is the number of faces; for kAxisRange it is the allowed
  // range. A system error set on a kind whose text has no {reason} is not shown.
  switch (kind) {
    case FailureKind::kFontSetup: return "フォントの設定を読み込めません。";
    case FailureKind::kNoFont: return "アイコンを描けるフォントがインストールされていません。";
    case FailureKind::kFontOpen: return "フォント {path} を開けません。{reason}";
    case FailureKind::kGlyphLoad: return "文字を描けません。フォントのグリフを読み込めません。";
    case FailureKind::kGlyphDraw: return "文字を描けません。フォントのグリフを描画できません。";
    case FailureKind::kCompression: return "画像を圧縮できません。";
    case FailureKind::kNoHome: return "ホームフォルダが分からないため、保存先フォルダを決められません。";
    case FailureKind::kHomeMissing: return "ホームフォルダ {path} がないため、保存先フォルダを決められません。";
    case FailureKind::kHomeRelative: return "ホームフォルダ {path} が絶対パスではないため、保存先フォルダを決められません。";
    case FailureKind::kHomeNotFolder: return "ホームフォルダ {path} がフォルダではないため、保存先フォルダを決められません。";
    case FailureKind::kHomeUnusable: return "ホームフォルダ {path} を使えません。{reason}";
    case FailureKind::kNoCurrentFolder: return "現在のフォルダが分からないため、フォルダ {path} の場所を決められません。";
    case FailureKind::kAnchorMissing: return "フォルダ {other} がないため、フォルダ {path} を作成できません。";
    case FailureKind::kCreateFolder: return "フォルダ {path} を作成できません。{reason}";
    case FailureKind::kFontFileOpen: return "フォントファイル {path} を開けません。{reason}";
    case FailureKind::kFontFileKind: return "フォントファイル {path} はファイルではありません。";
    case FailureKind::kFontFileEmpty: return "フォントファイル {path} は空です。";
    case FailureKind::kNotAFont: return "{path} は読み込めるフォントではありません。";
    case FailureKind::kFontFaceIndex: return "フォントファイル {path} にその番号のフェイスはありません（フェイスは {other} 個です）。";
    case FailureKind::kNoFontFamily: return "{path} という名前のフォントはインストールされていません。";
    case FailureKind::kFolderLink:
      return "{path} はアイコン一式のフォルダの位置にあるシンボリックリンクです。リンク先には書き込みません。";
    case FailureKind::kColorGlyph: return "フォント {path} のカラーグリフは描けません（カラーのデータが壊れています）。";
    case FailureKind::kColorBitmapSvg:
      return "{path} のカラー絵文字はビットマップで、輪郭がないため SVG ファイルにできません。カラー絵文字を切るか、PNG で作成してください。";
    case FailureKind::kUnknownGlyph: return "フォント {other} に {path} という名前のグリフはありません。";
    case FailureKind::kUnknownAxis: return "フォント {other} に可変軸 {path} はありません。";
    case FailureKind::kAxisRange: return "可変軸 {path} の値がフォントの範囲 {other} の外にあります。";
    case FailureKind::kShaperMissing: return "文字の組版ライブラリ {path} を読み込めません（libharfbuzz0b をインストールしてください）。";
    case FailureKind::kUnmappedGlyph: return "フォント {other} のグリフ {path} にはどの文字も割り当てられていません。";
    case FailureKind::kSvgRendererMissing:
      return "フォントのカラーグリフに必要な SVG 描画ライブラリ {path} を読み込めません（librsvg2-2 をインストールするか、カラー絵文字を切ってください）。";
    case FailureKind::kNoGlyph: return "{path} を描けるフォントがインストールされていません。";
    case FailureKind::kWriteFile: return "ファイル {path} を作成できません。{reason}";
  }
  return "";  // not reached: every kind has its case
}

// Paths are bytes: shown as the file system's encoding decodes them.
QString PathText(const std::string& path) { return QFile::decodeName(path.c_str()); }

// `text` with each {field} replaced by its content, in one pass, so that a
// path holding "{other}" stays as it is.
QString Fill(const QString& text, std::initializer_list<std::pair<QString, QString>> fields) {
  // Replacements go into a separate result and are not scanned again. With "{path}: {reason}", a
  // path of "/a/{reason}" and a reason of "full", the result is "/a/{reason}: full"; replacing one
  // field after another in the same string would have put "full" inside the path too.
  QString result;
  for (qsizetype at = 0; at < text.size();) {
    // The marks carry their closing brace, so none is the beginning of another and the order of
    // the list does not matter. The view lets the rest of the text be compared at each position
    // without copying it.
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const auto& f) { return QStringView(text).mid(at).startsWith(f.first); });
    if (field == fields.end()) {
      // A brace that starts no listed mark is copied like any other character, so a misspelt mark
      // in a text shows up literally in the message.
      result += text.at(at++);
      continue;
    }
    result += field->second;
    // Steps over the mark, not over its replacement: for "{path}" that is 6, however long the path
    // is. A mark must not be empty, since it would match everywhere and the loop would not
    // advance.
    at += field->first.size();
  }
  return result;
}

}  // namespace

QString FailureText(const Failure& failure) {
  // Zero means the system gave no reason. It is tested first because strerror(0) also returns
  // words, such as "Success", which would end up in the error message. The C library's buffer is
  // copied into the QString at once, so a later strerror call cannot change it.
  const QString reason = failure.error() ? QString::fromLocal8Bit(std::strerror(failure.error())) : QString();
  // All three fields are offered for every kind, and those the template does not mention have no
  // effect. An empty reason simply makes its mark vanish.
  return Fill(QString::fromUtf8(FailureTemplate(failure.kind())),
              {{"{path}", PathText(failure.path())}, {"{other}", PathText(failure.other())}, {"{reason}", reason}});
}

QString UnexpectedErrorText(const char* what) { return QString::fromLocal8Bit(what); }

QString StatusLine(const std::string& path) { return PathText(path) + QStringLiteral(" 作成"); }

QString WebKitActionText() { return QStringLiteral("Web 用アイコン一式を作成"); }
QString DesktopKitActionText() { return QStringLiteral("デスクトップ用アイコン一式を作成"); }
QString SvgActionText() { return QStringLiteral("SVG ファイルを作成"); }

QString ShapeChoiceText(BackgroundShape shape) {
  // The square shares the return below the switch, so a value outside the enum also reads as
  // square. RenderChoiceText gives an empty string in that case.
  switch (shape) {
    case BackgroundShape::kRounded: return QStringLiteral("背景の形: 角丸");
    case BackgroundShape::kCircle: return QStringLiteral("背景の形: 円");
    case BackgroundShape::kSquare: break;
  }
  return QStringLiteral("背景の形: 正方形");
}

// The newline is added after Printable has run, so it stays a real line end while control
// characters inside the message are escaped.
std::string TerminalLine(const std::string& message) { return "tolvane: " + Printable(message) + "\n"; }

std::string NoDisplayLine() { return TerminalLine("no display: set DISPLAY or use tolvane-cli"); }

QString ColorEmojiText() { return QStringLiteral("カラー絵文字"); }

QString RenderChoiceText(RenderMode mode) {
  switch (mode) {
    case RenderMode::kSample: return QStringLiteral("描画: 標準 (512 ピクセルから縮小)");
    case RenderMode::kCrisp: return QStringLiteral("描画: くっきり (各サイズでヒンティング、2 色)");
    case RenderMode::kSmooth: return QStringLiteral("描画: なめらか (各サイズでアンチエイリアス)");
    case RenderMode::kAuto: return QStringLiteral("描画: 自動 (アイコンごとに くっきり か なめらか)");
  }
  return {};
}

QString ChooseFontText() { return QStringLiteral("フォントを選択..."); }
QString StandardFontText() { return QStringLiteral("標準のフォントに戻す"); }
QString FontDialogTitleText() { return QStringLiteral("フォントを選択"); }
QString FontFileFilterText() {
  // Two semicolons separate the filters in Qt's syntax. The upper-case patterns matter where the
  // dialog matches names by case.
  return QStringLiteral("フォント (*.ttf *.otf *.ttc *.otc *.woff *.woff2 *.TTF *.OTF *.TTC);;すべてのファイル (*)");
}
QString KeptFontUnusableText(const QString& reason) {
  // The reason has to be a finished sentence, since the text continues after it with a space and a
  // second sentence.
  return Fill(QStringLiteral("{reason} 標準のフォントで描きます。"), {{"{reason}", reason}});
}

QString CopyCharacterText() { return QStringLiteral("文字をコピー"); }
QString CopyCodeText(const QString& code) { return Fill(QStringLiteral("{code} をコピー"), {{"{code}", code}}); }
QString SymbolDetailsText() { return QStringLiteral("文字の情報"); }
QString CopyImageText() { return QStringLiteral("画像をコピー"); }
QString CopySizedImageText(int side) {
  // Fill replaces each occurrence of a mark, so one entry serves both sides: 64 gives "64×64
  // の画像をコピー".
  return Fill(QStringLiteral("{side}×{side} の画像をコピー"), {{"{side}", QString::number(side)}});
}
QString FavouriteActionText(bool favourite) {
  return favourite ? QStringLiteral("お気に入りから削除") : QStringLiteral("お気に入りに追加");
}

QString CreatedNoticeText(int files) {
  // QString::number ignores the locale and adds no group separators, so 1200 reads "1200". The
  // same sentence serves one file or many.
  return Fill(QStringLiteral("{count} 個のファイルを作成しました"), {{"{count}", QString::number(files)}});
}

QString FavouriteNoticeText(bool added, const QString& symbol) {
  // The flag tells what has just happened, the reverse of FavouriteActionText's, which tells the
  // state before the click: a symbol that was not a favourite has false there and, once added,
  // true here.
  return Fill(added ? QStringLiteral("{symbol} をお気に入りに追加しました") : QStringLiteral("{symbol} をお気に入りから削除しました"),
              {{"{symbol}", symbol}});
}

QString UnknownKeptValueText(const std::string& file, const char* key, const std::string& value, const char* what,
                             const char* choices, const std::string& fallback) {
  // Printable is applied to the value before it is filled in, so the rest of the line is left as
  // given. File "/c", key "shape", value "oval", what "shape", choices "circle, square" and
  // fallback "square" give "/c: shape=oval names no shape (circle, square); using square".
  return Fill(QStringLiteral("{path}: {key}={value} names no {what} ({choices}); using {fallback}"),
              {{"{path}", PathText(file)},
               {"{key}", QString::fromUtf8(key)},
               {"{value}", QString::fromStdString(Printable(value))},
               {"{what}", QString::fromUtf8(what)},
               {"{choices}", QString::fromUtf8(choices)},
               {"{fallback}", QString::fromStdString(fallback)}});
}

QString ConfigSetAsideText(const QString& path, ConfigProblem problem, const std::optional<QString>& backup) {
  const char* text = nullptr;
  // The problem picks the cause and the presence of a backup picks the consequence, which makes
  // six texts. Those without a backup tell the user that nothing is saved this time, so the caller
  // must then really not write the file.
  switch (problem) {
    case ConfigProblem::kUnreadable:
      text = backup ? "設定ファイル {path} は読み込めません。{backup} に移して、新しく作ります。"
                    : "設定ファイル {path} は読み込めません。移せないため、この回は保存しません。";
      break;
    case ConfigProblem::kMalformed:
      text = backup ? "設定ファイル {path} は形式が正しくありません。{backup} に移して、新しく作ります。"
                    : "設定ファイル {path} は形式が正しくありません。移せないため、この回は保存しません。";
      break;
    case ConfigProblem::kTooLarge:
      text = backup ? "設定ファイル {path} は大きすぎるため読み込みません。{backup} に移して、新しく作ります。"
                    : "設定ファイル {path} は大きすぎるため読み込みません。移せないため、この回は保存しません。";
      break;
  }
  return Fill(QString::fromUtf8(text), {{"{path}", path}, {"{backup}", backup.value_or(QString())}});
}

QString ConfigUnwritableText(const QString& path) {
  return Fill(QStringLiteral("設定ファイル {path} に書き込めません。"), {{"{path}", path}});
}

QString DetailsText(DetailsCaption caption) {
  // Besides labels this holds two values shown in place of data, kNone and kNoFontMissingBox. The
  // title repeats the wording of SymbolDetailsText, so a change to one belongs in the other as
  // well.
  switch (caption) {
    case DetailsCaption::kTitle: return QStringLiteral("文字の情報");
    case DetailsCaption::kCode: return QStringLiteral("コードポイント");
    case DetailsCaption::kEnglishName: return QStringLiteral("英語名");
    case DetailsCaption::kJapaneseName: return QStringLiteral("日本語名");
    case DetailsCaption::kBlock: return QStringLiteral("ブロック");
    case DetailsCaption::kUnicodeVersion: return QStringLiteral("Unicode バージョン");
    case DetailsCaption::kCategory: return QStringLiteral("一般カテゴリ");
    case DetailsCaption::kUtf8: return QStringLiteral("UTF-8");
    case DetailsCaption::kUtf16: return QStringLiteral("UTF-16");
    case DetailsCaption::kHtmlEntity: return QStringLiteral("HTML 実体参照");
    case DetailsCaption::kDecomposition: return QStringLiteral("分解");
    case DetailsCaption::kIconFont: return QStringLiteral("アイコンのフォント");
    case DetailsCaption::kIconFontFile: return QStringLiteral("フォントファイル");
    case DetailsCaption::kNone: return QStringLiteral("なし");
    case DetailsCaption::kNoFontMissingBox: return QStringLiteral("なし（欠字の四角形で描かれます）");
    case DetailsCaption::kCopy: return QStringLiteral("コピー");
    case DetailsCaption::kClose: return QStringLiteral("閉じる");
  }
  return {};
}

QString CopyFieldText(const QString& label) { return Fill(QStringLiteral("{label}をコピー"), {{"{label}", label}}); }

QString SearchText(SearchCaption caption) {
  // The two row captions name favourites and recent symbols separately, while kSuggestions names
  // both together. kNoSuggestions and kNoMatch are the wordings for having nothing to list.
  switch (caption) {
    case SearchCaption::kBox: return QStringLiteral("記号の検索");
    case SearchCaption::kField: return QStringLiteral("記号を検索");
    case SearchCaption::kPlaceholder: return QStringLiteral("名前・キーワード・文字・コードで検索");
    case SearchCaption::kResults: return QStringLiteral("見つかった記号");
    case SearchCaption::kFavouriteRow: return QStringLiteral("お気に入り");
    case SearchCaption::kRecentRow: return QStringLiteral("最近使った記号");
    case SearchCaption::kSuggestions: return QStringLiteral("お気に入りと最近使った記号");
    case SearchCaption::kNoSuggestions: return QStringLiteral("お気に入りと最近使った記号はまだありません");
    case SearchCaption::kNoMatch: return QStringLiteral("該当する記号はありません");
  }
  return {};
}

// Zero gives "0 件"; a caller that wants the sentence for no results has to ask SearchText for
// kNoMatch instead.
QString MatchCountText(int count) { return Fill(QStringLiteral("{count} 件"), {{"{count}", QString::number(count)}}); }

QString FolderMissingText(const std::string& path) {
  // This and the next two texts tell apart three causes: the folder is gone, xdg-open is not
  // installed, or the desktop has no program set for folders. Nothing is checked here, so the
  // caller must know which one applies.
  return Fill(QStringLiteral("保存先フォルダ {path} がないため、開けません。"), {{"{path}", PathText(path)}});
}
QString FolderOpenerMissingText(const std::string& path) {
  // The two adjacent literals are joined at compile time into one, so the line break adds no space
  // before the bracket.
  return Fill(QStringLiteral("保存先フォルダ {path} を開けません。フォルダを開く xdg-open がインストールされていません"
                             "（xdg-utils パッケージ）。"),
              {{"{path}", PathText(path)}});
}
QString NoFolderProgramText(const std::string& path) {
  return Fill(QStringLiteral("保存先フォルダ {path} を開けません。デスクトップにフォルダを開くプログラムが設定されていません。"),
              {{"{path}", PathText(path)}});
}

}  // namespace tolvane
