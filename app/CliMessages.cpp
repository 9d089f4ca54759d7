/*
 * Turns error kinds, status values and search problems into the sentences that the command shows
 * in English or Japanese. A kind is looked up in one of three tables, In picks the language, and
 * Fill puts the caller's strings into the {field} placeholders; a few messages carry their two
 * texts at the place of use instead. The functions keep no state: the caller passes the language,
 * which LanguageFromEnvironment works out from the locale variables. Nothing is printed here, so
 * each result is a string for the caller to write.
 */
#include "app/CliMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace tolvane {
namespace {

// A message in English and in Japanese.
struct Texts {
  // Both pointers refer to string literals, which live as long as the program, so a Texts can be
  // copied and returned freely. The two texts of a kind should hold the same placeholders, or one
  // language would lose a detail that the other shows.
  const char* english;
  const char* japanese;
};

// The usage errors' texts: {option} and {value} stand for the option and the
// value at fault. A switch with no default, so that a new kind without its
// texts does not compile (-Werror=switch).
Texts UsageTexts(UsageProblem kind) {
  switch (kind) {
    // The word at fault travels as {value}, not {option}, because the parser calls Fail with an
    // empty option for this kind. A text that used {option} here would show a gap.
    case UsageProblem::kUnknownOption:
      return {"unknown option: {value}",
              "不明なオプションです: {value}"};
    case UsageProblem::kMissingValue:
      return {"{option} wants a value",
              "{option} には値が必要です"};
    case UsageProblem::kUnwantedValue:
      return {"{option} takes no value",
              "{option} は値をとりません"};
    // The format names are written out in both texts, while Parser::Format accepts whatever
    // FileFormatNamed knows. A format added there has to be added here by hand; the compiler does
    // not notice the difference.
    case UsageProblem::kBadFormat:
      return {"{option} wants ico, bmp, png or svg, not: {value}",
              "{option} には ico、bmp、png、svg のいずれかを指定してください: {value}"};
    case UsageProblem::kBadColor:
      return {"{option} wants a colour as RRGGBB, not: {value}",
              "{option} には色を 16 進数の RRGGBB で指定してください: {value}"};
    // {value} is the whole argument even when just one end of a range is wrong: for 2600-XYZ the
    // message shows 2600-XYZ. No {option} is available, since code points are operands.
    case UsageProblem::kBadCodePoint:
      return {"not a code point: {value}",
              "コードポイントではありません: {value}"};
    // Raised for an end of a range outside the palette's span. Unlike kBadCodePoint it names that
    // end alone: 2600-1F680 is reported as 1F680.
    case UsageProblem::kNotPaletteCharacter:
      return {"not a palette character: {value}",
              "パレットにない文字です: {value}"};
    case UsageProblem::kNotACharacter:
      return {"not a character that can be drawn (a control, a surrogate or a noncharacter): {value}",
              "描ける文字ではありません（制御文字・サロゲート・非文字）: {value}"};
    case UsageProblem::kBackwardsRange:
      return {"the range runs backwards: {value}",
              "範囲の始めと終わりが逆です: {value}"};
    case UsageProblem::kNoCodePoint:
      return {"no code point given",
              "コードポイントが指定されていません"};
    // These sizes repeat kAllowedSizes of the option parser, and the two lists have to be changed
    // together.
    case UsageProblem::kBadSizes:
      return {"{option} wants sizes from 16, 24, 32, 48, 64, 128, 256, not: {value}",
              "{option} には 16、24、32、48、64、128、256 から指定してください: {value}"};
    // The upper limit is a literal here, but the parser compares with kMaxMarginPercent. If that
    // constant changes, both texts have to follow.
    case UsageProblem::kBadMargin:
      return {"{option} wants a whole percentage from 0 to 40, not: {value}",
              "{option} には 0 から 40 までの整数を指定してください: {value}"};
    case UsageProblem::kBadRender:
      return {"{option} wants sample, crisp, smooth or auto, not: {value}",
              "{option} には sample、crisp、smooth、auto のいずれかを指定してください: {value}"};
    case UsageProblem::kBadColorChoice:
      return {"{option} wants auto, on or off, not: {value}",
              "{option} には auto、on、off のいずれかを指定してください: {value}"};
    case UsageProblem::kEmptyFolder:
      return {"{option} wants a folder, not an empty name",
              "{option} には空でないフォルダ名を指定してください"};
    // {option} is the format option as it was given and {value} the format's name, so -f png
    // together with --multi-ico ends in "does not go with -f png".
    case UsageProblem::kMultiIcoFormat:
      return {"--multi-ico writes .ico files and does not go with {option} {value}",
              "--multi-ico は .ico ファイルを書き出すため、{option} {value} とは併用できません"};
    // Also used for a query that consists of blanks alone, which is why the text asks for
    // something to look for and does not speak of a missing value.
    case UsageProblem::kEmptyQuery:
      return {"{option} wants a name, keyword, character or code to look for",
              "{option} には探す名前・キーワード・文字・コードを指定してください"};
    case UsageProblem::kQueryNotUtf8:
      return {"{option} wants text in UTF-8, not: {value}",
              "{option} には UTF-8 の文字列を指定してください: {value}"};
    // The parser checks against kSymbolCount; the number in these texts is a copy that must be
    // kept equal to it.
    case UsageProblem::kBadLimit:
      return {"{option} wants a whole number from 1 to 3719, not: {value}",
              "{option} には 1 から 3719 までの整数を指定してください: {value}"};
    // Shared by --limit and --json, both of which are refused without --find. The text therefore
    // takes the name from {option} and must not mention a limit.
    case UsageProblem::kLimitWithoutFind:
      return {"{option} goes only with --find",
              "{option} は --find と併せて指定してください"};
    // {value} is either the first operand or the first --text option together with its value,
    // whichever the parser found beside --find.
    case UsageProblem::kFindWithCodePoints:
      return {"--find takes no code points to write: {value}",
              "--find には書き出すコードポイントを併せて指定できません: {value}"};
    case UsageProblem::kBadKit:
      return {"{option} wants web, desktop or android, not: {value}",
              "{option} には web、desktop、android のいずれかを指定してください: {value}"};
    case UsageProblem::kKitWithOption:
      return {"--kit writes a set of fixed files and sizes and does not go with {option}",
              "--kit は書き出すファイルと大きさが決まっているため、{option} とは併用できません"};
    case UsageProblem::kBadShape:
      return {"{option} wants square, rounded or circle, not: {value}",
              "{option} には square、rounded、circle のいずれかを指定してください: {value}"};
    case UsageProblem::kShapeTransparent:
      return {"{option} {value} shapes a background and does not go with --transparent",
              "{option} {value} は背景の形を決めるため、--transparent とは併用できません"};
    case UsageProblem::kFaceWithoutFile:
      return {"{option} numbers a face of a font file: give the file with --font",
              "{option} はフォントファイルのフェイス番号です。--font でファイルを指定してください"};
    case UsageProblem::kBadFace:
      return {"{option} wants a face number from 0 to 65535, not: {value}",
              "{option} には 0 から 65535 までのフェイス番号を指定してください: {value}"};
    case UsageProblem::kBadAxis:
      return {"{option} wants TAG=VALUE pairs separated by commas, such as wght=700,FILL=1, not: {value}",
              "{option} には wght=700,FILL=1 のように「軸=値」をカンマ区切りで指定してください: {value}"};
    case UsageProblem::kAxisWithoutFont:
      return {"{option} sets an axis of a variable font: give the font with --font",
              "{option} は可変フォントの軸の値です。--font でフォントを指定してください"};
    // Raised both for an empty text and for one made of spaces alone. The 4 repeats
    // kMostTextClusters of the parser, as does the one in kLongText.
    case UsageProblem::kEmptyText:
      return {"{option} wants a text of 1 to 4 characters",
              "{option} には 1 から 4 文字のテキストを指定してください"};
    case UsageProblem::kBadText:
      return {"{option} wants UTF-8 text without control characters or noncharacters, not: {value}",
              "{option} には制御文字や非文字を含まない UTF-8 のテキストを指定してください: {value}"};
    case UsageProblem::kLongText:
      return {"{option} takes at most 4 characters (grapheme clusters), not: {value}",
              "{option} は 4 文字（書記素クラスタ）までです: {value}"};
    case UsageProblem::kGlyphWithoutFont:
      return {"{option} names a glyph of a font: give the font with --font",
              "{option} はフォントのグリフ名です。--font でフォントを指定してください"};
    case UsageProblem::kEmptyFont:
      return {"{option} wants a font file or an installed font family",
              "{option} にはフォントファイルかインストールされているフォント名を指定してください"};
    // {option} is the operand "-" here, so the English message begins "- reads code points from
    // standard input".
    case UsageProblem::kStdinTerminal:
      return {"{option} reads code points from standard input, which is a terminal: give them as arguments or through a pipe",
              "{option} は標準入力からコードポイントを読みますが、標準入力が端末です。引数かパイプで指定してください"};
    // {value} carries the system's reason for the failed read, not anything the user typed.
    case UsageProblem::kStdinUnreadable:
      return {"cannot read code points from standard input: {value}",
              "標準入力からコードポイントを読み込めません: {value}"};
    case UsageProblem::kBadName:
      return {"{option} wants a name of 1 to 45 characters in UTF-8 without control characters, not: {value}",
              "{option} には制御文字を含まない 1 から 45 文字の名前を UTF-8 で指定してください: {value}"};
    case UsageProblem::kBadAppId:
      return {"{option} wants a reverse-DNS app id such as org.example.App (letters, digits, _ and -, joined by dots), not: {value}",
              "{option} には org.example.App のような逆ドメイン名のアプリ ID（英数字・_・- をドットでつなぐ）を指定してください: {value}"};
    case UsageProblem::kBadBase:
      return {"{option} wants a path or an https:// address without quotes, spaces or angle brackets, not: {value}",
              "{option} には引用符・空白・山括弧を含まないパスか https:// のアドレスを指定してください: {value}"};
    // The parser passes the colour and its measured ratio joined by a space as {value}. The tab
    // colour and the 3:1 limit are copies of kDarkTab and kLeastGlyphContrast, the constants the
    // check itself uses.
    case UsageProblem::kDarkForeFaint:
      return {"{option} reaches too little contrast against a dark tab (#35363a; colour and ratio: {value}); a glyph needs 3:1",
              "{option} は暗いタブ（#35363a）とのコントラストが足りません（色と比: {value}）。3:1 以上が必要です"};
    // {value} is put straight after --kit= and may be more than one word: the parser passes "web,
    // desktop" for --name and "web --transparent" for --dark-fore. The text has to read well with
    // these.
    case UsageProblem::kKitOptionElsewhere:
      return {"{option} applies only to --kit={value}",
              "{option} は --kit={value} にだけ指定できます"};
    case UsageProblem::kShapeBitmap:
      return {"{option} {value} leaves the corners transparent, which .bmp files cannot be",
              "{option} {value} は角を透明にするため、.bmp ファイルには使えません"};
  }
  // A switch without a default still lets control reach the end as far as the language is
  // concerned, so a value has to be returned. Adding a default instead would silence the
  // compiler's check for a kind without texts.
  return {"", ""};  // not reached: every kind has its case
}
// What a lower layer reports: {path}, {other} and {reason} stand for the
// failure's fields. A switch with no default, so that a new kind without its
// texts does not compile (-Werror=switch).
Texts FailureTexts(FailureKind kind) {
  switch (kind) {
    case FailureKind::kFontSetup:
      return {"the font configuration cannot be loaded",
              "フォントの設定を読み込めません。"};
    case FailureKind::kNoFont:
      return {"no installed font can draw icons",
              "アイコンを描けるフォントがインストールされていません。"};
    // {reason} is the wording of the system error. It is empty when the failure carries no error
    // number, and the text then ends after the colon and space.
    case FailureKind::kFontOpen:
      return {"cannot open the font {path}: {reason}",
              "フォント {path} を開けません。{reason}"};
    case FailureKind::kGlyphLoad:
      return {"cannot draw the character: the font's glyph cannot be loaded",
              "文字を描けません。フォントのグリフを読み込めません。"};
    case FailureKind::kGlyphDraw:
      return {"cannot draw the character: the font's glyph cannot be rendered",
              "文字を描けません。フォントのグリフを描画できません。"};
    case FailureKind::kCompression:
      return {"cannot compress the image",
              "画像を圧縮できません。"};
    case FailureKind::kNoHome:
      return {"no home folder is known, so the output folder cannot be worked out",
              "ホームフォルダが分からないため、保存先フォルダを決められません。"};
    case FailureKind::kHomeMissing:
      return {"the home folder {path} does not exist, so the output folder cannot be worked out",
              "ホームフォルダ {path} がないため、保存先フォルダを決められません。"};
    case FailureKind::kHomeRelative:
      return {"the home folder {path} is not an absolute path, so the output folder cannot be worked out",
              "ホームフォルダ {path} が絶対パスではないため、保存先フォルダを決められません。"};
    case FailureKind::kHomeNotFolder:
      return {"the home folder {path} is not a folder, so the output folder cannot be worked out",
              "ホームフォルダ {path} がフォルダではないため、保存先フォルダを決められません。"};
    case FailureKind::kHomeUnusable:
      return {"cannot use the home folder {path}: {reason}",
              "ホームフォルダ {path} を使えません。{reason}"};
    case FailureKind::kNoCurrentFolder:
      return {"the current folder is gone, so the folder {path} cannot be placed",
              "現在のフォルダが分からないため、フォルダ {path} の場所を決められません。"};
    // {path} is the folder that was to be created and {other} the one whose absence prevents it.
    // The Japanese text names them in the reverse order, which is possible because Fill matches
    // fields by name and not by position.
    case FailureKind::kAnchorMissing:
      return {"cannot create the folder {path}: {other} does not exist",
              "フォルダ {other} がないため、フォルダ {path} を作成できません。"};
    case FailureKind::kCreateFolder:
      return {"cannot create the folder {path}: {reason}",
              "フォルダ {path} を作成できません。{reason}"};
    case FailureKind::kFontFileOpen:
      return {"cannot open the font file {path}: {reason}",
              "フォントファイル {path} を開けません。{reason}"};
    case FailureKind::kFontFileKind:
      return {"the font file {path} is not a file",
              "フォントファイル {path} はファイルではありません。"};
    case FailureKind::kFontFileEmpty:
      return {"the font file {path} is empty",
              "フォントファイル {path} は空です。"};
    case FailureKind::kNotAFont:
      return {"{path} is not a font that can be read",
              "{path} は読み込めるフォントではありません。"};
    // {other} holds the number of faces in the file as text, so the Japanese sentence can add its
    // counter word after it.
    case FailureKind::kFontFaceIndex:
      return {"the font file {path} has no such face: it has {other}",
              "フォントファイル {path} にその番号のフェイスはありません（フェイスは {other} 個です）。"};
    // Here {path} holds a family name and not a path. Several kinds below reuse the field in the
    // same way, for a glyph name or an axis tag, with {other} for the font.
    case FailureKind::kNoFontFamily:
      return {"no installed font family is called {path}",
              "{path} という名前のフォントはインストールされていません。"};
    case FailureKind::kFolderLink:
      return {"{path} is a symbolic link where a folder of the set belongs; nothing is written through it",
              "{path} はアイコン一式のフォルダの位置にあるシンボリックリンクです。リンク先には書き込みません。"};
    case FailureKind::kColorGlyph:
      return {"the colour glyph of the font {path} cannot be drawn: its colour data is broken",
              "フォント {path} のカラーグリフは描けません（カラーのデータが壊れています）。"};
    case FailureKind::kColorBitmapSvg:
      return {"the colour picture of {path} is a bitmap, not outlines: write PNG, or give --embed-bitmap to embed it in the SVG file, or --color=off",
              "{path} のカラー絵文字はビットマップで、輪郭がありません。PNG で作成するか、SVG ファイルに埋め込むには --embed-bitmap を、単色にするには --color=off を指定してください。"};
    case FailureKind::kUnknownGlyph:
      return {"the font {other} has no glyph named {path}",
              "フォント {other} に {path} という名前のグリフはありません。"};
    case FailureKind::kUnmappedGlyph:
      return {"the font {other} maps no character to its glyph {path}",
              "フォント {other} のグリフ {path} にはどの文字も割り当てられていません。"};
    case FailureKind::kUnknownAxis:
      return {"the font {other} has no variation axis {path}",
              "フォント {other} に可変軸 {path} はありません。"};
    // {path} is the axis and {other} the range the font allows, already formatted as text by
    // whoever reported the failure.
    case FailureKind::kAxisRange:
      return {"the value of the axis {path} is outside the font's range {other}",
              "可変軸 {path} の値がフォントの範囲 {other} の外にあります。"};
    case FailureKind::kShaperMissing:
      return {"the text shaping library {path} cannot be loaded (install libharfbuzz0b)",
              "文字の組版ライブラリ {path} を読み込めません（libharfbuzz0b をインストールしてください）。"};
    case FailureKind::kSvgRendererMissing:
      return {"the SVG rendering library {path}, which the font's colour glyphs need, cannot be loaded (install librsvg2-2, or give --color=off)",
              "フォントのカラーグリフに必要な SVG 描画ライブラリ {path} を読み込めません（librsvg2-2 をインストールするか、--color=off を指定してください）。"};
    case FailureKind::kNoGlyph:
      return {"no installed font draws {path}",
              "{path} を描けるフォントがインストールされていません。"};
    case FailureKind::kWriteFile:
      return {"cannot create the file {path}: {reason}",
              "ファイル {path} を作成できません。{reason}"};
  }
  return {"", ""};  // not reached: every kind has its case
}
// The command's own complaints: {reason} stands for the system's reason. A switch with no default, so that a new kind without its
// texts does not compile (-Werror=switch).
Texts ProblemTexts(CliProblem kind) {
  switch (kind) {
    case CliProblem::kStatusUnwritable:
      return {"cannot write to standard output: {reason}",
              "標準出力に書き込めません。{reason}"};
    // There is no {reason} in these texts, so the error number that ProblemMessage receives has no
    // effect on the message for this kind.
    case CliProblem::kStatusClosed:
      return {"standard output is closed, so no status can be written",
              "標準出力が閉じているため、状態を書き出せません。"};
    case CliProblem::kDescriptorLimit:
      return {"too few files may be open at once (ulimit -n) to read the fonts and write the icons: {reason}",
              "同時に開けるファイルの数 (ulimit -n) が少なすぎるため、フォントを読み込んでアイコンを書き出せません。{reason}"};
    case CliProblem::kOutOfMemory:
      return {"out of memory: the files not reported were not written",
              "メモリが足りません。報告されていないファイルは書き出されていません。"};
  }
  return {"", ""};  // not reached: every kind has its case
}
// `text` with each {field} replaced by its content, in one pass, so content
// that looks like a field stays as it is.
std::string Fill(const std::string& text, std::initializer_list<std::pair<const char*, std::string>> fields) {
  std::string result;
  // `at` moves either by one byte or by a whole placeholder. Inserted content goes to `result` and
  // is not scanned again: with {option} filled by "{value}", the message shows the characters
  // {value} themselves.
  for (std::size_t at = 0; at < text.size();) {
    // The field names differ before or at their closing brace, so at most one can match at a
    // position. Near the end of the text, compare looks at the bytes that are left and finds them
    // unequal to a longer name, so no separate length check is needed.
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const auto& f) { return text.compare(at, std::strlen(f.first), f.first) == 0; });
    if (field == fields.end()) {
      // Copying byte by byte keeps UTF-8 intact, because the byte '{' does not occur inside a
      // multi-byte character. A brace that starts no known field is copied as ordinary text.
      result += text[at++];
      continue;
    }
    result += field->second;
    at += std::strlen(field->first);
  }
  return result;
}

