// Tests of the screen writer: wrapping writes and their cut-off at the
// screen's end, centring, repeated characters, rectangles, frames and boxes,
// display classification on every adapter, bright backgrounds and the
// retrace wait.
#include "screen/screen_writer.h"

#include "pc/bios/data_area.h"
#include "pc/machine/hooks_test_support.h"
#include "screen/screen_test_support.h"

namespace screen {
namespace {

using testing::Cell;
using testing::L;

// Checks the screen writer by comparing video memory with an expected image. SetUp boots a colour
// VGA, fills the screen with a varied pattern and keeps a copy of the segment; a test then writes,
// lists the cells that should differ, and Expect lays them over the copy. Since the whole 32 KiB
// is compared, a stray store fails as well as a missing one. The copy fits only that first machine
// and pattern, so loops refill the pattern before each case, and tests that boot another display
// check single cells, ports or flags instead. Functions that need no screen have plain tests.
class ScreenWriterTest : public testing::ScreenTest {
 protected:
  // The order matters: Boot binds the machine that the other two calls work on, and the copy must
  // be taken after the pattern is in place.
  void SetUp() override {
    Boot(pc::Adapter::kVgaColour);
    FillPattern();
    before_ = Segment();
  }
  // The expected segment: the pattern with the given cells changed.
  std::vector<uint8_t> Expect(const std::vector<std::pair<std::pair<int, int>, Cell>>& cells) {
    std::vector<uint8_t> e = before_;
    for (const auto& [xy, c] : cells) {
      // The offset is worked out here rather than taken from CellAddress, so an error in that
      // function cannot hide in the expected image.
      const int offset = (xy.second - 1) * 160 + (xy.first - 1) * 2;
      e[offset] = c.ch;
      e[offset + 1] = c.attr;
    }
    return e;
  }
  // The segment as SetUp left it, including the bytes beyond the 4000 that the screen covers.
  std::vector<uint8_t> before_;
};

TEST_F(ScreenWriterTest, CellAddressCountsFromTheTopLeftIn16Bits) {
  EXPECT_EQ(CellAddress(1, 1), 0);
  EXPECT_EQ(CellAddress(80, 1), 158);
  EXPECT_EQ(CellAddress(1, 2), 160);
  // 24 rows of 160 bytes are 3840, and 79 cells of 2 bytes add 158.
  EXPECT_EQ(CellAddress(80, 25), 3998);
  // Column 0 gives -2, which is FFFEh in 16 bits. That lies past any screen, so the writers drop
  // such a run.
  EXPECT_EQ(CellAddress(0, 1), 0xFFFE);
}

// One write and the cells it should reach. When cells is shorter than text, the characters left
// over are those that must be cut off.
struct WrapCase {
  int x, y;
  std::string text;
  std::vector<std::pair<int, int>> cells;  // where the characters land, in order
};

// The ten characters from column 75 put six on row 3 and four on row 4. Row 26 starts at offset
// 4000, just past the last cell, and row 0 gives -160, which wraps to FF60h; both store nothing.
TEST_F(ScreenWriterTest, WriteStrAttrRunsOntoTheNextRowAndStopsAtTheScreensEnd) {
  const std::vector<WrapCase> cases = {
      {75,
       3,
       "0123456789",
       {{75, 3}, {76, 3}, {77, 3}, {78, 3}, {79, 3}, {80, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}},
      {1, 1, "ab", {{1, 1}, {2, 1}}},
      {79, 25, "xyz", {{79, 25}, {80, 25}}},  // the third character would pass the last cell
      {1, 26, "xyz", {}},                     // a row below the screen
      {0, 1, "xyz", {}},                      // column 0 wraps to offset FFFEh
      {1, 0, "xyz", {}},
      {5, 5, "", {}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    FillPattern();
    WriteStrAttr(static_cast<uint8_t>(c.x), static_cast<uint8_t>(c.y), 0x4E, L(c.text));
    std::vector<std::pair<std::pair<int, int>, Cell>> changed;
    // Goes by the cells, not the text, so characters that were cut off add nothing to the expected
    // image.
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      changed.push_back({c.cells[i], Cell{static_cast<uint8_t>(c.text[i]), 0x4E}});
    }
    EXPECT_EQ(Segment(), Expect(changed));
  }
}

TEST_F(ScreenWriterTest, WriteCharsKeepsAttributesAndFillAttrKeepsCharacters) {
  WriteChars(79, 2, L("pqr"));
  EXPECT_EQ(Segment(), Expect({{{79, 2}, {'p', At(79, 2).attr}},
                               {{80, 2}, {'q', At(80, 2).attr}},
                               {{1, 3}, {'r', At(1, 3).attr}}}));
  FillPattern();
  // Two cells from column 80: the last one of row 7 and the first one of row 8.
  FillAttr(80, 7, 0x70, 2);
  EXPECT_EQ(Segment(), Expect({{{80, 7}, {At(80, 7).ch, 0x70}}, {{1, 8}, {At(1, 8).ch, 0x70}}}));
  FillPattern();
  FillAttr(3, 3, 0x70, 0);
  WriteChars(3, 3, L(""));
  // A count of 0 and an empty string must leave the refilled pattern as it was.
  EXPECT_EQ(Segment(), before_);
}

TEST_F(ScreenWriterTest, NoCountOrPlaceWritesPastTheScreen) {
  // One flat value in place of the pattern, so that any byte changed beyond offset 4000 stands
  // out.
  FillSegment(0xEE);
  // 65535 cells would need 131070 bytes. The run has to stop after the screen's 2000 cells and
  // must not come round to the start.
  FillAttr(1, 1, 0x11, 0xFFFF);
  WriteChars(80, 25, FillString('z', 255));
  // Cell (255, 255) is at 254 * 160 + 254 * 2 = 41148, past the screen, so none of the 255
  // characters may land.
  WriteStrAttr(255, 255, 0x22, FillString('y', 255));
  const std::vector<uint8_t> seg = Segment();
  // The odd bytes are the attributes. All of them still being 11h also shows that the 22h write
  // reached no cell.
  for (int i = 0; i < 4000; i += 2) ASSERT_EQ(seg[i + 1], 0x11) << i;
  EXPECT_EQ(seg[3998], 'z');
  for (std::size_t i = 4000; i < seg.size(); ++i) ASSERT_EQ(seg[i], 0xEE) << i;
}

TEST_F(ScreenWriterTest, ATallerScreenTakesMoreRows) {
  // Replaces the machine from SetUp. The writer reads the row count from the BIOS data at each
  // run, so the limit becomes 50 * 160 = 8000.
  Boot(pc::Adapter::kVgaColour, 50);
  ASSERT_EQ(Rows(), 50);
  FillSegment(0xEE);
  WriteStrAttr(80, 50, 0x1F, L("ab"));
  EXPECT_EQ(At(80, 50), (Cell{'a', 0x1F}));
  // The 'a' goes into the last cell, at 7998; the 'b' would start at 8000 and must be dropped.
  EXPECT_EQ(pc::ReadByte({screenWriter.videoSegment, 8000}), 0xEE);
}

TEST_F(ScreenWriterTest, WriteStrColoursCutsTheTextTo80Characters) {
  WriteStrColours(1, 9, 15, 1, FillString('q', 100));
  EXPECT_EQ(Text(1, 80, 9), std::string(80, 'q'));
  EXPECT_EQ(At(1, 9).attr, 0x1F);
  // The first cell of row 10, at 9 * 160, is where an 81st character would have gone.
  EXPECT_EQ(At(1, 10), (Cell{before_[9 * 160], before_[9 * 160 + 1]}));
  // From column 2 the 80 characters still run onto the next row.
  WriteStrColours(2, 12, 7, 0, FillString('r', 100));
  EXPECT_EQ(Text(2, 80, 12), std::string(79, 'r'));
  EXPECT_EQ(At(1, 13), (Cell{'r', 0x07}));
  // The pattern uses capital letters only, so an 'r' here could only come from a run that was too
  // long.
  EXPECT_NE(At(2, 13).ch, 'r');
}

// A span, a text length and the column where the first character should be.
struct CentreCase {
  int x1, x2, length, start;
};

// In 10 to 20 there are 11 columns: four characters leave seven spare, three to the left, so the
// text starts at 13. Twelve characters do not fit and start at column 10. In 20 to 10 the span is
// -9, which also leaves the text at its first column.
TEST_F(ScreenWriterTest, WriteCentredColoursPutsAnOddSpareColumnRight) {
  const std::vector<CentreCase> cases = {
      {1, 80, 19, 31}, {1, 80, 80, 1},   {1, 80, 100, 1},  {1, 80, 0, 41},  {10, 20, 4, 13},
      {10, 20, 5, 13}, {10, 20, 11, 10}, {10, 20, 12, 10}, {20, 10, 3, 20}, {20, 20, 1, 20},
  };
  for (const CentreCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + ".." + std::to_string(c.x2) + " length " +
                 std::to_string(c.length));
    FillPattern();
    // Rows 5 and 6 get one known attribute, because the pattern itself can contain 4Eh, which the
    // count below takes as the mark of a written cell.
    for (int x = 1; x <= 80; ++x) {
      Put(x, 5, Cell{'.', 0x07});
      Put(x, 6, Cell{'.', 0x07});
    }
    std::string text;
    for (int i = 0; i < c.length; ++i) text += static_cast<char>('0' + i % 10);
    WriteCentredColours(static_cast<uint8_t>(c.x1), static_cast<uint8_t>(c.x2), 5, 14, 4, L(text));
    // The text is cut to 80 characters, so a length of 100 must change 80 cells.
    const int written = std::min(c.length, 80);
    // With an empty text nothing is written, and the start column of that case is not checked.
    if (written > 0) {
      EXPECT_EQ(At(c.start, 5), (Cell{'0', 0x4E}));
      // For a start of 1 this reads column 0, which is the last cell of row 4; its pattern
      // attribute is 84h, so the check holds there too.
      EXPECT_NE(At(c.start - 1, 5).attr, 0x4E);
    }
    int changed = 0;
    for (int x = 1; x <= 80; ++x) changed += At(x, 5).attr == 0x4E;
    // Row 6 is counted as well, so text that ran past column 80 would still be found.
    for (int x = 1; x <= 80; ++x) changed += At(x, 6).attr == 0x4E;
    EXPECT_EQ(changed, written);
  }
}

TEST(ComposeAttrTest, BackgroundHighNibbleForegroundLowWithinOneByte) {
  struct Case {
    uint8_t fg, bg, attr;
  };
  // The last three cases go beyond four bits: 20 on 1 is 10h | 14h = 14h, 17 is cut to 1 in the
  // byte, and a foreground of 255 covers the whole background.
  const Case cases[] = {{15, 1, 0x1F},  {7, 0, 0x07},  {3, 0, 0x03},  {0, 7, 0x70},
                        {14, 12, 0xCE}, {20, 1, 0x14}, {1, 17, 0x11}, {255, 0, 0xFF}};
  for (const Case& c : cases)
    EXPECT_EQ(ComposeAttr(c.fg, c.bg), c.attr) << int(c.fg) << "," << int(c.bg);
}

TEST(RepeatCharTest, CountsAbove80GiveOneCharacter) {
  struct Case {
    int count, length;
  };
  // 80 and 81 are the two sides of the limit: the longest run, and the first count that falls back
  // to one character.
  const Case cases[] = {{0, 0}, {1, 1}, {79, 79}, {80, 80}, {81, 1}, {200, 1}, {255, 1}};
  for (const Case& c : cases) {
    const LenString s = RepeatChar(static_cast<uint8_t>(c.count), '#');
    EXPECT_EQ(s.length, c.length) << c.count;
    for (int i = 1; i <= s.length; ++i) EXPECT_EQ(s.At(i), '#');
  }
}

TEST(FillStringTest, EveryCountUpTo255) {
  // 80 and 81 are tried here too, to show that the limit of RepeatChar does not apply; 255 is the
  // largest count a byte can hold.
  for (int count : {0, 1, 80, 81, 254, 255}) {
    const LenString s = FillString('*', static_cast<uint8_t>(count));
    EXPECT_EQ(s.length, count);
    EXPECT_EQ(ToStd(s), std::string(count, '*'));
  }
}

// A call and the blanks it should leave. The first entry of rows belongs to firstRow, the next to
// the row below; an empty list means that nothing changes.
struct AreaCase {
  int x1, y1, x2, y2;
  std::vector<std::pair<int, int>> rows;  // per row y: first and last column cleared
  int firstRow;
};

// From 70 to 90 the right edge is cut to 80 before the width is taken, which gives 11 blanks and
// no wrap onto row 9. A width of -1 becomes 255 as a byte, and RepeatChar answers that with a
// single blank.
TEST_F(ScreenWriterTest, ClearAreaCapsTheRightEdgeAndTakesOddWidths) {
  const std::vector<AreaCase> cases = {
      {1, 1, 100, 3, {{1, 80}, {1, 80}, {1, 80}}, 1},
      {5, 4, 3, 2, {}, 0},                     // Y1 > Y2: nothing
      {10, 2, 9, 3, {}, 0},                    // width 0: nothing
      {10, 2, 8, 3, {{10, 10}, {10, 10}}, 2},  // width -1: one blank at X1
      {20, 7, 20, 7, {{20, 20}}, 7},
      {70, 8, 90, 8, {{70, 80}}, 8},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + "-" + std::to_string(c.x2) +
                 "," + std::to_string(c.y2));
    FillPattern();
    ClearArea(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
              static_cast<int16_t>(c.y2), 7, 1);
    std::vector<std::pair<std::pair<int, int>, Cell>> changed;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      for (int x = c.rows[r].first; x <= c.rows[r].second; ++x) {
        // 17h is foreground 7 on background 1, the colours passed to ClearArea.
        changed.push_back({{x, c.firstRow + static_cast<int>(r)}, Cell{' ', 0x17}});
      }
    }
    EXPECT_EQ(Segment(), Expect(changed));
  }
}

