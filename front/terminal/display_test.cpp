// The console text that stays on the terminal when the program has ended,
// and the notice of a terminal too small for the screen.

#include "front/terminal/display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace pc::host {
namespace {

struct ConsoleTextFixture : testing::Test {
  std::vector<uint8_t> cells = std::vector<uint8_t>(25 * 80 * 2, 0);
  ScreenView view;

  void SetUp() override {
    for (size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
    view.cells = cells.data();
    view.cursorRow = 1;
    view.cursorColumn = 1;
  }
  void Write(int row, const char* text) {
    for (size_t i = 0; i < std::strlen(text); ++i)
      cells[((row - 1) * 80 + i) * 2] = static_cast<uint8_t>(text[i]);
  }
};

TEST_F(ConsoleTextFixture, AClearedScreenLeavesNothing) {
  EXPECT_EQ(ConsoleTextOf(view), "");
  view.cursorRow = 12;
  EXPECT_EQ(ConsoleTextOf(view), "");
}

TEST_F(ConsoleTextFixture, TheValidColoursMessageStaysWithItsEmptyLine) {
  Write(2, "Valid colours 0..18");
  view.cursorRow = 3;
  EXPECT_EQ(ConsoleTextOf(view), "\nValid colours 0..18\n");
}

TEST_F(ConsoleTextFixture, RowsBelowTheCursorAreLeftOut) {
  Write(1, "kept");
  Write(2, "at the cursor");
  Write(5, "below the cursor");
  view.cursorRow = 2;
  view.cursorColumn = 14;
  EXPECT_EQ(ConsoleTextOf(view), "kept\nat the cursor\n");
}

TEST_F(ConsoleTextFixture, GlyphsAreCodePage437AndTrailingBlanksGo) {
  cells[0] = 0xC4;  // box drawing horizontal
  cells[2] = 0x01;  // smiling face
  cells[4] = 0x00;  // shows as a blank
  cells[6] = 'x';
  view.cursorRow = 2;
  EXPECT_EQ(ConsoleTextOf(view), "\u2500\u263A x\n");
}

// Each form at the narrowest width that holds it and one less.
TEST(SizeNoticeTest, TheLongestFormThatFitsTheSizeFirst) {
  struct Case {
    int width, columns, rows;
    const char* text;
  };
  for (const Case c : {
           Case{80, 80, 50, "Terminal too small: 80 columns and 50 rows needed"},
           Case{49, 80, 25, "Terminal too small: 80 columns and 25 rows needed"},
           Case{48, 80, 25, "Terminal too small: 80x25 needed"},
           Case{32, 80, 43, "Terminal too small: 80x43 needed"},
           Case{31, 80, 25, "Too small: 80x25 needed"},
           Case{23, 80, 25, "Too small: 80x25 needed"},
           Case{22, 80, 25, "80x25 needed"},
           Case{12, 80, 25, "80x25 needed"},
           Case{11, 80, 25, "80x25"},
           Case{5, 80, 25, "80x25"},
           Case{4, 80, 25, "80x2"},
           Case{1, 80, 25, "8"},
           Case{0, 80, 25, ""},
       }) {
    EXPECT_EQ(SizeNoticeText(c.width, c.columns, c.rows), c.text) << c.width;
  }
}

}  // namespace
}  // namespace pc::host