const char* In(MessageLanguage language, Texts texts) {
  return language == MessageLanguage::kJapanese ? texts.japanese : texts.english;
}

// Two bytes are compared, so ja, ja_JP and ja_JP.UTF-8 all match whatever encoding they name. A
// null name counts as not Japanese.
bool IsJapaneseLocale(const char* name) { return name && std::strncmp(name, "ja", 2) == 0; }

}  // namespace

std::string FailureMessage(const Failure& failure, MessageLanguage language) {
  // All three fields are supplied for every kind, and Fill ignores those the chosen text does not
  // mention. Error number 0 means that there is no system reason; it becomes an empty string,
  // since strerror would otherwise word it as a success.
  return Fill(In(language, FailureTexts(failure.kind())),
              {{"{path}", failure.path()},
               {"{other}", failure.other()},
               {"{reason}", failure.error() ? std::strerror(failure.error()) : ""}});
}

std::string ProblemMessage(CliProblem problem, int error, MessageLanguage language) {
  // The words of strerror are copied into a string at once, so a later call that reuses the C
  // library's buffer cannot change the message.
  return Fill(In(language, ProblemTexts(problem)), {{"{reason}", std::strerror(error)}});
}

std::string SearchMissingMessage(const std::string& problem, MessageLanguage language) {
  return Fill(language == MessageLanguage::kJapanese ? "検索モジュールを読み込めません。{reason}"
                                                     : "cannot load the search module: {reason}",
              {{"{reason}", problem}});
}