TEST_F(ScreenWriterTest, SetAreaAttrRecoloursAndKeepsCharacters) {
  SetAreaAttr(3, 2, 5, 3, 0, 7);
  std::vector<std::pair<std::pair<int, int>, Cell>> changed;
  for (int y = 2; y <= 3; ++y) {
    for (int x = 3; x <= 5; ++x) changed.push_back({{x, y}, Cell{At(x, y).ch, 0x70}});
  }
  EXPECT_EQ(Segment(), Expect(changed));
  // Puts the pattern back, so that the two calls that should do nothing can be compared with the
  // untouched copy.
  FillPattern();
  SetAreaAttr(3, 5, 2, 4, 0, 7);  // Y1 > Y2
  SetAreaAttr(3, 2, 2, 2, 0, 7);  // width 0
  EXPECT_EQ(Segment(), before_);
}

// Columns 75 to 84 are ten cells per row: six up to column 80 and four at the start of the next
// row. Both rows do this, so row 3 is changed at both ends and row 4 at its start.
TEST_F(ScreenWriterTest, SetAreaAttrRunsPastColumn80AndTakesItsWidthModulo256) {
  // A stretch of cells within one row, from x1 to x2, both included.
  struct Run {
    int y, x1, x2;
  };
  struct Case {
    int x1, y1, x2, y2;
    std::vector<Run> runs;  // the cells recoloured
  };
  const std::vector<Case> cases = {
      // Unlike ClearArea nothing caps X2: each row's cells run on into the next.
      {75, 2, 84, 3, {{2, 75, 80}, {3, 1, 4}, {3, 75, 80}, {4, 1, 4}}},
      // A width of 256 is 0: nothing.
      {0, 3, 255, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "-" + std::to_string(c.x2));
    FillPattern();
    SetAreaAttr(static_cast<uint8_t>(c.x1), static_cast<uint8_t>(c.y1), static_cast<uint8_t>(c.x2),
                static_cast<uint8_t>(c.y2), 15, 4);
    std::vector<std::pair<std::pair<int, int>, Cell>> changed;
    for (const Run& r : c.runs) {
      for (int x = r.x1; x <= r.x2; ++x) changed.push_back({{x, r.y}, Cell{At(x, r.y).ch, 0x4F}});
    }
    EXPECT_EQ(Segment(), Expect(changed));
  }
}

