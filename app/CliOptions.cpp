/*
 * Turns the command's arguments into a CliOptions. getopt_long splits them, the Parser's methods
 * check and convert each value, and a final pass applies the rules that span several options.
 * Those rules wait for the end of the loop because options may come in any order. A usage error
 * leaves as a CliUsageError already worded in the chosen language, so the caller gets either a
 * result or an exception. The table that drives the parsing also feeds CliOptionEntries, which
 * adds what kind of value each option takes.
 */
#include "app/CliOptions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>
#include <vector>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <strings.h>
#include <unistd.h>

#include <getopt.h>
#include <iconv.h>

#include "app/InputWords.h"
#include "export/DesktopEntry.h"
#include "imaging/Contrast.h"
#include "imaging/PreviewComposer.h"
#include "imaging/TextClusters.h"
#include "imaging/TextSymbols.h"
#include "palette/SymbolRanges.h"

namespace tolvane {

// The sizes, limits and defaults quoted in this text are written by hand: a change to
// kAllowedSizes, to a range check in Parser or to kOptions has to be repeated here. The completion
// script is built from the option table and does not read it.
const char* const kCliUsage =
    "Usage: tolvane-cli [OPTION]... CODEPOINT|FIRST-LAST...\n"
    "Write icon images of Unicode symbols, as the Tolvane window does: for each\n"
    "character the files CODEPOINT_48.png, CODEPOINT_32.png and CODEPOINT_16.png\n"
    "(or .ico, .bmp), named after its code point.\n"
    "\n"
    "Code points are hexadecimal, with or without \"U+\": any character a font\n"
    "draws (1F680, 0041), files named with as many digits as it needs\n"
    "(1F680_48.png); FIRST-LAST takes every palette character between its ends,\n"
    "which may lie anywhere in U+2100..U+33FF. An argument - reads more of them\n"
    "from standard input, one or more a line; standard input may not be a\n"
    "terminal then.\n"
    "\n"
    "Options:\n"
    "  -f, --format=FORMAT   ico, bmp, png or svg (default png); svg writes one\n"
    "                        CODEPOINT.svg drawn from the glyph's outline, which\n"
    "                        serves every size (--sizes does not apply)\n"
    "      --fore=RRGGBB     glyph colour (default 000000)\n"
    "      --back=RRGGBB     background colour (default FFFFFF)\n"
    "  -t, --transparent     transparent background (ico and png files)\n"
    "      --no-center       keep the glyph where its character cell puts it,\n"
    "                        instead of cropping it to its ink and centring it\n"
    "  -b, --bold            bold glyphs\n"
    "  -s, --sizes=LIST      comma-separated sizes out of 16, 24, 32, 48, 64, 128,\n"
    "                        256 (default 48,32,16)\n"
    "      --multi-ico       one CODEPOINT.ico holding every size\n"
    "      --margin=PERCENT  a border of PERCENT (0 to 40) of the icon's side\n"
    "                        around the glyph, in the background (default 0)\n"
    "      --kit=KIT         write a whole set of icon files per character into\n"
    "                        its own folder instead: web (CODEPOINT-web/:\n"
    "                        favicon.ico, favicon.svg, apple-touch-icon.png,\n"
    "                        icon-192.png, icon-512.png, icon-maskable-192.png,\n"
    "                        icon-maskable-512.png, icon-monochrome-512.png,\n"
    "                        site.webmanifest, head.html, preview.html) or\n"
    "                        desktop (CODEPOINT-desktop/: CODEPOINT.ico,\n"
    "                        CODEPOINT.icns, hicolor/NxN/apps/CODEPOINT.png for\n"
    "                        16 to 512, hicolor/scalable/apps/CODEPOINT.svg,\n"
    "                        hicolor/symbolic/apps/CODEPOINT-symbolic.svg,\n"
    "                        CODEPOINT.desktop, INSTALL.txt, preview.html) or\n"
    "                        android (CODEPOINT-android/: res/ with the adaptive\n"
    "                        and monochrome launcher icon as vector drawables\n"
    "                        and legacy PNGs for mdpi to xxxhdpi, preview.html); not\n"
    "                        with --format, --sizes or --multi-ico. Without\n"
    "                        --render, a set's icons are drawn as --render=auto\n"
    "                        draws them\n"
    "      --name=TEXT       the app name in a web set's manifest and a desktop\n"
    "                        set's entry, 1 to 45 characters; default the\n"
    "                        character's Unicode name, under a Japanese locale\n"
    "                        its Japanese name where it has one. The short name\n"
    "                        is the name up to 12 characters; a longer name is\n"
    "                        cut before its last space among the first 12\n"
    "                        characters that keeps 6 or more, else after the\n"
    "                        12th, never inside a character (accents and emoji\n"
    "                        sequences stay whole)\n"
    "      --base=PATH       begin head.html's links with PATH (a path, or an\n"
    "                        https:// address) instead of linking relative to\n"
    "                        the page\n"
    "      --dark-fore=RRGGBB  a transparent web set's favicon.svg glyph colour\n"
    "                        under a dark colour scheme; it must reach 3:1\n"
    "                        against a dark tab (#35363a). Default: the glyph\n"
    "                        colour when it reaches 9:1, else that colour\n"
    "                        lightened just enough. favicon.ico keeps the glyph\n"
    "                        colour\n"
    "      --app-id=ID       name a desktop set's icons and ID.desktop by the\n"
    "                        reverse-DNS app id ID (org.example.App) instead of\n"
    "                        the code point\n"
    "      --shape=SHAPE     the background's shape: square (default), rounded\n"
    "                        or circle, the glyph inside it and the rest\n"
    "                        transparent; not with --transparent nor bmp files\n"
    "      --render=MODE     sample: draw at 512 pixels and point-sample (default);\n"
    "                        crisp: draw the outline at each size, hinted, in\n"
    "                        two colours; smooth: draw it at each size,\n"
    "                        antialiased, with real alpha when transparent;\n"
    "                        auto: each icon up to 48 pixels crisp where that\n"
    "                        is the more faithful drawing, else smooth\n"
    "      --color=WHEN      draw the colour picture of a colour font (emoji)\n"
    "                        instead of the glyph colour: auto where the symbol\n"
    "                        shows as emoji by default or asks to (U+FE0F), or\n"
    "                        only a colour font has it; on wherever a colour\n"
    "                        font has it; off never. Default:\n"
    "                        auto beyond the palette's symbols, off for them.\n"
    "                        The glyph colour, bold and --render do not apply to\n"
    "                        a colour picture\n"
    "      --embed-bitmap    an SVG file of a colour picture that exists only as\n"
    "                        bitmaps (as most emoji fonts' do) holds it as a PNG\n"
    "                        image; without it such a file is refused. Sets\n"
    "                        always embed it\n"
    "      --font=FONT       draw with FONT first, a font file (TrueType,\n"
    "                        OpenType, a collection, WOFF) or an installed\n"
    "                        family's name; what it lacks comes from the\n"
    "                        standard fonts\n"
    "      --face=N          the face of a collection file to draw with\n"
    "                        (default 0)\n"
    "      --axis=TAG=VALUE[,...]  set a variable --font's axes (wght=700,FILL=1);\n"
    "                        its optical size (opsz) follows each icon's size\n"
    "                        unless set\n"
    "      --glyph=NAME      also the character the --font font maps to its\n"
    "                        glyph NAME (an icon font's icon name, by glyph name\n"
    "                        or ligature), named after that character\n"
    "      --text=TEXT       also TEXT as one icon: a monogram of up to 4\n"
    "                        characters or an emoji sequence, shaped as a text,\n"
    "                        named after its code points joined by '-'\n"
    "                        (0041-0042_48.png)\n"
    "  -o, --out=DIR         write into DIR (default: the Tolvane folder of the\n"
    "                        Pictures folder, created when missing)\n"
    "  -q, --quiet           print no status lines\n"
    "      --find=QUERY      list the palette symbols matching QUERY (a name or\n"
    "                        keyword in English or Japanese, the character, or its\n"
    "                        code as 2603, U+2603, 0x2603, &#x2603; or &#9731;),\n"
    "                        best first, one a line: code, character, English\n"
    "                        name, Japanese name, separated by tabs; writes nothing.\n"
    "                        With --font, the font's glyphs named QUERY come first\n"
    "      --limit=N         list at most N symbols (default 20)\n"
    "      --json            with --find: print the matches as one JSON array of\n"
    "                        objects with code, character, english and japanese\n"
    "                        (null where a symbol has no such name)\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Each file written is reported on standard output as \"<full path> 作成\",\n"
    "once it is in place. Files are replaced whole or not at all.\n"
    "\n"
    "Exit status:\n"
    "  0    every file was written (--find: a symbol matched)\n"
    "  1    a file or the output folder could not be written (--find: nothing\n"
    "       matched)\n"
    "  2    the command line is wrong; nothing was written\n"
    "  130  interrupted (SIGINT) after finishing the files in progress\n"
    "  143  terminated (SIGTERM) after finishing the files in progress\n"
    "  128+N  stopped by signal N (SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,\n"
    "       SIGVTALRM, SIGPROF, SIGXCPU), likewise\n";

namespace {

// Sizes() turns an item that is not a number into 0 and then looks it up here, so 0 must stay out
// of this list.
constexpr std::array<int, 7> kAllowedSizes = {16, 24, 32, 48, 64, 128, 256};
// These bound the ends of a range. Lying between them does not make a code a palette character:
// AddCharacters still asks IsPaletteCharacter about each one.
constexpr char32_t kFirstPaletteCharacter = 0x2100;
constexpr char32_t kLastPaletteCharacter = 0x33FF;
// Six hexadecimal digits can spell values up to FFFFFF, so CodePoint needs this bound besides its
// limit on the length.
constexpr char32_t kLastCodePoint = 0x10FFFF;
// A monogram or an emoji sequence: a few grapheme clusters at most.
constexpr std::size_t kMostTextClusters = 4;

// A character an icon can be made of: none of the controls, surrogates,
// noncharacters or the space, which no font draws as a picture.
constexpr bool IsDrawableCharacter(char32_t c) {
  // The first comparison takes in the space (0x20) together with the controls below it. Text()
  // lets the space through again by a test of its own.
  const bool control = c <= 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  // The mask drops the plane and the lowest bit, so one test covers the last two code points of
  // every plane: 0x1FFFE and 0x1FFFF both give 0xFFFE, while 0x1F680 gives 0xF680 and passes.
  const bool noncharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
  return c <= 0x10FFFF && !control && !surrogate && !noncharacter;
}

// Codes for options without a letter. They start at 256, above any character, so that one switch
// can tell them from letters; CliOptionEntries relies on the same border to decide whether an
// option has a letter.
enum LongOnly { kFore = 256, kBack, kNoCenter, kMultiIco, kMargin, kRender, kVersion, kFind, kLimit, kKit, kShape, kFont, kFace, kGlyph,
               kAxis, kJson, kName, kAppId, kBase, kDarkFore, kText, kColor, kEmbedBitmap };

// The last field is the code getopt_long returns. A new option needs a row here and a case in
// ParseCliOptions, since a code without a case ends in the default branch and is refused; one with
// a letter must be in kShortOptions too. CliOptionEntries also walks this table, so the row of
// nulls has to stay last.
constexpr option kOptions[] = {
    {"format", required_argument, nullptr, 'f'},
    {"fore", required_argument, nullptr, kFore},
    {"back", required_argument, nullptr, kBack},
    {"transparent", no_argument, nullptr, 't'},
    {"no-center", no_argument, nullptr, kNoCenter},
    {"bold", no_argument, nullptr, 'b'},
    {"sizes", required_argument, nullptr, 's'},
    {"multi-ico", no_argument, nullptr, kMultiIco},
    {"margin", required_argument, nullptr, kMargin},
    {"render", required_argument, nullptr, kRender},
    {"color", required_argument, nullptr, kColor},
    {"embed-bitmap", no_argument, nullptr, kEmbedBitmap},
    {"out", required_argument, nullptr, 'o'},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"find", required_argument, nullptr, kFind},
    {"limit", required_argument, nullptr, kLimit},
    {"kit", required_argument, nullptr, kKit},
    {"shape", required_argument, nullptr, kShape},
    {"font", required_argument, nullptr, kFont},
    {"face", required_argument, nullptr, kFace},
    {"glyph", required_argument, nullptr, kGlyph},
    {"axis", required_argument, nullptr, kAxis},
    {"json", no_argument, nullptr, kJson},
    {"name", required_argument, nullptr, kName},
    {"app-id", required_argument, nullptr, kAppId},
    {"base", required_argument, nullptr, kBase},
    {"dark-fore", required_argument, nullptr, kDarkFore},
    {"text", required_argument, nullptr, kText},
    {nullptr, 0, nullptr, 0},
};
// The leading colon makes getopt_long return ':' for a missing value instead of '?', which is how
// the two errors are told apart. A colon after a letter means that the option takes a value.
constexpr const char* kShortOptions = ":f:tbs:o:qh";

// The code points of `text` where it is well-formed UTF-8 (no overlong
// forms, surrogates or code points past U+10FFFF), as the C library's
// converter decides; none otherwise. The search's own check would load the
// Unicode libraries into every run.
std::optional<std::u32string> DecodedUtf8(const std::string& text) {
  // Naming the byte order keeps a byte order mark out of the output and fixes the order in which
  // the bytes are put together below. When no converter can be opened, the text counts as
  // undecodable.
  const iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
  if (converter == iconv_t(-1)) return std::nullopt;
  // iconv takes a pointer to non-const characters and moves it along, so it works on a copy.
  std::string input = text;
  char* in = input.data();
  std::size_t inLeft = input.size();
  std::u32string codes;
  bool valid = true;
  while (valid && inLeft > 0) {
    char buffer[256];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    // E2BIG only says that the buffer is full: 256 bytes hold 64 code points, so a text of 100
    // takes two rounds. An illegal or cut-off sequence sets another errno and ends the loop.
    valid = iconv(converter, &in, &inLeft, &out, &outLeft) != std::size_t(-1) || errno == E2BIG;
    for (const char* at = buffer; at + 4 <= out; at += 4) {
      const auto byte = [at](int i) { return char32_t(static_cast<unsigned char>(at[i])); };
      // Assembling the bytes by shifts makes the result independent of the machine's own byte
      // order. U+1F680 arrives as 80 F6 01 00 and becomes 0x80 | 0xF6 << 8 | 0x01 << 16 = 0x1F680.
      codes += byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    }
  }
  // Closed before the result is judged, so that both returns below have released the converter.
  iconv_close(converter);
  if (!valid) return std::nullopt;
  return codes;
}

// Empty text is valid here, so a caller that needs at least one character has to test for that
// itself, as Query and AppName do.
bool IsValidUtf8(const std::string& text) { return DecodedUtf8(text).has_value(); }

// Converts single values and gathers the characters for one ParseCliOptions call. Each converter
// either returns a checked value or leaves through Fail, so its result can be stored without
// another test. It also remembers which characters were already taken and how the user spelt the
// options that a later refusal may have to name.
class Parser {
 public:
  explicit Parser(MessageLanguage language) : language_(language) {}

