// Two levels from antialiased coverage, on small hand-made fixtures: what a
// plain half-coverage threshold loses comes back, and nothing else is added.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "imaging/TwoLevelCoverage.h"

namespace tolvane {
namespace {

// Rows of digits, '0' no coverage to '9' full; the result as '#' and '.'.
Coverage Parse(const std::vector<std::string>& rows) {
  Coverage coverage;
  for (const std::string& row : rows)
    for (char c : row) coverage.push_back(std::uint8_t((c - '0') * 255 / 9));
  return coverage;
}

std::vector<std::string> Show(const Coverage& levels, int size) {
  std::vector<std::string> rows;
  for (int y = 0; y < size; ++y) {
    std::string row;
    for (int x = 0; x < size; ++x) row += levels[std::size_t(y) * size + x] == 255 ? '#' : levels[std::size_t(y) * size + x] == 0 ? '.' : '?';
    rows.push_back(row);
  }
  return rows;
}

struct Case {
  const char* name;
  std::vector<std::string> coverage;
  OutlineBox box;
  std::vector<std::string> expected;
};
// The fixture's name, coverage rows and box, for a test listing or a failure.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << ": coverage";
  for (const std::string& row : c.coverage) *os << ' ' << row;
  *os << ", box {" << c.box.left << ", " << c.box.top << ", " << c.box.right << ", " << c.box.bottom << '}';
}

class TwoLevels : public ::testing::TestWithParam<Case> {};

TEST_P(TwoLevels, KeepWhatTheThresholdLoses) {
  const Case& c = GetParam();
  const int size = int(c.coverage.size());
  EXPECT_EQ(Show(ToTwoLevels(Parse(c.coverage), size, c.box), size), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TwoLevels,
    ::testing::Values(
        // A stroke running between pixel centres: the threshold keeps its two
        // ends only; the darker side of the gap joins them.
        Case{"HairlineJoined",
             {"000000", "990000", "024000", "002400", "000099", "000000"},
             {0, 1, 6, 5},
             {"......", "##....", "..#...", "...#..", "....##", "......"}},
        // A dashed line that is one stroke in the coverage comes out whole,
        // every gap closed.
        Case{"DashesJoined",
             {"0000000", "9919199", "0000000", "0000000", "0000000", "0000000", "0000000"},
             {0, 1, 7, 2},
             {".......", "#######", ".......", ".......", ".......", ".......", "......."}},
        // Two marks apart stay apart: nothing joins what the coverage keeps
        // separate.
        Case{"SeparateMarksStayApart",
             {"0000", "9009", "9009", "0000"},
             {0, 1, 4, 3},
             {"....", "#..#", "#..#", "...."}},
        // A dot lighter than half still shows, as its darkest pixel.
        Case{"FaintDotShows",
             {"0000", "0130", "0010", "0000"},
             {1.8, 1.3, 2.7, 2.2},
             {"....", "..#.", "....", "...."}},
        // The point of a star entering the top row by a third of a pixel
        // reaches it; the fringe below the bottom edge, entered by a tenth,
        // gets nothing.
        Case{"TipReachesItsRow",
             {"00100", "00900", "09990", "99999", "01110"},
             {0, 0.66, 5, 4.1},
             {"..#..", "..#..", ".###.", "#####", "....."}},
        // A symmetric pair of tips comes back on both sides.
        Case{"TwinTipsBoth",
             {"20002", "99999", "99999", "00000", "00000"},
             {0, 0.7, 5, 3},
             {"#...#", "#####", "#####", ".....", "....."}},
        // A white stroke on a black disc, covered more than half all along
        // (a bold digit at 16 px): it comes back along its lightest pixels,
        // not as a dot.
        Case{"WhiteFigureReopened",
             {"0999990", "9999999", "9995999", "9995999", "9995999", "9999999", "0999990"},
             {0, 0, 7, 7},
             {".#####.", "#######", "###.###", "###.###", "###.###", "#######", ".#####."}},
        // A white figure the threshold broke in two is joined along its
        // lightest path, as ink is.
        Case{"WhiteFigureJoined",
             {"9999999", "9999999", "9288829", "9999999", "9999999", "9999999", "9999999"},
             {0, 0, 7, 7},
             {"#######", "#######", "#.....#", "#######", "#######", "#######", "#######"}},
        // White that would cut the ink apart stays closed: the pixels left of
        // the gap hold on only through it.
        Case{"WhiteThatWouldSplitInkStaysClosed",
             {"0000000", "0999990", "0959990", "0959990", "0999990", "0000000", "0000000"},
             {1, 1, 6, 5},
             {".......", ".#####.", ".#.###.", ".#.###.", ".#####.", ".......", "......."}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// A tip the hinted drawing left a row short of where the unhinted outline
// reaches comes back from the unhinted coverage, only where it touches the
// ink; a side the ink already reaches gets nothing.
TEST(TipsOfTheUnhintedOutline, ComeBackWhereTheyTouchTheInk) {
  struct TipCase {
    const char* name;
    std::vector<std::string> twoLevels, coverage;
    OutlineBox box;
    std::vector<std::string> expected;
  };
  const TipCase cases[] = {
      {"BottomTipBack",
       {"00000", "09990", "00900", "00000", "00000"},
       {"00000", "09990", "00900", "00300", "00000"},
       {1, 1, 4, 3.4},
       {".....", ".###.", "..#..", "..#..", "....."}},
      {"AwayFromTheInkNothing",
       {"00000", "09990", "00000", "00000", "00000"},
       {"00000", "09990", "00000", "00300", "00000"},
       {1, 1, 4, 3.4},
       {".....", ".###.", ".....", ".....", "....."}},
      {"ReachedAlreadyNothing",
       {"00000", "09990", "00900", "00900", "00000"},
       {"00000", "09990", "00900", "03930", "00000"},
       {1, 1, 4, 3.4},
       {".....", ".###.", "..#..", "..#..", "....."}},
  };
  for (const TipCase& c : cases) {
    const int size = int(c.coverage.size());
    Coverage drawn = Parse(c.twoLevels);
    for (std::uint8_t& v : drawn) v = v == 255 ? 255 : 0;
    EXPECT_EQ(Show(WithTipsOf(drawn, Parse(c.coverage), size, c.box), size), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tolvane
