#include "app/CliMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace tolvane {
namespace {

struct MessageText {
  UsageProblem problem;
  const char* english;   // {option} and {value} stand for the option and the value at fault
  const char* japanese;
};

constexpr MessageText kMessages[] = {
    {UsageProblem::kUnknownOption, "unknown option: {value}", "不明なオプションです: {value}"},
    {UsageProblem::kMissingValue, "{option} wants a value", "{option} には値が必要です"},
    {UsageProblem::kUnwantedValue, "{option} takes no value", "{option} は値をとりません"},
    {UsageProblem::kBadFormat, "{option} wants ico, bmp, png or svg, not: {value}",
     "{option} には ico、bmp、png、svg のいずれかを指定してください: {value}"},
    {UsageProblem::kBadColor, "{option} wants a colour as RRGGBB, not: {value}",
     "{option} には色を 16 進数の RRGGBB で指定してください: {value}"},
    {UsageProblem::kBadCodePoint, "not a code point: {value}", "コードポイントではありません: {value}"},
    {UsageProblem::kNotPaletteCharacter, "not a palette character: {value}", "パレットにない文字です: {value}"},
    {UsageProblem::kBackwardsRange, "the range runs backwards: {value}", "範囲の始めと終わりが逆です: {value}"},
    {UsageProblem::kNoCodePoint, "no code point given", "コードポイントが指定されていません"},
    {UsageProblem::kBadSizes, "{option} wants sizes from 16, 24, 32, 48, 64, 128, 256, not: {value}",
     "{option} には 16、24、32、48、64、128、256 から指定してください: {value}"},
    {UsageProblem::kBadMargin, "{option} wants a whole percentage from 0 to 40, not: {value}",
     "{option} には 0 から 40 までの整数を指定してください: {value}"},
    {UsageProblem::kBadRender, "{option} wants sample, crisp or smooth, not: {value}",
     "{option} には sample、crisp、smooth のいずれかを指定してください: {value}"},
    {UsageProblem::kEmptyFolder, "{option} wants a folder, not an empty name",
     "{option} には空でないフォルダ名を指定してください"},
    {UsageProblem::kMultiIcoFormat, "--multi-ico writes .ico files and does not go with {option} {value}",
     "--multi-ico は .ico ファイルを書き出すため、{option} {value} とは併用できません"},
    {UsageProblem::kEmptyQuery, "{option} wants a name, keyword, character or code to look for",
     "{option} には探す名前・キーワード・文字・コードを指定してください"},
    {UsageProblem::kQueryNotUtf8, "{option} wants text in UTF-8, not: {value}",
     "{option} には UTF-8 の文字列を指定してください: {value}"},
    {UsageProblem::kBadLimit, "{option} wants a whole number from 1 to 3719, not: {value}",
     "{option} には 1 から 3719 までの整数を指定してください: {value}"},
    {UsageProblem::kLimitWithoutFind, "{option} goes only with --find", "{option} は --find と併せて指定してください"},
    {UsageProblem::kFindWithCodePoints, "--find takes no code points to write: {value}",
     "--find には書き出すコードポイントを併せて指定できません: {value}"},
    {UsageProblem::kBadKit, "{option} wants web or desktop, not: {value}",
     "{option} には web、desktop のいずれかを指定してください: {value}"},
    {UsageProblem::kKitWithOption, "--kit writes a set of fixed files and sizes and does not go with {option}",
     "--kit は書き出すファイルと大きさが決まっているため、{option} とは併用できません"},
    {UsageProblem::kBadShape, "{option} wants square, rounded or circle, not: {value}",
     "{option} には square、rounded、circle のいずれかを指定してください: {value}"},
    {UsageProblem::kShapeTransparent, "{option} {value} shapes a background and does not go with --transparent",
     "{option} {value} は背景の形を決めるため、--transparent とは併用できません"},
    {UsageProblem::kShapeBitmap, "{option} {value} leaves the corners transparent, which .bmp files cannot be",
     "{option} {value} は角を透明にするため、.bmp ファイルには使えません"},
};

struct FailureText {
  FailureKind kind;
  const char* english;  // {path}, {other} and {reason} stand for the failure's fields
  const char* japanese;
};

constexpr FailureText kFailureTexts[] = {
    {FailureKind::kFontSetup, "the font configuration cannot be loaded", "フォントの設定を読み込めません。"},
    {FailureKind::kNoFont, "no installed font can draw icons",
     "アイコンを描けるフォントがインストールされていません。"},
    {FailureKind::kFontOpen, "cannot open the font {path}: {reason}", "フォント {path} を開けません。{reason}"},
    {FailureKind::kGlyphLoad, "cannot draw the character: the font's glyph cannot be loaded",
     "文字を描けません。フォントのグリフを読み込めません。"},
    {FailureKind::kGlyphDraw, "cannot draw the character: the font's glyph cannot be rendered",
     "文字を描けません。フォントのグリフを描画できません。"},
    {FailureKind::kCompression, "cannot compress the image", "画像を圧縮できません。"},
    {FailureKind::kNoHome, "no home folder is known, so the output folder cannot be worked out",
     "ホームフォルダが分からないため、保存先フォルダを決められません。"},
    {FailureKind::kHomeMissing, "the home folder {path} does not exist, so the output folder cannot be worked out",
     "ホームフォルダ {path} がないため、保存先フォルダを決められません。"},
    {FailureKind::kHomeRelative,
     "the home folder {path} is not an absolute path, so the output folder cannot be worked out",
     "ホームフォルダ {path} が絶対パスではないため、保存先フォルダを決められません。"},
    {FailureKind::kHomeNotFolder, "the home folder {path} is not a folder, so the output folder cannot be worked out",
     "ホームフォルダ {path} がフォルダではないため、保存先フォルダを決められません。"},
    {FailureKind::kHomeUnusable, "cannot use the home folder {path}: {reason}",
     "ホームフォルダ {path} を使えません。{reason}"},
    {FailureKind::kNoCurrentFolder, "the current folder is gone, so the folder {path} cannot be placed",
     "現在のフォルダが分からないため、フォルダ {path} の場所を決められません。"},
    {FailureKind::kAnchorMissing, "cannot create the folder {path}: {other} does not exist",
     "フォルダ {other} がないため、フォルダ {path} を作成できません。"},
    {FailureKind::kCreateFolder, "cannot create the folder {path}: {reason}",
     "フォルダ {path} を作成できません。{reason}"},
    {FailureKind::kWriteFile, "cannot create the file {path}: {reason}", "ファイル {path} を作成できません。{reason}"},
    {FailureKind::kFolderLink, "{path} is a symbolic link where a folder of the set belongs; nothing is written through it",
     "{path} はアイコン一式のフォルダの位置にあるシンボリックリンクです。リンク先には書き込みません。"},
};

struct ProblemText {
  CliProblem problem;
  const char* english;
  const char* japanese;
};

constexpr ProblemText kProblemTexts[] = {
    {CliProblem::kStatusUnwritable, "cannot write to standard output: {reason}",
     "標準出力に書き込めません。{reason}"},
    {CliProblem::kStatusClosed, "standard output is closed, so no status can be written",
     "標準出力が閉じているため、状態を書き出せません。"},
    {CliProblem::kOutOfMemory, "out of memory: the files not reported were not written",
     "メモリが足りません。報告されていないファイルは書き出されていません。"},
    {CliProblem::kDescriptorLimit,
     "too few files may be open at once (ulimit -n) to read the fonts and write the icons: {reason}",
     "同時に開けるファイルの数 (ulimit -n) が少なすぎるため、フォントを読み込んでアイコンを書き出せません。{reason}"},
};

// `text` with each {field} replaced by its content, in one pass, so content
// that looks like a field stays as it is.
std::string Fill(const std::string& text, std::initializer_list<std::pair<const char*, std::string>> fields) {
  std::string result;
  for (std::size_t at = 0; at < text.size();) {
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const auto& f) { return text.compare(at, std::strlen(f.first), f.first) == 0; });
    if (field == fields.end()) {
      result += text[at++];
      continue;
    }
    result += field->second;
    at += std::strlen(field->first);
  }
  return result;
}

