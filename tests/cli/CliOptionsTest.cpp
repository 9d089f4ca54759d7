// The command line parsed without running the command: what each form of an
// option sets, and the one-line message of each usage error.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CliOptions.h"
#include "imaging/TextSymbols.h"

namespace tolvane {
namespace {

using Arguments = std::vector<std::string>;

// A command line that must parse, with the condition its options must meet. A condition reads just
// the fields its case is about, so a change to another field goes unnoticed there; the "defaults"
// case is the one that checks many fields together.
struct ParseCase {
  Arguments arguments;
  // A predicate instead of an expected CliOptions, so that a case need not spell out the fields it
  // leaves at their defaults.
  std::function<bool(const CliOptions&)> holds;
  // Printed on failure: the predicate yields only true or false, so this label is what tells the
  // cases apart.
  const char* what;
};

// Besides single options, the cases hold the rules between them: --multi-ico switches the format
// to ico by itself, repeated sizes and characters are kept once at their first place, and "--" may
// stand before the operands.
TEST(ParseCliOptions, EachFormSetsItsOption) {
  // Most cases carry a code point because a command line that names nothing to write is a usage
  // error; help, version and --find are the forms here that do without one.
  const ParseCase cases[] = {
      {{"23F0"},
       [](const CliOptions& o) {
         // With no --render given, request.render stays unset while plan.look.render already holds
         // kSample: the plan carries the default, the request does not. The order of the sizes
         // counts too, as vectors compare element by element.
         return o.plan.format == FileFormat::kPng && !o.request.render && o.plan.look.render == RenderMode::kSample && o.plan.look.glyphColor == 0x000000 && o.plan.look.chosenBackground == 0xFFFFFF &&
                !o.plan.look.transparent && o.plan.look.center && !o.plan.look.bold && o.plan.sizes == std::vector<int>{48, 32, 16} &&
                !o.plan.multiIco && o.plan.look.marginPercent == 0 && !o.outputFolder && !o.quiet &&
                o.characters == std::vector<char32_t>{0x23F0};
       },
       "defaults"},
      {{"--format=ico", "23F0"}, [](const CliOptions& o) { return o.plan.format == FileFormat::kIcon; }, "--format="},
      {{"-f", "bmp", "23F0"}, [](const CliOptions& o) { return o.plan.format == FileFormat::kBitmap; }, "-f"},
      {{"--fore", "#C81E64", "--back=00ff00", "23F0"},
       [](const CliOptions& o) { return o.plan.look.glyphColor == MakeColor(0xC8, 0x1E, 0x64) && o.plan.look.chosenBackground == 0x00FF00; },
       "colours"},
      {{"-tb", "--no-center", "23F0"},
       [](const CliOptions& o) { return o.plan.look.transparent && o.plan.look.bold && !o.plan.look.center; }, "bundled short flags"},
      {{"--sizes=256,16,16,24", "23F0"},
       [](const CliOptions& o) { return o.plan.sizes == std::vector<int>{256, 16, 24}; }, "sizes keep order, once each"},
      {{"--multi-ico", "23F0"},
       [](const CliOptions& o) { return o.plan.multiIco && o.plan.format == FileFormat::kIcon; }, "multi-ico is ico"},
      {{"--multi-ico", "--format=ico", "23F0"}, [](const CliOptions& o) { return o.plan.multiIco; }, "multi-ico, ico"},
      {{"--margin", "40", "-o", "out dir", "-q", "23F0"},
       [](const CliOptions& o) { return o.plan.look.marginPercent == 40 && o.outputFolder == "out dir" && o.quiet; },
       "margin, out, quiet"},
      {{"--render=smooth", "23F0"}, [](const CliOptions& o) { return o.plan.look.render == RenderMode::kSmooth; }, "render"},
      {{"--render", "crisp", "23F0"}, [](const CliOptions& o) { return o.plan.look.render == RenderMode::kCrisp; },
       "render, separate value"},
      {{"2603", "2600-2604", "2603"},
       [](const CliOptions& o) { return o.characters == std::vector<char32_t>{0x2603, 0x2600, 0x2601, 0x2602, 0x2604}; },
       "each character once, where first named"},
      {{"U+2603", "u+23f0", "--", "2100"},
       [](const CliOptions& o) { return o.characters == std::vector<char32_t>{0x2603, 0x23F0, 0x2100}; },
       "code point spellings, in order"},
      {{"1F680", "U+0041", "2440"},
       [](const CliOptions& o) { return o.characters == std::vector<char32_t>{0x1F680, 0x41, 0x2440}; },
       "any character beyond the palette"},
      {{"--text=AB", "2603", "--text=\u2603"},
       [](const CliOptions& o) {
         // --text=AB is typed first but lands after the operand 2603. The second text is the
         // single character U+2603, which is already listed, so two entries remain of three
         // arguments. The comparison needs TextSymbol to give the same value for "AB" here as it
         // did during the parse.
         return o.characters == std::vector<char32_t>{0x2603, TextSymbol(U"AB")};
       },
       "texts after the operands; a one-character text is that character, each once"},
      {{"2420-2470"},
       [](const CliOptions& o) {
         // The range spans 81 code points (0x2470 - 0x2420 + 1), of which 24 stay. Checking front
         // and back shows that both ends are included. Gaps inside a range are skipped, but a
         // range starting outside the palette is an error, as 2000-2200 shows in the next test.
         return o.anyRange && o.characters.size() == 7 + 17 && o.characters.front() == 0x2420 &&
                o.characters.back() == 0x2470;
       },
       "a range skips what the palette lacks"},
      {{"-h"}, [](const CliOptions& o) { return o.help; }, "help needs no code point"},
      {{"--version"}, [](const CliOptions& o) { return o.version; }, "version needs no code point"},
      {{"--find", "雪だるま"},
       [](const CliOptions& o) { return o.findQuery == "雪だるま" && o.findLimit == 20 && o.characters.empty(); },
       "find needs no code point; 20 by default"},
      {{"--limit=3719", "--find=U+2603"},
       [](const CliOptions& o) { return o.findQuery == "U+2603" && o.findLimit == 3719; }, "limit, any order"},
  };
  // A false condition is recorded and the loop goes on, but a CliUsageError thrown by a case
  // leaves the loop and ends the test, so the cases after it do not run.
  for (const ParseCase& c : cases) {
    EXPECT_TRUE(c.holds(ParseCliOptions(c.arguments))) << c.what;
  }
}

// A command line that must be refused, with the complete message expected for it.
struct ErrorCase {
  Arguments arguments;
  // Compared whole, so a change of wording, of the list of sizes or of a bound has to be made here
  // as well.
  const char* message;
};

// Several cases sit just past a bound that the test above accepts: margin 40 passes and 41 fails,
// limit 3719 passes and 3720 fails. Likewise 110000 is one past the last code point, 10FFFF, and
// so is no code point, while D800 is one but cannot be drawn.
TEST(ParseCliOptions, UsageErrorsSayWhatIsWrongInOneLine) {
  // Messages use the long name of an option even where the short one was typed: -t is reported as
  // --transparent. A bad list is quoted entire, 48,20 and not just 20. An escape byte in an
  // operand comes back as the four visible characters \x1B, and a --find of blanks counts as
  // empty.
  const ErrorCase cases[] = {
      {{"--format=gif", "23F0"}, "--format wants ico, bmp, png or svg, not: gif"},
      {{"--fore", "red", "23F0"}, "--fore wants a colour as RRGGBB, not: red"},
      {{"--back=#12345", "23F0"}, "--back wants a colour as RRGGBB, not: #12345"},
      {{"--sizes", "48,20", "23F0"}, "--sizes wants sizes from 16, 24, 32, 48, 64, 128, 256, not: 48,20"},
      {{"--sizes=", "23F0"}, "--sizes wants sizes from 16, 24, 32, 48, 64, 128, 256, not: "},
      {{"--margin", "41", "23F0"}, "--margin wants a whole percentage from 0 to 40, not: 41"},
      {{"--margin=-1", "23F0"}, "--margin wants a whole percentage from 0 to 40, not: -1"},
      {{"--render=soft", "23F0"}, "--render wants sample, crisp, smooth or auto, not: soft"},
      {{"--render", "", "23F0"}, "--render wants sample, crisp, smooth or auto, not: "},
      {{"--out", "", "23F0"}, "--out wants a folder, not an empty name"},
      {{"--out"}, "--out wants a value"},
      {{"--multi-ico", "--format", "png", "23F0"},
       "--multi-ico writes .ico files and does not go with --format png"},
      {{"--bold=yes", "23F0"}, "--bold takes no value"},
      {{"--b", "23F0"}, "unknown option: --b"},  // ambiguous: --back or --bold
      {{"-x", "23F0"}, "unknown option: -x"},
      {{"zz"}, "not a code point: zz"},
      {{"D800"}, "not a character that can be drawn (a control, a surrogate or a noncharacter): D800"},
      {{"1FFFE"}, "not a character that can be drawn (a control, a surrogate or a noncharacter): 1FFFE"},
      {{"0020"}, "not a character that can be drawn (a control, a surrogate or a noncharacter): 0020"},
      {{"110000"}, "not a code point: 110000"},
      {{"--glyph=home"}, "--glyph names a glyph of a font: give the font with --font"},
      {{"--text=ABCDE"}, "--text takes at most 4 characters (grapheme clusters), not: ABCDE"},
      {{"--find=snow", "--text=AB"}, "--find takes no code points to write: --text=AB"},
      {{"1F600-1F64F"}, "not a palette character: 1F600"},
      {{"2500-2400"}, "the range runs backwards: 2500-2400"},
      {{"2000-2200"}, "not a palette character: 2000"},
      {{}, "no code point given"},
      {{"-q"}, "no code point given"},
      {{"\x1b[2J"}, "not a code point: \\x1B[2J"},
      {{"--find", ""}, "--find wants a name, keyword, character or code to look for"},
      {{"--find= \t"}, "--find wants a name, keyword, character or code to look for"},
      {{"--find", "snow\xff"}, "--find wants text in UTF-8, not: snow\xff"},
      {{"--find", "snow", "--limit", "0"}, "--limit wants a whole number from 1 to 3719, not: 0"},
      {{"--find", "snow", "--limit=3720"}, "--limit wants a whole number from 1 to 3719, not: 3720"},
      {{"--limit", "5", "2603"}, "--limit goes only with --find"},
      {{"--find", "snow", "2603"}, "--find takes no code points to write: 2603"},
      {{"--kit=mobile", "23F0"}, "--kit wants web, desktop or android, not: mobile"},
      {{"--kit", "web", "--sizes", "16", "23F0"}, "--kit writes a set of fixed files and sizes and does not go with --sizes"},
      {{"--format=ico", "--kit=desktop", "23F0"}, "--kit writes a set of fixed files and sizes and does not go with --format"},
      {{"--shape=oval", "23F0"}, "--shape wants square, rounded or circle, not: oval"},
      {{"-t", "--shape=circle", "23F0"}, "--shape circle shapes a background and does not go with --transparent"},
      {{"--shape=rounded", "-f", "bmp", "23F0"}, "--shape rounded leaves the corners transparent, which .bmp files cannot be"},
  };
  for (const ErrorCase& c : cases) {
    try {
      // The result is dropped: what counts is that the call throws.
      ParseCliOptions(c.arguments);
      // Reached only when the parse returned normally. It records the failure without leaving the
      // loop, and the expected message identifies the case.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const CliUsageError& error) {
      // Only CliUsageError is caught; an exception of another type would end the test at this
      // case.
      EXPECT_EQ(error.message, c.message);
    }
  }
}

// Same arguments as the first case of the test above, so the language is all that differs.
TEST(ParseCliOptions, JapaneseMessagesNameTheSameOption) {
  try {
    // The calls without this second argument expect English messages, so Japanese has to be asked
    // for.
    ParseCliOptions({"--format=gif", "23F0"}, MessageLanguage::kJapanese);
    ADD_FAILURE();
  } catch (const CliUsageError& error) {
    // The option name, the format names with their order, and the rejected value stay as in
    // English; only the sentence around them changes.
    EXPECT_EQ(error.message, "--format には ico、bmp、png、svg のいずれかを指定してください: gif");
  }
}

// Values must go into the message in a single pass. Were the inserted path scanned again, its
// {other} would be taken for a field and replaced by /a, giving /a//a/b.
TEST(FailureMessage, FieldsAreFilledOnceEvenWhenAPathLooksLikeOne) {
  // The first path is the folder to be created, the last the one found missing, as the messages
  // below show.
  const Failure failure(FailureKind::kAnchorMissing, "/a/{other}/b", 0, "/a");
  EXPECT_EQ(FailureMessage(failure, MessageLanguage::kEnglish),
            "cannot create the folder /a/{other}/b: /a does not exist");
  // The missing folder comes first here and the folder to create second, the reverse of the
  // English sentence, so a value's place cannot follow from its position in the text.
  EXPECT_EQ(FailureMessage(failure, MessageLanguage::kJapanese),
            "フォルダ /a がないため、フォルダ /a/{other}/b を作成できません。");
}

}  // namespace
}  // namespace tolvane
