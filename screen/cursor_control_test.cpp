// Tests of cursor control: shapes read and set back through the BIOS
// (hidden, visible, the scan-line-0 and cursor-off-bit cases), the normal
// shape per display, and the console and BIOS views of one position.
#include "screen/cursor_control.h"

#include "screen/screen_test_support.h"

namespace screen {
namespace {

class CursorControlTest : public testing::ScreenTest {
 protected:
  void SetUp() override { Boot(pc::Adapter::kVgaColour); }

  static void RawShape(uint16_t cx) {
    pc::Registers r;
    r.ax = 0x0100;
    r.cx = cx;
    pc::Interrupt(0x10, r);
  }
};

TEST_F(CursorControlTest, ShapesReadAndSetBack) {
  struct Case {
    uint16_t raw;        // CH start line with the BIOS bits, CL end line
    uint8_t start, end;  // as GetCursor reads it
    bool visibleAfterSetBack;
  };
  const Case cases[] = {
      {0x2000, 0, 0, false},  // switched off
      {0x0607, 6, 7, true},
      {0x0000, 0, 0, false},  // scan line 0 alone reads as hidden and is hidden on set back
      {0x2607, 6, 7, true},   // cursor-off bit with other bits: read without bit 5
      {0x0C0D, 12, 13, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    RawShape(c.raw);
    uint8_t column = 0, row = 0, start = 99, end = 99;
    GetCursor(column, row, start, end);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    ShowCursor();
    SetCursorShape(start, end);
    const pc::ScreenView view = pc::ViewScreen();
    EXPECT_EQ(view.cursorVisible, c.visibleAfterSetBack);
    if (c.visibleAfterSetBack) {
      EXPECT_EQ(view.cursorStart, c.start);
      EXPECT_EQ(view.cursorEnd, c.end);
    }
  }
}

TEST_F(CursorControlTest, HiddenCursorStaysHiddenThroughSaveAndRestore) {
  HideCursor();
  uint8_t column, row, start, end;
  GetCursor(column, row, start, end);
  ShowCursor();
  ASSERT_TRUE(pc::ViewScreen().cursorVisible);
  SetCursorShape(start, end);
  EXPECT_FALSE(pc::ViewScreen().cursorVisible);
}

TEST_F(CursorControlTest, ShowCursorShapePerDisplay) {
  struct Case {
    pc::Adapter adapter;
    int rows;
    uint8_t start, end;
  };
  const Case cases[] = {
      {pc::Adapter::kVgaColour, 25, 6, 7}, {pc::Adapter::kVgaColour, 43, 6, 7},
      {pc::Adapter::kVgaColour, 50, 6, 7}, {pc::Adapter::kEgaColour, 43, 6, 7},
      {pc::Adapter::kCga, 25, 6, 7},       {pc::Adapter::kMda, 25, 12, 13},
      {pc::Adapter::kVgaMono, 25, 12, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adapter) * 100 + c.rows);
    Boot(c.adapter, c.rows);
    EXPECT_EQ(cursorControl.cursorStartLine, c.start);
    HideCursor();
    EXPECT_FALSE(pc::ViewScreen().cursorVisible);
    ShowCursor();
    const pc::ScreenView view = pc::ViewScreen();
    EXPECT_TRUE(view.cursorVisible);
    EXPECT_EQ(view.cursorStart, c.start);
    EXPECT_EQ(view.cursorEnd, c.end);
  }
}

TEST_F(CursorControlTest, ConsoleAndBiosSeeOnePosition) {
  MoveCursor(17, 9);
  uint8_t column, row, start, end;
  GetCursor(column, row, start, end);
  EXPECT_EQ(column, 17);
  EXPECT_EQ(row, 9);
  SetCursorPos(80, 25);
  EXPECT_EQ(CursorColumn(), 80);
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(pc::ViewScreen().cursorColumn, 80);
  EXPECT_EQ(pc::ViewScreen().cursorRow, 25);
}

TEST_F(CursorControlTest, ConsolePositionsCountFromItsWindow) {
  pc::console::SetWindow(11, 5, 40, 10);
  MoveCursor(2, 3);
  EXPECT_EQ(CursorColumn(), 2);
  EXPECT_EQ(CursorRow(), 3);
  uint8_t column, row, start, end;
  GetCursor(column, row, start, end);
  EXPECT_EQ(column, 12);
  EXPECT_EQ(row, 7);
  // Outside the window: no move.
  for (auto [x, y] : {std::pair{31, 1}, std::pair{1, 7}, std::pair{0, 1}, std::pair{1, 0}}) {
    MoveCursor(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
    EXPECT_EQ(CursorColumn(), 2);
    EXPECT_EQ(CursorRow(), 3);
  }
}

}  // namespace
}  // namespace screen