  // Being noreturn, it lets the converters use a value right after the check that guards it.
  // `option` is passed empty where the complaint is about an operand or an unrecognised word
  // rather than a known option.
  [[noreturn]] void Fail(UsageProblem problem, const std::string& option, const std::string& value = {}) const {
    throw CliUsageError{UsageMessage(problem, option, value, language_)};
  }

  // The characters are taken as unsigned char because isxdigit is undefined for negative values,
  // which the bytes of non-ASCII text can be. Refusing empty text guarantees std::stoul a digit to
  // read.
  bool AllHex(const std::string& text) const {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
  }

  // A code point, "U+" optional: a single one any character that can be
  // drawn (a palette character, or any other but controls, surrogates and
  // noncharacters), the ends of a range only within the palette's span.
  char32_t CodePoint(const std::string& argument, bool rangeEnd, const std::string& whole) const {
    std::string text = argument;
    // The prefix is removed only when something follows it; "U+" alone stays as it is and fails
    // the hexadecimal test.
    if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') text = text.substr(2);
    // The limit of six digits, leading zeros included, keeps std::stoul from overflowing. A
    // malformed end of a range is reported with the whole argument, whereas the palette check
    // below names just the end at fault.
    if (!AllHex(text) || text.size() > 6) Fail(UsageProblem::kBadCodePoint, {}, whole);
    const char32_t value = char32_t(std::stoul(text, nullptr, 16));
    if (value > kLastCodePoint) Fail(UsageProblem::kBadCodePoint, {}, whole);
    if (rangeEnd && (value < kFirstPaletteCharacter || value > kLastPaletteCharacter))
      Fail(UsageProblem::kNotPaletteCharacter, {}, argument);
    // A palette character is accepted without the drawable test, which applies only to the rest of
    // Unicode.
    if (!rangeEnd && !IsPaletteCharacter(value) && !IsDrawableCharacter(value))
      Fail(UsageProblem::kNotACharacter, {}, argument);
    return value;
  }