std::string StandardInputMessage(std::size_t line, const std::string& message, MessageLanguage language) {
  // `message` is a finished sentence in the same language, placed inside another one. Since Fill
  // makes a single pass, braces from the user's input within it are left as they are.
  return Fill(language == MessageLanguage::kJapanese ? "標準入力の {line} 行目: {message}"
                                                     : "standard input, line {line}: {message}",
              {{"{line}", std::to_string(line)}, {"{message}", message}});
}

std::string UsageHint(MessageLanguage language) {
  return language == MessageLanguage::kJapanese ? "（--help で使い方を表示）" : " (--help for usage)";
}

std::string StatusLine(const std::string& path, std::string_view family) {
  // The path is joined directly and not through Fill, so braces in a file name mean nothing here.
  // The family has to become a std::string first, because a string and a string_view have no
  // common + before C++26.
  return family.empty() ? path + " 作成" : path + " 作成 (" + std::string(family) + ")";
}

std::string EnlargedNote(int height, MessageLanguage language) {
  const std::string pixels = std::to_string(height);
  return language == MessageLanguage::kJapanese ? pixels + " px のビットマップから拡大"
                                                : "enlarged from a " + pixels + "-px bitmap";
}

MessageLanguage LanguageFromEnvironment() {
  // The first variable with content decides alone. With LC_ALL empty, LC_MESSAGES=en_US.UTF-8 and
  // LANG=ja_JP.UTF-8, the loop skips LC_ALL, stops at LC_MESSAGES and returns English without
  // looking at LANG.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return IsJapaneseLocale(value) ? MessageLanguage::kJapanese : MessageLanguage::kEnglish;
  }
  return MessageLanguage::kEnglish;
}

std::string UsageMessage(UsageProblem problem, const std::string& option, const std::string& value,
                         MessageLanguage language) {
  // Printable is applied to the user's strings before they are filled in, so the message's own
  // text is not escaped. An empty option or value is harmless where the text has no such
  // placeholder.
  return Fill(In(language, UsageTexts(problem)), {{"{option}", Printable(option)}, {"{value}", Printable(value)}});
}

}  // namespace tolvane