bool IsJapaneseLocale(const char* name) { return name && std::strncmp(name, "ja", 2) == 0; }

}  // namespace

std::string FailureMessage(const Failure& failure, MessageLanguage language) {
  for (const FailureText& entry : kFailureTexts) {
    if (entry.kind != failure.kind()) continue;
    const char* text = language == MessageLanguage::kJapanese ? entry.japanese : entry.english;
    return Fill(text, {{"{path}", failure.path()},
                       {"{other}", failure.other()},
                       {"{reason}", failure.error() ? std::strerror(failure.error()) : ""}});
  }
  return failure.what();
}

std::string ProblemMessage(CliProblem problem, int error, MessageLanguage language) {
  for (const ProblemText& entry : kProblemTexts)
    if (entry.problem == problem)
      return Fill(language == MessageLanguage::kJapanese ? entry.japanese : entry.english,
                  {{"{reason}", std::strerror(error)}});
  return {};
}

std::string UsageHint(MessageLanguage language) {
  return language == MessageLanguage::kJapanese ? "（--help で使い方を表示）" : " (--help for usage)";
}

std::string StatusLine(const std::string& path) { return path + " 作成"; }

MessageLanguage LanguageFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return IsJapaneseLocale(value) ? MessageLanguage::kJapanese : MessageLanguage::kEnglish;
  }
  return MessageLanguage::kEnglish;
}

std::string UsageMessage(UsageProblem problem, const std::string& option, const std::string& value,
                         MessageLanguage language) {
  for (const MessageText& message : kMessages) {
    if (message.problem != problem) continue;
    return Fill(language == MessageLanguage::kJapanese ? message.japanese : message.english,
                {{"{option}", Printable(option)}, {"{value}", Printable(value)}});
  }
  return Printable(value);
}

}  // namespace tolvane