  // Takes exactly six hexadecimal digits, with one leading '#' allowed. The error shows the
  // argument as it was typed, '#' included.
  TColor Color(const std::string& option, const std::string& argument) const {
    const std::string text = !argument.empty() && argument[0] == '#' ? argument.substr(1) : argument;
    if (text.size() != 6 || !AllHex(text)) Fail(UsageProblem::kBadColor, option, argument);
    const unsigned long rgb = std::stoul(text, nullptr, 16);
    // Each cast keeps the low eight bits. For 1A2B3C the shifts give 1A, 1A2B and 1A2B3C, which
    // are cut to 1A, 2B and 3C.
    return MakeColor(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
  }

  // Format, Render, Colour, Kit and Shape work alike: the lookup that belongs to the type decides
  // which names exist, and an empty result becomes the usage error for that option. The list of
  // names is therefore not repeated here.
  FileFormat Format(const std::string& option, const std::string& text) const {
    const std::optional<FileFormat> format = FileFormatNamed(text);
    if (!format) Fail(UsageProblem::kBadFormat, option, text);
    return *format;
  }

  // Keeps the order in which the sizes were given and drops repeats: "32,16,32" yields 32, 16. One
  // bad item refuses the whole list.
  std::vector<int> Sizes(const std::string& option, const std::string& text) const {
    std::vector<int> sizes;
    std::size_t at = 0;
    // The comparison includes the end of the text, so that an empty list and a trailing comma each
    // yield an empty item, which is refused. In "48,32," the third round starts at 6, the length
    // of the text.
    while (at <= text.size()) {
      const std::size_t comma = std::min(text.find(',', at), text.size());
      const std::string item = text.substr(at, comma - at);
      // Checking for digits and at most three of them first means std::stoi can neither throw nor
      // overflow. Everything else becomes 0, which is no allowed size.
      const bool digits = !item.empty() && item.size() <= 3 &&
                          std::all_of(item.begin(), item.end(), [](unsigned char c) { return std::isdigit(c); });
      const int size = digits ? std::stoi(item) : 0;
      if (std::find(kAllowedSizes.begin(), kAllowedSizes.end(), size) == kAllowedSizes.end())
        Fail(UsageProblem::kBadSizes, option, text);
      if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
      at = comma + 1;
    }
    return sizes;
  }

  int Margin(const std::string& option, const std::string& text) const {
    const bool digits = !text.empty() && text.size() <= 2 &&
                        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    // -1 stands for text that is not one or two digits, so a single range check covers both
    // malformed and excessive values.
    const int margin = digits ? std::stoi(text) : -1;
    if (margin < 0 || margin > kMaxMarginPercent) Fail(UsageProblem::kBadMargin, option, text);
    return margin;
  }

  RenderMode Render(const std::string& option, const std::string& text) const {
    const std::optional<RenderMode> mode = ParseRenderMode(text);
    if (!mode) Fail(UsageProblem::kBadRender, option, text);
    return *mode;
  }

  ColorChoice Colour(const std::string& option, const std::string& text) const {
    const std::optional<ColorChoice> choice = ParseColorChoice(text);
    if (!choice) Fail(UsageProblem::kBadColorChoice, option, text);
    return *choice;
  }

  IconKit Kit(const std::string& option, const std::string& text) const {
    const std::optional<IconKit> kit = IconKitNamed(text);
    if (!kit) Fail(UsageProblem::kBadKit, option, text);
    return *kit;
  }

  BackgroundShape Shape(const std::string& option, const std::string& text) const {
    const std::optional<BackgroundShape> shape = ParseBackgroundShape(text);
    if (!shape) Fail(UsageProblem::kBadShape, option, text);
    return *shape;
  }

  // A font file where the value names one, or looks like a file's name (so
  // that a missing file is reported as one); else an installed family.
  FontChoice Font(const std::string& option, const std::string& text) const {
    // An empty value is refused first, since it could name neither a file nor a family.
    if (text.empty()) Fail(UsageProblem::kEmptyFont, option);
    static constexpr const char* kFontFileEndings[] = {".ttf", ".otf", ".ttc", ".otc", ".woff", ".woff2", ".pfb"};
    auto endsWith = [&](const char* ending) {
      const std::size_t length = std::strlen(ending);
      return text.size() >= length && strncasecmp(text.c_str() + text.size() - length, ending, length) == 0;
    };
    // Any one of three signs makes the value a file: a slash, an existing path, or a known ending
    // in upper or lower case. "missing.ttf" is thus a file even when it does not exist, while a
    // plain "Noto Sans" is taken as a family unless the current folder has an entry of that name.
    const bool file = text.find('/') != std::string::npos || access(text.c_str(), F_OK) == 0 ||
                      std::any_of(std::begin(kFontFileEndings), std::end(kFontFileEndings), endsWith);
    // The face and the axes stay empty here, because --face and --axis may come before or after
    // --font; ParseCliOptions fills them in once all options are read.
    return FontChoice{text, file, std::nullopt, {}};
  }

  int Face(const std::string& option, const std::string& text) const {
    // Five digits reach 99999, so the range check below is still needed; the length limit only
    // keeps std::stoi within an int.
    const bool digits = !text.empty() && text.size() <= 5 &&
                        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    const int face = digits ? std::stoi(text) : -1;
    if (face < 0 || face > 65535) Fail(UsageProblem::kBadFace, option, text);
    return face;
  }

  // "wght=700,FILL=1": a tag of one to four printable ASCII characters and
  // a finite number each, within what a 16.16 coordinate holds.
  std::vector<FontAxis> Axes(const std::string& option, const std::string& text) const {
    std::vector<FontAxis> axes;
    // In "wght=700,FILL=1" the first round ends at the comma at 8 and sets `at` to 9; the second
    // finds no comma, ends at the length 15 and sets `at` to 16, which stops the loop. As in
    // Sizes, an empty item, also after a trailing comma, is an error.
    std::size_t at = 0;
    do {
      const std::size_t end = std::min(text.find(',', at), text.size());
      const std::string item = text.substr(at, end - at);
      const std::size_t equals = item.find('=');
      // Without an '=' this takes the whole item as the tag, and the test of `equals` below then
      // refuses it.
      const std::string tag = item.substr(0, equals);
      const bool tagOk = equals != std::string::npos && !tag.empty() && tag.size() <= 4 &&
                         std::all_of(tag.begin(), tag.end(), [](char c) { return c > ' ' && c < 0x7F; });
      const std::string number = tagOk ? item.substr(equals + 1) : std::string();
      char* stop = nullptr;
      const double value = number.empty() ? 0 : std::strtod(number.c_str(), &stop);
      // The order of these tests matters: `stop` is still null when the number is empty, so
      // number.empty() must come before *stop. The test of *stop refuses trailing text such as
      // "700px", and isfinite refuses the "inf" and "nan" that strtod accepts.
      if (!tagOk || number.empty() || *stop != '\0' || !std::isfinite(value) || std::fabs(value) > 32767)
        Fail(UsageProblem::kBadAxis, option, text);
      axes.push_back({tag, value});
      at = end + 1;
    } while (at <= text.size());
    return axes;
  }

  std::string Query(const std::string& option, const std::string& text) const {
    // The encoding is checked before the content, so malformed bytes are reported as such. The
    // query is returned as typed, including any blanks around it.
    if (!IsValidUtf8(text)) Fail(UsageProblem::kQueryNotUtf8, option, text);
    if (text.find_first_not_of(" \t\n\r\f\v") == std::string::npos) Fail(UsageProblem::kEmptyQuery, option);
    return text;
  }

  // A short text drawn as one icon: UTF-8 of 1 to kMostTextClusters
  // clusters of drawable characters and what extends them (marks,
  // selectors, joiners); its symbol code.
  char32_t Text(const std::string& option, const std::string& text) const {
    // Tested before decoding so that an empty value gets its own message; a text of nothing but
    // spaces gets the same one further down.
    if (text.empty()) Fail(UsageProblem::kEmptyText, option);
    const std::optional<std::u32string> decoded = DecodedUtf8(text);
    if (!decoded) Fail(UsageProblem::kBadText, option, text);
    const std::u32string& codes = *decoded;
    for (const char32_t c : codes)
      if (!IsDrawableCharacter(c) && !ExtendsCluster(c) && c != U' ') Fail(UsageProblem::kBadText, option, text);
    if (codes.find_first_not_of(U' ') == std::u32string::npos) Fail(UsageProblem::kEmptyText, option);
    // The limit counts grapheme clusters, not code points, so a letter with its combining marks
    // uses up one of the four. The check comes after the character test, so only acceptable
    // characters are split into clusters.
    if (TextClusters(codes).size() > kMostTextClusters) Fail(UsageProblem::kLongText, option, text);
    // The whole text is stood for by a single char32_t, which lets it travel in the same list of
    // characters as ordinary code points.
    return TextSymbol(codes);
  }

  std::size_t Limit(const std::string& option, const std::string& text) const {
    const bool digits = !text.empty() && text.size() <= 4 &&
                        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    // 0 stands for malformed text and falls below the least limit of 1, so the one check refuses
    // both.
    const int limit = digits ? std::stoi(text) : 0;
    if (limit < 1 || limit > kSymbolCount) Fail(UsageProblem::kBadLimit, option, text);
    return std::size_t(limit);
  }

  // A web app's name: UTF-8 text of 1 to kMostNameCharacters characters
  // without control characters; quotes, '<' and '&' are escaped where written.
  std::string AppName(const std::string& option, const std::string& text) const {
    if (!IsValidUtf8(text)) Fail(UsageProblem::kBadName, option, text);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      // Counts code points by skipping the continuation bytes, whose top two bits are 10: "é" is
      // C3 A9 and counts once. This is correct only because the text was found to be valid UTF-8
      // just above.
      if ((c & 0xC0) != 0x80) ++characters;
      const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
      if (c < 0x20 || c == 0x7F || c1) Fail(UsageProblem::kBadName, option, text);
    }
    // Covers the empty name as well as one made of spaces alone, since neither has a character
    // other than a space.
    if (text.find_first_not_of(' ') == std::string::npos || characters > kMostNameCharacters)
      Fail(UsageProblem::kBadName, option, text);
    return text;
  }