// Styles 0 to 4 pick a set of six characters. The others give their low byte for all six: 42 is
// itself, 256 is 0 and -1 is FFh.
TEST_F(ScreenWriterTest, DrawFrameInEachStyle) {
  struct Case {
    int16_t style;
    uint8_t tl, tr, bl, br, h, v;
  };
  const Case cases[] = {
      {0, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
      {1, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
      {2, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
      {3, 0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
      {4, 0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
      {42, 42, 42, 42, 42, 42, 42},
      {256, 0, 0, 0, 0, 0, 0},
      {-1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    FillPattern();
    DrawFrame(10, 4, 15, 8, 14, 1, c.style);
    std::vector<std::pair<std::pair<int, int>, Cell>> changed;
    // Foreground 14 on background 1.
    const uint8_t a = 0x1E;
    changed.push_back({{10, 4}, {c.tl, a}});
    changed.push_back({{15, 4}, {c.tr, a}});
    changed.push_back({{10, 8}, {c.bl, a}});
    changed.push_back({{15, 8}, {c.br, a}});
    // Between the corners at 10 and 15 there are four cells along the top and the bottom; the
    // sides take rows 5 to 7.
    for (int x = 11; x <= 14; ++x) {
      changed.push_back({{x, 4}, {c.h, a}});
      changed.push_back({{x, 8}, {c.h, a}});
    }
    for (int y = 5; y <= 7; ++y) {
      changed.push_back({{10, y}, {c.v, a}});
      changed.push_back({{15, y}, {c.v, a}});
    }
    EXPECT_EQ(Segment(), Expect(changed));  // the inside is not touched
  }
}

TEST_F(ScreenWriterTest, DrawFrameOnFlatRectangles) {
  // Two rows: top and bottom only.
  DrawFrame(10, 4, 13, 5, 7, 0, 1);
  EXPECT_EQ(Text(10, 13, 4), "\xDA\xC4\xC4\xBF");
  EXPECT_EQ(Text(10, 13, 5), "\xC0\xC4\xC4\xD9");
  // Row 6 lies just below the frame; its characters must still be those of the pattern.
  for (int x = 10; x <= 13; ++x) EXPECT_EQ(At(x, 6).ch, before_[5 * 160 + (x - 1) * 2]);
  // One row: the bottom's characters replace the top's.
  FillPattern();
  // Top and bottom share row 4. The bottom is drawn later, so its corners are the ones that stay.
  DrawFrame(10, 4, 13, 4, 7, 0, 1);
  EXPECT_EQ(Text(10, 13, 4), "\xC0\xC4\xC4\xD9");
  // Two columns: no horizontal run (width 0), corners side by side.
  FillPattern();
  // The inner width is 11 - 10 - 1 = 0, so the horizontal run is empty and the right corner
  // directly follows the left one.
  DrawFrame(10, 4, 11, 6, 7, 0, 2);
  EXPECT_EQ(Text(10, 11, 4), "\xC9\xBB");
  EXPECT_EQ(Text(10, 11, 5), "\xBA\xBA");
  EXPECT_EQ(Text(10, 11, 6), "\xC8\xBC");
}

TEST_F(ScreenWriterTest, DrawFrameRunsComeFromRepeatChar) {
  // One column: the run of width -1 is a count of 255, one character right
  // of X1; the right corners replace the left ones.
  DrawFrame(10, 4, 10, 6, 7, 0, 1);
  EXPECT_EQ(Text(10, 11, 4), "\xBF\xC4");
  // In the middle row only the side is drawn, so column 11, at byte 20 of the row, keeps its
  // pattern character.
  EXPECT_EQ(Text(10, 11, 5), std::string("\xB3") + static_cast<char>(before_[4 * 160 + 20]));
  EXPECT_EQ(Text(10, 11, 6), "\xD9\xC4");
  // An inner width above 80 gives one horizontal character; the right side,
  // at column 83, is column 3 of the next row.
  FillPattern();
  // The inner width is 83 - 1 - 1 = 81, one more than RepeatChar repeats.
  DrawFrame(1, 2, 83, 5, 7, 0, 2);
  EXPECT_EQ(Text(1, 2, 2), "\xC9\xCD");
  EXPECT_EQ(At(3, 2).ch, before_[160 + 4]);
  // The top right corner of row 2, seen one row lower. The right side for rows 3 and 4 follows on
  // rows 4 and 5.
  EXPECT_EQ(At(3, 3).ch, 0xBB);
  EXPECT_EQ(At(3, 4).ch, 0xBA);
  EXPECT_EQ(At(3, 5).ch, 0xBA);
  EXPECT_EQ(Text(1, 2, 5), "\xC8\xCD");
  // The bottom right corner belongs to row 5 and lands on row 6 in the same way.
  EXPECT_EQ(At(3, 6).ch, 0xBC);
}

TEST_F(ScreenWriterTest, DrawBoxFramesOneColumnIn) {
  // The area is cleared from column 8 to 72 and the frame stands at 9 and 71, so a blank column in
  // the box's colour is left on each side.
  DrawBox(8, 6, 72, 20, 15, 1, 1);
  for (int y = 6; y <= 20; ++y) {
    EXPECT_EQ(At(8, y), (Cell{' ', 0x1F}));
    EXPECT_EQ(At(72, y), (Cell{' ', 0x1F}));
    EXPECT_NE(At(7, y).attr, 0x1F);
    EXPECT_NE(At(73, y).attr, 0x1F);
  }
  EXPECT_EQ(At(9, 6), (Cell{0xDA, 0x1F}));
  EXPECT_EQ(At(71, 6), (Cell{0xBF, 0x1F}));
  EXPECT_EQ(At(9, 20), (Cell{0xC0, 0x1F}));
  EXPECT_EQ(At(71, 20), (Cell{0xD9, 0x1F}));
  // 71 - 9 - 1 = 61 characters between the corners.
  EXPECT_EQ(Text(10, 70, 6), std::string(61, '\xC4'));
  EXPECT_EQ(At(9, 13), (Cell{0xB3, 0x1F}));
  EXPECT_EQ(At(71, 13), (Cell{0xB3, 0x1F}));
  EXPECT_EQ(Text(10, 70, 13), std::string(61, ' '));
  EXPECT_NE(At(40, 5).attr, 0x1F);
  EXPECT_NE(At(40, 21).attr, 0x1F);
}

// What each adapter answers, started in its own text mode.
struct AdapterCase {
  // Becomes the last part of the test's name, so it has to be unique among the cases and made of
  // letters and digits.
  const char* name;
  pc::Adapter adapter;
  uint8_t adapterClass;
  // What IsColourDisplay should answer in the mode the adapter starts in.
  bool colour;
  bool egaOrVga;
  uint16_t segment;
  bool retraceWait;
};

// Has no SetUp of its own: each test boots the adapter named in its parameter, and there is no
// pattern or copy to compare with.
class AdapterTest : public testing::ScreenTest,
                    public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(AdapterTest, ClassColourAndSegment) {
  const AdapterCase& c = GetParam();
  Boot(c.adapter);
  EXPECT_EQ(AdapterClass(), c.adapterClass);
  EXPECT_EQ(IsColourDisplay(), c.colour);
  EXPECT_EQ(IsEgaOrVga(), c.egaOrVga);
  EXPECT_EQ(screenWriter.videoSegment, c.segment);
  EXPECT_EQ(screenWriter.retraceWait, c.retraceWait);
  // The monochrome segment goes with mode 7; the adapters at B800h start in mode 3.
  EXPECT_EQ(GetVideoMode(), c.segment == pc::kMonoVideoSegment ? 7 : 3);
  // Writes land in the chosen segment, waiting only where the display needs it.
  const uint8_t reads = pc::hooks::StatusPortReads();
  WriteStrAttr(1, 1, 0x1F, L("m"));
  EXPECT_EQ(pc::ReadByte({c.segment, 0}), 'm');
  EXPECT_EQ(pc::ReadByte({c.segment, 1}), 0x1F);
  EXPECT_EQ(pc::hooks::StatusPortReads() != reads, c.retraceWait);
  // On the CGA each store turns interrupts on again; elsewhere they were not turned off.
  EXPECT_TRUE(pc::InterruptsEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    AllAdapters, AdapterTest,
    ::testing::Values(
        AdapterCase{"Mda", pc::Adapter::kMda, 1, false, false, 0xB000, false},
        AdapterCase{"Cga", pc::Adapter::kCga, 2, true, false, 0xB800, true},
        AdapterCase{"EgaColour", pc::Adapter::kEgaColour, 6, true, true, 0xB800, false},
        AdapterCase{"EgaMono", pc::Adapter::kEgaMono, 5, false, true, 0xB000, false},
        AdapterCase{"VgaColour", pc::Adapter::kVgaColour, 8, true, true, 0xB800, false},
        AdapterCase{"VgaMono", pc::Adapter::kVgaMono, 7, false, true, 0xB000, false},
        AdapterCase{"McgaColour", pc::Adapter::kMcgaColour, 4, true, true, 0xB800, false},
        AdapterCase{"McgaMono", pc::Adapter::kMcgaMono, 3, false, true, 0xB000, false}),
    [](const ::testing::TestParamInfo<AdapterCase>& info) { return info.param.name; });

// Neither adapter here answers the two display services, so AdapterClass comes down to bits 4 and
// 5: the value 3 gives class 1, any other class 2. The adapter itself plays no part, as the two
// kMda cases show.
TEST_F(ScreenWriterTest, WithoutTheDisplayServicesTheEquipmentWordDecides) {
  struct Case {
    pc::Adapter adapter;
    uint8_t startMode;  // bits 4 and 5 of the equipment word
    uint8_t adapterClass;
    bool colour;
  };
  const Case cases[] = {
      {pc::Adapter::kCga, 3, 1, false}, {pc::Adapter::kCga, 2, 2, true},
      {pc::Adapter::kCga, 1, 2, true},  {pc::Adapter::kCga, 0, 2, true},
      {pc::Adapter::kMda, 2, 2, true},  {pc::Adapter::kMda, 3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adapter) * 10 + c.startMode);
    Boot(c.adapter);
    // Changes the two bits after Boot, which sets up a new machine for each case, and keeps the
    // rest of the word.
    pc::bda::SetWord(
        pc::bda::kEquipment,
        static_cast<uint16_t>((pc::bda::Word(pc::bda::kEquipment) & ~0x30) | (c.startMode << 4)));
    EXPECT_EQ(AdapterClass(), c.adapterClass);
    EXPECT_EQ(IsColourDisplay(), c.colour);
  }
}

// The adapter stays the same throughout. Going to mode 2 and back to 3 shows that the mode alone
// turns the answer.
TEST_F(ScreenWriterTest, ColourVgaInMode2IsNoColourDisplay) {
  pc::Registers r;
  r.ax = 0x0002;  // set video mode 2: 80 x 25 text, colour burst off
  pc::Interrupt(0x10, r);
  ASSERT_EQ(GetVideoMode(), 2);
  EXPECT_FALSE(IsColourDisplay());
  r = pc::Registers{};
  r.ax = 0x0003;
  pc::Interrupt(0x10, r);
  EXPECT_TRUE(IsColourDisplay());
}

TEST_F(ScreenWriterTest, BrightBackgroundsPerDisplayKind) {
  struct Case {
    pc::Adapter adapter;
    // A plain number, so that 0 and 4, which name no kind, can be tried as well; both must change
    // nothing.
    uint8_t kind;  // as DisplayKind
    bool switches;
  };
  // The VGA with kind 1 shows that the kind passed in decides, not the adapter found.
  const Case cases[] = {
      {pc::Adapter::kMda, 1, false},       {pc::Adapter::kVgaColour, 1, false},
      {pc::Adapter::kCga, 2, true},        {pc::Adapter::kEgaColour, 3, true},
      {pc::Adapter::kVgaColour, 3, true},  {pc::Adapter::kVgaColour, 0, false},
      {pc::Adapter::kVgaColour, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adapter) * 10 + c.kind);
    const DisplayKind kind = static_cast<DisplayKind>(c.kind);
    Boot(c.adapter);
    // Blinking has to be on at the start, or a switch that did nothing would look like one that
    // worked.
    ASSERT_TRUE(pc::ViewScreen().blinkEnabled);
    // For kinds other than 2 the CGA mode port must still hold this value at the end.
    const uint8_t modeControl = pc::hooks::CgaModeControl();
    BrightBackgroundOn(kind);
    EXPECT_EQ(pc::ViewScreen().blinkEnabled, !c.switches);
    if (c.kind == 2) {
      EXPECT_EQ(pc::hooks::CgaModeControl(), 0x09);
    }
    BrightBackgroundOff(kind);
    EXPECT_TRUE(pc::ViewScreen().blinkEnabled);
    EXPECT_EQ(pc::hooks::CgaModeControl(), c.kind == 2 ? 0x29 : modeControl);
  }
}

TEST_F(ScreenWriterTest, RetraceWaitOnlyOnCga) {
  struct Case {
    pc::Adapter adapter;
    bool waits;
  };
  for (const Case& c : {Case{pc::Adapter::kCga, true}, Case{pc::Adapter::kVgaColour, false},
                        Case{pc::Adapter::kMda, false}, Case{pc::Adapter::kEgaColour, false}}) {
    SCOPED_TRACE(static_cast<int>(c.adapter));
    Boot(c.adapter);
    ASSERT_EQ(screenWriter.retraceWait, c.waits);
    // Each writer on its own: the read counter is a byte and could come round.
    const auto readsPort = [](auto write) {
      const uint8_t reads = pc::hooks::StatusPortReads();
      write();
      EXPECT_TRUE(pc::InterruptsEnabled());
      return pc::hooks::StatusPortReads() != reads;
    };
    EXPECT_EQ(readsPort([] { WriteStrAttr(1, 1, 0x1F, L("abc")); }), c.waits);
    EXPECT_EQ(readsPort([] { WriteChars(1, 2, L("de")); }), c.waits);
    EXPECT_EQ(readsPort([] { FillAttr(1, 3, 0x70, 2); }), c.waits);
    EXPECT_EQ(readsPort([] { WriteStrColours(70, 25, 15, 1, L("end")); }), c.waits);
    EXPECT_EQ(readsPort([] { ClearArea(1, 5, 10, 6, 7, 0); }), c.waits);
    EXPECT_EQ(Text(1, 3, 1), "abc");
    EXPECT_EQ(At(1, 1).attr, 0x1F);
    EXPECT_EQ(Text(1, 2, 2), "de");
    EXPECT_EQ(At(2, 3).attr, 0x70);
    EXPECT_EQ(Text(70, 72, 25), "end");
  }
}

// Every access of every writer waits for its own retrace on the CGA; on every
// other display the writers store without reading the port and leave the
// interrupt flag as they found it.
TEST_F(ScreenWriterTest, OneRetraceWaitPerCellOnlyWhereTheDisplayNeedsIt) {
  struct Writer {
    const char* name;
    void (*write)();
    // Stores, not distinct cells: DrawBox clears 6 * 3 = 18 cells and then draws a frame four wide
    // and three high, 4 + 4 + 2 = 10, which makes 28.
    int cells;
  };
  const Writer writers[] = {
      {"WriteStrAttr", [] { WriteStrAttr(1, 1, 0x1F, L("abc")); }, 3},
      {"WriteChars", [] { WriteChars(1, 2, L("de")); }, 2},
      {"FillAttr", [] { FillAttr(1, 3, 0x70, 2); }, 2},
      {"WriteStrColours", [] { WriteStrColours(70, 25, 15, 1, L("end")); }, 3},
      {"WriteCentredColours", [] { WriteCentredColours(1, 9, 4, 15, 1, L("mid")); }, 3},
      {"ClearArea", [] { ClearArea(1, 5, 10, 6, 7, 0); }, 20},
      {"SetAreaAttr", [] { SetAreaAttr(1, 7, 4, 8, 7, 0); }, 8},
      {"DrawFrame", [] { DrawFrame(1, 10, 5, 12, 7, 0, 1); }, 12},
      {"DrawBox", [] { DrawBox(1, 14, 6, 16, 7, 0, 1); }, 28},
  };
  for (pc::Adapter adapter : {pc::Adapter::kCga, pc::Adapter::kVgaColour, pc::Adapter::kMda,
                              pc::Adapter::kEgaColour, pc::Adapter::kMcgaColour}) {
    Boot(adapter);
    const bool cga = adapter == pc::Adapter::kCga;
    for (const Writer& w : writers) {
      SCOPED_TRACE(std::string(w.name) + " on adapter " +
                   std::to_string(static_cast<int>(adapter)));
      ASSERT_EQ(screenWriter.retraceWait, cga);
      // The helper sets the port's counter to 0 for each writer. An access then sees "none" and
      // "horizontal", the next one "none" and "both", which has the horizontal bit too, so each
      // takes two reads.
      testing::ExpectRetraceWaits(w.write, w.cells);
    }
  }
}

TEST_F(ScreenWriterTest, WaitForRetraceStepsThroughTheStatusBits) {
  // The virtual status port cycles none, horizontal, none, both.
  struct Case {
    uint8_t phase;
    int reads;
  };
  // From phase 1 the reads are horizontal, none, both: the first loop lets the retrace pass and
  // the second ends on the horizontal bit. At phase 3 the vertical bit ends the wait on the first
  // read.
  const Case cases[] = {
      {0, 2},  // outside: wait for the next horizontal retrace
      {1, 3},  // a horizontal retrace under way: let it pass, wait for the next
      {2, 2},
      {3, 1},  // in the vertical retrace: at once
  };
  Boot(pc::Adapter::kCga);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    pc::hooks::SetStatusPortReads(c.phase);
    WaitForRetrace();
    // The counter starts at the phase, so the reads of this one wait are added to it.
    EXPECT_EQ(pc::hooks::StatusPortReads(), c.phase + c.reads);
    EXPECT_FALSE(pc::InterruptsEnabled());
    // The wait leaves interrupts off and no store follows here to turn them on, so the test does
    // it before the next case.
    pc::EnableInterrupts();
  }
}

TEST_F(ScreenWriterTest, WaitForRetraceEndsWithInterruptsOffUntilTheAccess) {
  Boot(pc::Adapter::kCga);
  const uint8_t reads = pc::hooks::StatusPortReads();
  WaitForRetrace();
  EXPECT_FALSE(pc::InterruptsEnabled());
  EXPECT_NE(pc::hooks::StatusPortReads(), reads);
  pc::EnableInterrupts();
}

}  // namespace
}  // namespace screen
