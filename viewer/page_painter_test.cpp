// Tests of page painting: one book line on one 80-column row (margin, codes,
// tabs, fragments, runs, sideways offset, the marks at columns 1 and 80),
// the whole text window, and damaged books painted without leaving the row.
#include "viewer/page_painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/book_blocks.h"
#include "pc/machine/machine.h"
#include "screen/screen_writer.h"
#include "viewer/hand_made_book_test_support.h"
#include "viewer/line_decoder.h"
#include "viewer/viewer_state.h"

namespace viewer {
namespace {

// RowUntouched asks for both bytes of this pair in each cell, so a painted cell counts as
// untouched only if it gets exactly this character and this attribute.
constexpr uint8_t kSentinelChar = '@';
constexpr uint8_t kSentinelAttr = 0x5A;
// The row needs a neighbour above and below it on the screen, because Paint looks at rows 9 and 11
// too.
constexpr uint8_t kRow = 10;
const std::string kRight = "\xAF";
const std::string kLeft = "\xAE";

// Eighty blanks are added before the cut, so a string of any length comes out at exactly 80
// characters. An expected text longer than 80 loses its tail here without a failure.
std::string Pad80(const std::string& s) {
  return (s + std::string(80, ' ')).substr(0, 80);
}
std::string Rep(int n, char c) {
  return std::string(n, c);
}

// The cases fill these fields by position, so the order of the members matters. When attrs is
// given it has to name all 80 columns: Pad80 would fill a shorter one with spaces, and RowAttrs
// answers no space for any cell.
struct RowCase {
  const char* name;
  Bytes line;
  uint8_t leftMargin;
  uint8_t hOffset;
  std::string expected;    // the 80 characters of the row
  std::string attrs = "";  // the attribute letters; empty: all normal
};

// A book built by hand in machine memory, a screen filled with a sentinel
// cell, and readers of the painted rows: the characters, and the attributes
// as letters (n normal, b bold, i italic, u underline, '?' any other).
class PaintBook : public ::testing::TestWithParam<int>, protected HandMadeBook {
 protected:
  // The row count is fixed here instead of taken from GetParam(), which only works in TEST_P
  // tests; the TEST_F tests share this fixture.
  void SetUp() override { Start(25); }
  void TearDown() override { pc::Bind(nullptr); }

  // A test may call this again to begin afresh. The row count has to be in view before FillScreen,
  // which fills rows 1 to view.screenRows, and the margin goes back to 0, so a test sets its own
  // margin afterwards.
  void Start(int rows) {
    StartBook(rows);
    view.screenRows = static_cast<uint8_t>(rows);
    SetMargin(0);
    FillScreen();
  }
  // The book keeps the margin as given, while the string of blanks stops at 80. With margin 200
  // the painter therefore starts its text at column 201 but has only 80 blanks to write.
  void SetMargin(uint8_t margin) {
    info->leftMargin = margin;
    view.marginString = Repeat(' ', margin > 80 ? 80 : margin);
  }
  // Coordinates count from 1. Byte 0 of a cell is its character and byte 1 its attribute.
  uint8_t* Cell(int x, int y) {
    return pc::Host({screen::screenWriter.videoSegment, screen::CellAddress(x, y)});
  }
  void FillScreen() {
    for (int y = 1; y <= view.screenRows; ++y)
      for (int x = 1; x <= 80; ++x) {
        Cell(x, y)[0] = kSentinelChar;
        Cell(x, y)[1] = kSentinelAttr;
      }
  }
  std::string RowText(int y) {
    std::string s;
    for (int x = 1; x <= 80; ++x) s.push_back(static_cast<char>(Cell(x, y)[0]));
    return s;
  }
  // The comparisons run in order, so if two attributes of the view were equal, the earlier letter
  // would be given. A cell the painter missed shows as '@', which no expected string contains.
  std::string RowAttrs(int y) {
    std::string s;
    for (int x = 1; x <= 80; ++x) {
      uint8_t a = Cell(x, y)[1];
      s.push_back(a == view.normalAttr      ? 'n'
                  : a == view.boldAttr      ? 'b'
                  : a == view.italicAttr    ? 'i'
                  : a == view.underlineAttr ? 'u'
                  : a == kSentinelAttr      ? '@'
                                            : '?');
    }
    return s;
  }
  bool RowUntouched(int y) {
    for (int x = 1; x <= 80; ++x)
      if (Cell(x, y)[0] != kSentinelChar || Cell(x, y)[1] != kSentinelAttr) return false;
    return true;
  }
  // Paints line n on kRow and checks that no other row was touched.
  void Paint(uint16_t n) {
    DrawLine(n, kRow);
    // The rows compared are the direct neighbours: screen memory runs on from row to row, so a
    // write past column 80 lands at the start of row 11 and one before column 1 at the end of row
    // 9.
    EXPECT_TRUE(RowUntouched(kRow - 1));
    EXPECT_TRUE(RowUntouched(kRow + 1));
  }