  // A desktop app id, which names files: reverse DNS only.
  std::string AppId(const std::string& option, const std::string& text) const {
    if (!IsAppId(text)) Fail(UsageProblem::kBadAppId, option, text);
    return text;
  }

  // What head.html's links begin with: a path, or an https address; no
  // quote, angle bracket, backslash, space or control character. A '/' is
  // added at the end where missing.
  std::string Base(const std::string& option, const std::string& text) const {
    // An empty base stays empty: adding the slash below would turn it into "/", and the links
    // would then start from the root of the site.
    if (text.empty()) return text;
    // Only ASCII characters are refused here. Bytes from 0x80 up pass this test and are judged by
    // the UTF-8 check below.
    const bool unsafe = std::any_of(text.begin(), text.end(), [](char c) {
      const unsigned char u = static_cast<unsigned char>(c);
      return u <= 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`';
    });
    const std::size_t colon = text.find(':');
    // A colon marks a scheme only when it precedes the first slash: "data:x" has one and is
    // refused, whereas "icons/a:b" is a path. When there is no slash, find gives npos and any
    // colon counts.
    const bool scheme = colon != std::string::npos && colon < text.find('/');
    const bool https = text.rfind("https://", 0) == 0 && text.size() > 8;
    if (unsafe || !IsValidUtf8(text) || (scheme && !https)) Fail(UsageProblem::kBadBase, option, text);
    return text.back() == '/' ? text : text + "/";
  }

  // The dark-scheme glyph colour, which must stand out on a dark tab.
  TColor DarkFore(const std::string& option, const std::string& text) const {
    const TColor color = Color(option, text);
    if (ContrastRatio(color, kDarkTab) < kLeastGlyphContrast) {
      char ratio[16];
      std::snprintf(ratio, sizeof ratio, "%.2f", ContrastRatio(color, kDarkTab));
      // The measured ratio goes into the message behind the colour, so the user sees how far the
      // colour falls short.
      Fail(UsageProblem::kDarkForeFaint, option, text + " " + ratio);
    }
    return color;
  }

  // The request's problem as the option the user wrote names it.
  [[noreturn]] void Refuse(RequestProblem problem, const IconRequest& request) const {
    const std::string shape(BackgroundShapeName(request.shape));
    // The cases need no break because Fail does not return. The spellings named here are recorded
    // by ParseCliOptions as it meets each option, so a new problem that names another option needs
    // its spelling stored there too.
    switch (problem) {
      case RequestProblem::kShapeTransparent: Fail(UsageProblem::kShapeTransparent, shapeSpelling, shape);
      case RequestProblem::kShapeBitmap: Fail(UsageProblem::kShapeBitmap, shapeSpelling, shape);
      case RequestProblem::kKitWithFormat: Fail(UsageProblem::kKitWithOption, formatSpelling);
      case RequestProblem::kKitWithSizes: Fail(UsageProblem::kKitWithOption, sizesSpelling);
      case RequestProblem::kKitWithMultiIco: Fail(UsageProblem::kKitWithOption, multiIcoSpelling);
      case RequestProblem::kMultiIcoFormat:
        Fail(UsageProblem::kMultiIcoFormat, formatSpelling, std::string(TraitsOf(*request.format).name));
      case RequestProblem::kFaceWithoutFile: Fail(UsageProblem::kFaceWithoutFile, faceSpelling);
    }
    // Reached only by a value outside the cases above; ending in Fail keeps the promise of
    // noreturn.
    Fail(UsageProblem::kUnknownOption, {});
  }

  // How the user wrote the options a request's problem may name.
  std::string formatSpelling;
  std::string sizesSpelling;
  std::string multiIcoSpelling;
  std::string shapeSpelling;
  std::string faceSpelling;

  // Each character once, where it was first named: a list that names the
  // palette a thousand times holds it once.
  void Add(char32_t c, CliOptions& options) {
    // insert reports false when the character was already there, so its first position in the list
    // is the one that stays.
    if (!seen_.insert(c).second) return;
    options.characters.push_back(c);
  }

  void AddCharacters(const std::string& argument, CliOptions& options) {
    // The search starts at 1, so a leading '-' is not taken for the dash of a range; such an
    // operand goes to CodePoint as a whole and is refused as not hexadecimal.
    const auto dash = argument.find('-', 1);
    if (dash == std::string::npos) {
      Add(CodePoint(argument, false, argument), options);
      return;
    }
    // A second dash ends up in the last part and fails there: "2600-2601-2602" splits into "2600"
    // and "2601-2602".
    const char32_t first = CodePoint(argument.substr(0, dash), true, argument);
    const char32_t last = CodePoint(argument.substr(dash + 1), true, argument);
    if (last < first) Fail(UsageProblem::kBackwardsRange, {}, argument);
    options.anyRange = true;
    // Both ends were held within the palette's span, so the loop is short and `c` cannot wrap
    // around. Codes in between that are not palette characters are passed over without an error.
    for (char32_t c = first; c <= last; ++c)
      if (IsPaletteCharacter(c)) Add(c, options);
  }

  // "-": the code points and ranges standard input gives, one or more a
  // line. A terminal there is refused rather than waited on.
  void AddStandardInput(const std::string& option, CliOptions& options) {
    if (isatty(STDIN_FILENO)) Fail(UsageProblem::kStdinTerminal, option);
    // Longer than any code point or range ("U+10FFFF-U+10FFFF").
    constexpr std::size_t kLongestWord = 64;
    // Each word goes through the same path as an operand, so ranges, checks and the removal of
    // repeats are the same for both sources.
    const WordsEnd end = ReadWords(STDIN_FILENO, kLongestWord, [&](const std::string& word, std::size_t line) {
      try {
        AddCharacters(word, options);
      } catch (const CliUsageError& error) {
        // Wraps the finished message with the line number; the original error knows only the word,
        // which is hard to find in a long input.
        throw CliUsageError{StandardInputMessage(line, error.message, language_)};
      }
    });
    // errno has to be read directly after ReadWords, as a call placed in between could overwrite
    // it.
    if (end == WordsEnd::kFailed) Fail(UsageProblem::kStdinUnreadable, option, std::strerror(errno));
  }

  // The option as the user wrote it, without any "=value".
  static std::string Spelling(const char* argument) {
    // Without an '=' find gives npos and substr returns the whole text. "--fromat=png" becomes
    // "--fromat".
    const std::string text = argument ? argument : "";
    return text.substr(0, text.find('='));
  }

 private:
  MessageLanguage language_;
  // Shared by operands, standard input and --text, so a character named in two of these is still
  // drawn once.
  std::unordered_set<char32_t> seen_;
};

// How the user wrote the options that belong to one kind of set.
struct KitSpellings {
  // In these fields an empty string means that the option was not given.
  std::string name;
  std::string appId;
  std::string base;
  std::string darkFore;
};

// The set options apply to one kind of set each: given elsewhere they are
// refused rather than ignored.
void CheckKitOptions(const Parser& parser, const KitSpellings& spellings, const IconRequest& request) {
  // The tests below look at the spelling, not at the value, so an option counts as given even when
  // its value is empty: --base= is refused outside a web set like any other base. The last
  // argument of Fail names where the option does apply.
  const bool web = request.kit == IconKit::kWeb, desktop = request.kit == IconKit::kDesktop;
  if (!spellings.name.empty() && !web && !desktop) parser.Fail(UsageProblem::kKitOptionElsewhere, spellings.name, "web, desktop");
  if (!spellings.appId.empty() && !desktop) parser.Fail(UsageProblem::kKitOptionElsewhere, spellings.appId, "desktop");
  if (!spellings.base.empty() && !web) parser.Fail(UsageProblem::kKitOptionElsewhere, spellings.base, "web");
  // Asks for the web set and a transparent background together; either one alone is not enough.
  if (!spellings.darkFore.empty() && !(web && request.transparent))
    parser.Fail(UsageProblem::kKitOptionElsewhere, spellings.darkFore, "web --transparent");
}

}  // namespace

CliOptions ParseCliOptions(const std::vector<std::string>& arguments, MessageLanguage language) {
  Parser parser(language);
  // getopt_long takes the first element for the program's name and skips it, so one is put in
  // front of the arguments.
  std::vector<std::string> storage = {"tolvane-cli"};
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `storage`, so `storage` must not grow or change from
  // here on. The loop takes references, as a copy would leave the pointers dangling.
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);

  CliOptions options;
  IconRequest& request = options.request;
  std::string limitSpelling;
  std::string jsonSpelling;
  std::optional<int> face;
  std::vector<FontAxis> axes;
  std::string axisSpelling;
  std::string glyphSpelling;
  std::vector<char32_t> texts;  // their symbol codes, drawn after the operands' characters
  std::string textSpelling;
  KitSpellings kitSpellings;
  // Silences getopt's own English messages on standard error; the errors are worded by
  // UsageMessage instead.
  opterr = 0;
  optind = 0;  // start afresh: the parser may run more than once in a process
  for (;;) {
    int index = -1;
    // Only the codes for long options set `index`, so the -1 it starts with marks a short option
    // or an error.
    const int code = getopt_long(int(storage.size()), argv.data(), kShortOptions, kOptions, &index);
    if (code == -1) break;
    std::string spelling = Parser::Spelling(argv[optind - 1]);
    // The name is taken from the table because getopt_long accepts unambiguous abbreviations:
    // "--form=png" is reported as "--format".
    if (index >= 0)
      spelling = std::string("--") + kOptions[index].name;
    else if (code != '?' && code != ':')
      spelling = std::string("-") + char(code);
    // optarg is null for an option without a value. An explicitly empty one, as in "--out=", also
    // becomes an empty string, which the cases below refuse where it makes no sense.
    const std::string value = optarg ? optarg : "";
    switch (code) {
      case 'f':
        request.format = parser.Format(spelling, value);
        parser.formatSpelling = spelling;
        break;
      case kFore: request.glyphColor = parser.Color(spelling, value); break;
      case kBack: request.background = parser.Color(spelling, value); break;
      case 't': request.transparent = true; break;
      case kNoCenter: request.center = false; break;
      case 'b': request.bold = true; break;
      case 's':
        request.sizes = parser.Sizes(spelling, value);
        parser.sizesSpelling = spelling;
        break;
      case kMultiIco:
        request.multiIco = true;
        parser.multiIcoSpelling = spelling;
        break;
      case kMargin: request.marginPercent = parser.Margin(spelling, value); break;
      case kRender: request.render = parser.Render(spelling, value); break;
      case kColor: request.color = parser.Colour(spelling, value); break;
      case kEmbedBitmap: request.embedBitmap = true; break;
      case kKit: request.kit = parser.Kit(spelling, value); break;
      case kShape:
        request.shape = parser.Shape(spelling, value);
        parser.shapeSpelling = spelling;
        break;
      case kFont: request.font = parser.Font(spelling, value); break;
      case kGlyph:
        if (value.empty()) parser.Fail(UsageProblem::kMissingValue, spelling);
        // --glyph, --text and --axis add up when repeated; for the options that store a single
        // value, the last one given wins.
        options.glyphNames.push_back(value);
        glyphSpelling = spelling;
        break;
      case kText:
        texts.push_back(parser.Text(spelling, value));
        // Keeps the first --text with its value, for the message shown when it is combined with
        // --find.
        if (textSpelling.empty()) textSpelling = spelling + "=" + value;
        break;
      case kAxis:
        for (FontAxis& axis : parser.Axes(spelling, value)) axes.push_back(std::move(axis));
        axisSpelling = spelling;
        break;
      case kName:
        options.appName = parser.AppName(spelling, value);
        kitSpellings.name = spelling;
        break;
      case kAppId:
        request.kitTraits.appId = parser.AppId(spelling, value);
        kitSpellings.appId = spelling;
        break;
      case kBase:
        request.kitTraits.base = parser.Base(spelling, value);
        kitSpellings.base = spelling;
        break;
      case kDarkFore:
        request.kitTraits.darkGlyphColor = parser.DarkFore(spelling, value);
        kitSpellings.darkFore = spelling;
        break;
      case kFace:
        face = parser.Face(spelling, value);
        parser.faceSpelling = spelling;
        break;
      case 'o':
        if (value.empty()) parser.Fail(UsageProblem::kEmptyFolder, spelling);
        options.outputFolder = value;
        break;
      case 'q': options.quiet = true; break;
      case 'h': options.help = true; break;
      case kVersion: options.version = true; break;
      case kFind: options.findQuery = parser.Query(spelling, value); break;
      case kLimit:
        options.findLimit = parser.Limit(spelling, value);
        limitSpelling = spelling;
        break;
      case kJson:
        options.findJson = true;
        jsonSpelling = spelling;
        break;
      case ':': parser.Fail(UsageProblem::kMissingValue, spelling); break;
      default:
        // An option given a value it does not take is known by its name.
        if (optopt != 0 && spelling.rfind("--", 0) == 0)
          parser.Fail(UsageProblem::kUnwantedValue, spelling);
        parser.Fail(UsageProblem::kUnknownOption, {},
                    optopt > 0 && optopt < 256 && spelling.rfind("--", 0) != 0 ? std::string("-") + char(optopt)
                                                                               : spelling);
    }
  }
  // Help and version skip the rules between options, so "--help --limit=5" still shows the help. A
  // malformed option has already thrown inside the loop, and no plan is made.
  if (options.help || options.version) return options;
  if (!limitSpelling.empty() && !options.findQuery) parser.Fail(UsageProblem::kLimitWithoutFind, limitSpelling);
  if (!jsonSpelling.empty() && !options.findQuery) parser.Fail(UsageProblem::kLimitWithoutFind, jsonSpelling);
  // Checked here because the face is stored inside the font: without a --font it would have
  // nowhere to go and would be lost silently. The axes are tested for the same reason.
  if (face && !request.font) parser.Fail(UsageProblem::kFaceWithoutFile, parser.faceSpelling);
  if (!axes.empty() && !request.font) parser.Fail(UsageProblem::kAxisWithoutFont, axisSpelling);
  // Done after the loop, so that --face and --axis work on either side of --font, and a repeated
  // --font does not lose them.
  if (request.font) {
    request.font->face = face;
    request.font->axes = axes;
  }
  // A search writes no icons, so it returns before any characters are gathered or a plan is made.
  // Code points or texts beside it are refused rather than ignored.
  if (options.findQuery) {
    if (optind < int(storage.size())) parser.Fail(UsageProblem::kFindWithCodePoints, {}, argv[std::size_t(optind)]);
    if (!texts.empty()) parser.Fail(UsageProblem::kFindWithCodePoints, {}, textSpelling);
    return options;
  }
  // getopt has moved the operands behind the options in `argv`.
  for (int i = optind; i < int(storage.size()); ++i) {
    const std::string operand = argv[std::size_t(i)];
    if (operand == "-")
      parser.AddStandardInput(operand, options);
    else
      parser.AddCharacters(operand, options);
  }
  // Going through Add, a text given twice is drawn once. Doing this after the operands puts the
  // texts last, wherever --text stood on the command line.
  for (const char32_t text : texts) parser.Add(text, options);
  // Glyph names alone are enough, since they are kept as names in the options and add nothing to
  // `characters` here.
  if (options.characters.empty() && options.glyphNames.empty()) parser.Fail(UsageProblem::kNoCodePoint, {});
  if (!options.glyphNames.empty() && !request.font) parser.Fail(UsageProblem::kGlyphWithoutFont, glyphSpelling);
  // Runs before the plan is made, so a set option given in the wrong place is reported ahead of
  // any conflict that PlanIcons finds.
  CheckKitOptions(parser, kitSpellings, request);
  std::variant<IconPlan, RequestProblem> plan = PlanIcons(request);
  // Refuse does not return, so past this line the variant is known to hold a plan and std::get
  // cannot throw.
  if (const RequestProblem* problem = std::get_if<RequestProblem>(&plan)) parser.Refuse(*problem, request);
  options.plan = std::move(std::get<IconPlan>(plan));
  return options;
}

std::vector<CliOptionEntry> CliOptionEntries() {
  // Collects the names of a list through the naming function that goes with it, so the choices
  // come from the same definitions as the types themselves.
  auto names = [](const auto& all, auto name) {
    std::vector<std::string> result;
    for (const auto& each : all) result.emplace_back(name(each));
    return result;
  };
  std::vector<CliOptionEntry> entries;
  for (const option* o = kOptions; o->name; ++o) {
    // 'f' is below 256 and becomes the letter; kFore, at 256, gives 0, which stands for no letter.
    CliOptionEntry entry{o->name, o->val < 256 ? char(o->val) : char(0), OptionValue::kNone, {}};
    // Free text is the starting point for every option with a value. An option that takes a fixed
    // list, a folder or a file needs a case below, otherwise the completion offers nothing for it,
    // as with --sizes.
    if (o->has_arg != no_argument) entry.value = OptionValue::kText;
    switch (o->val) {
      case 'f': entry.choices = names(EveryFileFormat(), [](const FileFormatTraits& t) { return t.name; }); break;
      case kKit: entry.choices = names(kIconKits, IconKitName); break;
      case kShape: entry.choices = names(kBackgroundShapes, BackgroundShapeName); break;
      case kRender: entry.choices = names(kRenderModes, RenderModeName); break;
      case kColor: entry.choices = names(kColorChoices, ColorChoiceName); break;
      case 'o': entry.value = OptionValue::kFolder; break;
      case kFont: entry.value = OptionValue::kFile; break;
      default: break;
    }
    // Having choices is what makes an option a kChoice, so the cases above fill in the list alone
    // and this line replaces the kText set before.
    if (!entry.choices.empty()) entry.value = OptionValue::kChoice;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace tolvane