  void RunCases(const std::vector<RowCase>& cases) {
    for (const RowCase& c : cases) {
      // A failed EXPECT does not stop the loop, so the trace is what tells which case a message
      // belongs to.
      SCOPED_TRACE(c.name);
      Start(25);
      SetMargin(c.leftMargin);
      view.hOffset = c.hOffset;
      uint16_t n = AddLine(c.line);
      Paint(n);
      EXPECT_EQ(RowText(kRow), Pad80(c.expected));
      EXPECT_EQ(RowAttrs(kRow), c.attrs.empty() ? Rep(80, 'n') : Pad80(c.attrs));
    }
  }
};

// The hidden prefixes are passed before the text column is set, so the text behind them still
// starts after the margin. A program entry without "]" is read up to its CR, which leaves only
// blanks. Behind the verbatim marker 1 the byte 127 is drawn as itself, where a packed line would
// show the fragment "th".
TEST_F(PaintBook, KindsOfLineAndMargins) {
  RunCases({
      {"margin 5: text from column 6", "Hello", 5, 0, "     Hello"},
      {"run line ignores the margin", B({0, 'R', 3}), 5, 0, "RRR"},
      {"section mark line is empty", "~", 5, 0, ""},
      {"tilde takes no column", "a~b", 0, 0, "ab"},
      {"screen-only prefix hidden", "-C-Hi", 3, 0, "   Hi"},
      {"program entry shows what follows ]", "[X:GO]label", 2, 0, "  label"},
      {"program entry without ] is hidden", "[X:GO label", 2, 0, ""},
      {"first ] after [X is taken", "[X]ab", 0, 0, "ab"},
      {"lower-case x is no entry", "[x:GO]a", 0, 0, "[x:GO]a"},
      {"prefix only at the start", "a-C-b", 0, 0, "a-C-b"},
      {"-C without its second dash is text", "-Cx", 0, 0, "-Cx"},
      {"form feed is a blank column", B({'a', 12, 'b'}), 0, 0, "a b"},
      {"control characters are drawn as they are", B({'a', 7, 255}), 0, 0, B({'a', 7, 255})},
      {"fragments", B({127, ' ', 128, 129}), 1, 0, " th andtion"},
      {"verbatim line in a packed book", B({1, 127, 'x'}), 0, 0, B({127, 'x'})},
      {"verbatim screen-only line", B({1, '-', 'C', '-', 'v'}), 0, 0, "v"},
      {"empty line", "", 4, 0, ""},
  });
}

// CodeAttr gives the normal attribute for every end code, whichever code was open: bold, then
// italic, then bold's end gives b, i, n. The attribute in force at the end of the line also
// colours the filling blanks and both marks, while codes passed over left of the window change
// nothing.
TEST_F(PaintBook, ColourCodes) {
  RunCases({
      {"each code and its end", B({'a', 6, 'b', 5, 'c', 16, 'd', 17, 'e', 3, 'f', 4, 'g'}), 0, 0,
       "abcdefg", "nbninun" + Rep(73, 'n')},
      {"codes do not nest", B({6, 'a', 16, 'b', 5, 'c'}), 0, 0, "abc", "bin" + Rep(77, 'n')},
      {"open bold colours the rest of the row", B({'a', 6, 'b'}), 0, 0, "ab", "nb" + Rep(78, 'b')},
      {"open bold colours the marks", B({'a', 'b', 6, 'c', 'd'}), 0, 1, kLeft + "cd", Rep(80, 'b')},
      {"bold left of the window does not show", B({6, 'a', 'b', 'c', 'd'}), 0, 2, kLeft + "d"},
      {"margin stays normal under a code", B({6, 'a'}), 2, 0, "  a", "nnb" + Rep(77, 'b')},
  });
}

// A tab adds 8 to the column even where fewer blanks fit. At column 76 it draws 81 - 76 = 5 blanks
// and moves to 84; the next character then stops the line, and the mark appears only if something
// still follows that character.
TEST_F(PaintBook, TabsAndTheRightEdge) {
  const std::string eight = Rep(8, ' ');
  RunCases({
      {"tab is 8 columns anywhere", "ab\tc", 0, 0, "ab" + eight + "c"},
      {"tab at column 73 blanks 73..80", Rep(72, 'a') + "\tb", 0, 0, Rep(72, 'a')},
      {"tab at 73, then two characters: mark", Rep(72, 'a') + "\tbc", 0, 0,
       Rep(72, 'a') + Rep(7, ' ') + kRight},
      {"tab at column 76 blanks 76..80", Rep(75, 'a') + "\tb", 0, 0, Rep(75, 'a')},
      {"tab at 76, then two characters: mark", Rep(75, 'a') + "\tbc", 0, 0,
       Rep(75, 'a') + "    " + kRight},
      {"tab past column 80 draws nothing", Rep(80, 'a') + "\t", 0, 0, Rep(80, 'a')},
      {"tab past 80 then two characters: mark", Rep(80, 'a') + "\txy", 0, 0, Rep(79, 'a') + kRight},
      {"tabs never end the loop", Rep(79, 'a') + "\t\t\t", 0, 0, Rep(79, 'a')},
      {"tab colours its blanks", B({'a', 3, 9, 4}), 0, 0, "a", "nuuuuuuuu" + Rep(71, 'n')},
  });
}

// The first character past column 80 is consumed before the painter looks for the CR, so 81
// columns give no mark and 82 do. A tilde or colour code left behind it counts as more text. A
// fragment can leave out several characters at once: six from column 78 reach column 83, three are
// left out, and the mark replaces the third visible one.
TEST_F(PaintBook, RightMark) {
  RunCases({
      {"exactly 80 columns: no mark", Rep(80, 'a'), 0, 0, Rep(80, 'a')},
      {"81 columns: first 80, no mark", Rep(80, 'a') + "b", 0, 0, Rep(80, 'a')},
      {"82 columns: mark at 80", Rep(80, 'a') + "bc", 0, 0, Rep(79, 'a') + kRight},
      {"margin counts", Rep(76, 'a') + "bc", 5, 0, "     " + Rep(74, 'a') + kRight},
      {"mark in the current attribute", B({6}) + Rep(81, 'a') + "b", 0, 0, Rep(79, 'a') + kRight,
       Rep(80, 'b')},
      {"80 columns then a tilde: no mark", Rep(80, 'a') + "~", 0, 0, Rep(80, 'a')},
      {"81 columns then a tilde: mark", Rep(81, 'a') + "~", 0, 0, Rep(79, 'a') + kRight},
      {"81 columns then a code: mark", Rep(81, 'a') + B({5}), 0, 0, Rep(79, 'a') + kRight},
      {"fragment ending at 80 fits", Rep(76, 'a') + B({129}), 0, 0, Rep(76, 'a') + "tion"},
      {"fragment ending at 80, one character more: no mark", Rep(76, 'a') + B({129}) + "x", 0, 0,
       Rep(76, 'a') + "tion"},
      {"fragment across 80: cut, mark", Rep(77, 'a') + B({130}), 0, 0,
       Rep(77, 'a') + "AB" + kRight},
      {"fragment one column over: no mark", Rep(79, 'a') + B({127}), 0, 0, Rep(79, 'a') + "t"},
      {"fragment one over, more follows: mark", Rep(79, 'a') + B({127, 'x'}), 0, 0,
       Rep(79, 'a') + kRight},
      {"fragment after 80 stops the line: mark", Rep(80, 'a') + B({127}), 0, 0,
       Rep(79, 'a') + kRight},
      {"tab to 81, then a fragment: mark", Rep(73, 'a') + B({9, 128}), 0, 0,
       Rep(73, 'a') + Rep(6, ' ') + kRight},
  });
}

// A run line is read on to its CR even when the row is full, so it gets no mark at column 80. Of
// 70 x and 20 y, only 10 y fit and the z run is read without being drawn.
TEST_F(PaintBook, RunLines) {
  std::string runAttrs = std::string(3, '?') + Rep(77, 'n');
  RunCases({
      {"attribute run", B({27, 0x1E, 'R', 3}), 0, 0, "RRR", runAttrs},
      {"runs cut at column 80, later runs dropped", B({0, 'x', 70, 'y', 20, 'z', 5}), 0, 0,
       Rep(70, 'x') + Rep(10, 'y')},
      {"run exactly to 80", B({0, 'x', 80, 'y', 1}), 0, 0, Rep(80, 'x')},
      {"run characters drawn as they are", B({0, 0, 0, '1', 2, 7, 1}), 0, 0, B({9, 9, 7})},
      {"count 0 draws nothing", B({0, 'x', 0, 'y', 2}), 0, 0, "yy"},
      {"run line in a packed book after a verbatim 1", B({1, 27, 0x1E, 'Q', 2}), 0, 0, "QQ",
       "??" + Rep(78, 'n')},
      {"sideways: the run reaches into the window", B({0, 'x', 100}), 0, 10, kLeft + Rep(79, 'x')},
      {"sideways: wholly left", B({0, 'x', 5}), 0, 10, kLeft},
  });
  // A count stored as a raw CR in the first run counts nothing, whatever line
  // was decoded before.
  Start(25);
  uint16_t before = AddLine(B({0, 'Z', 200}));
  uint16_t n = AddLine(B({0, 'A', kCR, 'B', 2}));
  // This line is painted first so that the decoder holds a count of 200 when line n begins.
  // WalkLine sets the count to 0 at the start of each line; without that, the A run would fill the
  // row.
  Paint(before);
  Paint(n);
  EXPECT_EQ(RowText(kRow), Pad80("BB"));

  Start(25);
  // The first run ends at width 5, past offset 3, so the column becomes 5 - 3 + 1 = 3. Two a's go
  // to columns 1 and 2, the left mark then covers the first, and the b's take columns 3 to 7.
  view.hOffset = 3;
  AddLine(B({27, 0x1E, 'a', 5, 0x2F, 'b', 5}));
  Paint(1);
  EXPECT_EQ(RowText(kRow), Pad80(kLeft + "abbbbb"));
  EXPECT_EQ(Cell(2, kRow)[1], 0x1E);
  EXPECT_EQ(Cell(3, kRow)[1], 0x2F);
  EXPECT_EQ(Cell(7, kRow)[1], 0x2F);
  // Runs carry their own attribute and leave the walk's alone, so the mark and the filling blanks
  // stay normal.
  EXPECT_EQ(Cell(1, kRow)[1], view.normalAttr);
  EXPECT_EQ(Cell(8, kRow)[1], view.normalAttr);
}

// Pieces are passed until the width exceeds the offset, so the last one passed ends at column 1 or
// beyond and the mark covers its first cell. For "ab", a tab and "cd" at offset 4 the width goes
// 1, 2, 10; the text resumes at column 10 - 4 + 1 = 7, behind the mark and five blanks.
TEST_F(PaintBook, SidewaysOffsetAndLeftMark) {
  RunCases({
      {"offset 1 shows AEh at column 1", "abcdef", 0, 1, kLeft + "cdef"},
      {"margin 5, offset 5: first character passed over", "abcdef", 5, 5, kLeft + "bcdef"},
      {"margin 5, offset 3: first character at column 3", "abcdef", 5, 3, kLeft + " abcdef"},
      {"wholly left of the window", "abc", 0, 10, kLeft},
      {"wholly left with margin", "abc", 5, 8, kLeft},
      {"tab straddling the edge shows blanks", "ab\tcd", 0, 4, kLeft + "     cd"},
      {"fragment straddling the edge shows blanks", B({'a', 130, 'z'}), 0, 3, kLeft + "   z"},
      {"fragment starting at the edge is passed over", B({'a', 'b', 128, 'z'}), 0, 2,
       kLeft + "  z"},
      {"tilde and codes left of the edge take no column", B({'~', 6, 'a', 'b', 'c'}), 0, 1,
       kLeft + "c"},
      {"long line scrolled: mark at both ends", Rep(100, 'a') + "bc", 0, 20,
       kLeft + Rep(78, 'a') + kRight},
      {"scrolled to the end", Rep(100, 'a') + "bc", 0, 193, kLeft},
      {"prefix hidden before the offset", "-C-abcdef", 0, 2, kLeft + "def"},
  });
}

TEST_F(PaintBook, LinesOutsideTheBookAreBlankRowsWithoutMarks) {
  AddLine("text");
  // An offset above 0 would normally put a mark at column 1. These lines take the early return in
  // WalkLine, which comes before the marks.
  view.hOffset = 3;
  for (uint16_t n : {uint16_t{0}, uint16_t{2}, uint16_t{0xFFFF}}) {
    FillScreen();
    Paint(n);
    EXPECT_EQ(RowText(kRow), Rep(80, ' ')) << n;
    EXPECT_EQ(RowAttrs(kRow), Rep(80, 'n')) << n;
  }
}

TEST_P(PaintBook, PageShowsTheWindowsLines) {
  const int rows = GetParam();
  Start(rows);
  for (int i = 1; i <= 30; ++i) AddLine("line " + std::to_string(i));
  view.topLine = 3;
  DrawPage();
  EXPECT_TRUE(RowUntouched(1));
  EXPECT_TRUE(RowUntouched(rows));
  for (int row = 2; row <= rows - 1; ++row) {
    int line = row + 3 - 1;
    EXPECT_EQ(RowText(row), Pad80(line <= 30 ? "line " + std::to_string(line) : "")) << row;
  }
}
INSTANTIATE_TEST_SUITE_P(Rows, PaintBook, ::testing::Values(25, 50));

TEST_F(PaintBook, PageOfFewerThanThreeRowsPaintsNothing) {
  AddLine("x");
  view.screenRows = 2;
  DrawPage();
  EXPECT_TRUE(RowUntouched(1));
  EXPECT_TRUE(RowUntouched(2));
}

TEST_F(PaintBook, PageNearTheHighestLineNumberStaysBlank) {
  AddLine("x");
  view.topLine = 0xFFF0;
  DrawPage();
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(RowText(row), Rep(80, ' ')) << row;
}

// Damaged books: each row is painted whole and nothing outside it changes.
TEST_F(PaintBook, DamagedBooksPaintWithinTheRow) {
  // An offset outside the block reads as an empty line.
  SetMargin(3);
  uint16_t n = AddLine("x");
  info->lineOffset[n - 1].Set(0xFFFF);
  Paint(n);
  EXPECT_EQ(RowText(kRow), Rep(80, ' '));

  // A line whose CR is missing at the block's end shows what it holds.
  text->bytes[kTextBytes - 2] = 'o';
  text->bytes[kTextBytes - 1] = 'k';
  info->lineOffset[n - 1].Set(kTextBytes - 2);
  FillScreen();
  Paint(n);
  EXPECT_EQ(RowText(kRow), Pad80("   ok"));

  // A run line cut by the block's end.
  const Bytes run = B({0, 'A', 5, 'B'});
  for (size_t i = 0; i < run.size(); ++i) text->bytes[kTextBytes - run.size() + i] = run[i];
  info->lineOffset[n - 1].Set(static_cast<uint16_t>(kTextBytes - run.size()));
  FillScreen();
  Paint(n);
  // The second run has no count byte left in the block, and the count 5 of the run before it stays
  // in force.
  EXPECT_EQ(RowText(kRow), Pad80("AAAAABBBBB"));

  // A line count above the table: lines past it are empty lines.
  info->lineCount.Set(20000);
  // WalkLine compares n with this total first; unless it is raised as well, the row would be
  // blanked before the line is ever looked up.
  view.totalLines = 20000;
  FillScreen();
  Paint(kMaxLines + 1);
  EXPECT_EQ(RowText(kRow), Rep(80, ' '));

  info->lineCount.Set(1);
  view.totalLines = 1;

  // A margin wider than the row.
  SetMargin(200);
  info->lineOffset[n - 1].Set(0);
  FillScreen();
  Paint(n);
  // The text column starts at 201, so the "x" stops the line undrawn, and as the CR follows it
  // there is no mark either.
  EXPECT_EQ(RowText(kRow), Rep(80, ' '));

  // A fragment slot whose length byte is damaged is read as at most six.
  fragments->entries[4].length = 250;
  for (int i = 0; i < 6; ++i) fragments->entries[4].text[i] = static_cast<uint8_t>('A' + i);
  SetMargin(0);
  uint16_t m = AddLine(B({'<', 131, '>'}));
  FillScreen();
  Paint(m);
  EXPECT_EQ(RowText(kRow), Pad80("<ABCDEF>"));

  // A fragment slot of length 0 takes no column, before column 80 or past it.
  fragments->entries[5].length = 0;
  uint16_t empty = AddLine(B({'a', 132, 'b'}));
  uint16_t emptyPast = AddLine(Rep(80, 'a') + B({9, 132}) + "xy");
  FillScreen();
  Paint(empty);
  EXPECT_EQ(RowText(kRow), Pad80("ab"));
  FillScreen();
  Paint(emptyPast);
  // The tab moves the column from 81 to 89, the empty fragment leaves it there, "x" stops the line
  // and the "y" behind it brings the mark.
  EXPECT_EQ(RowText(kRow), Rep(79, 'a') + kRight);

  // A line of thousands of tabs never brings the column back into the row.
  Bytes tabs(8192, '\t');
  tabs += "x";
  // 8192 tabs of 8 columns make 65536, so a 16-bit column would be back at 1 and the "x" would be
  // drawn there. The wider column reaches 65537 and the "x" only ends the line.
  uint16_t t = AddLine(tabs);
  FillScreen();
  Paint(t);
  EXPECT_EQ(RowText(kRow), Rep(80, ' '));
}

}  // namespace
}  // namespace viewer
