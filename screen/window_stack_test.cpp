// Tests of the window stack: windows opened and closed over each other give
// back every cell and the cursor, shadows, the refused eleventh window and
// the exhausted heap, the fills and cell reads, and the retrace path.
#include "screen/window_stack.h"

#include "pc/machine/hooks_test_support.h"
#include "screen/screen_test_support.h"

namespace screen {
namespace {

using testing::Cell;
using testing::L;

// Everything a window must give back: the cells and the cursor.
struct Snapshot {
  // Two bytes a cell, character then attribute: the cell at column x, row y starts at (y - 1) x
  // 160 + (x - 1) x 2.
  std::vector<uint8_t> segment;
  int column, row;
  bool visible;
  uint8_t start, end;
  // Member by member, so a field added here joins each before-and-after comparison below without
  // further change.
  bool operator==(const Snapshot&) const = default;
};

class WindowStackTest : public testing::ScreenTest {
 protected:
  void SetUp() override { Start(pc::Adapter::kVgaColour); }

  // Called again by tests that need another adapter. The position and shape set here are the
  // numbers that the record test expects back: 33, 17, 6, 7.
  void Start(pc::Adapter adapter) {
    Boot(adapter, 25, true);
    FillPattern();
    SetCursorPos(33, 17);
    SetCursorShape(6, 7);
  }

  static Snapshot Take() {
    const pc::ScreenView v = pc::ViewScreen();
    return {Segment(), v.cursorColumn, v.cursorRow, v.cursorVisible, v.cursorStart, v.cursorEnd};
  }

  // Reads the top record byte by byte from program memory rather than through the stack's own
  // loader, so it also pins the layout. At least one window must be open: with windowCount 0 the
  // index would be -1.
  static WindowRecord Top() {
    const pc::FarPtr at = windows.windowStack[windows.windowCount - 1];
    WindowRecord r{};
    // The record stores the offset word first and the segment word second, while FarPtr takes the
    // segment first; hence the read at + 2 comes before the read at + 0.
    r.savedCells = {pc::ReadWord({at.segment, static_cast<uint16_t>(at.offset + 2)}),
                    pc::ReadWord(at)};
    r.x1 = pc::ReadByte({at.segment, static_cast<uint16_t>(at.offset + 4)});
    r.y1 = pc::ReadByte({at.segment, static_cast<uint16_t>(at.offset + 5)});
    r.x2 = pc::ReadByte({at.segment, static_cast<uint16_t>(at.offset + 6)});
    r.y2 = pc::ReadByte({at.segment, static_cast<uint16_t>(at.offset + 7)});
    r.cursorColumn = pc::ReadByte({at.segment, static_cast<uint16_t>(at.offset + 8)});
    r.cursorRow = pc::ReadByte({at.segment, static_cast<uint16_t>(at.offset + 9)});
    r.cursorStart = pc::ReadByte({at.segment, static_cast<uint16_t>(at.offset + 10)});
    r.cursorEnd = pc::ReadByte({at.segment, static_cast<uint16_t>(at.offset + 11)});
    return r;
  }
};

TEST_F(WindowStackTest, InitialisationSetsShadowColoursAndTheCursorLine) {
  EXPECT_EQ(windows.windowCount, 0);
  EXPECT_EQ(windows.shadowFg, 3);
  EXPECT_EQ(windows.shadowBg, 0);
  EXPECT_EQ(cursorControl.cursorStartLine, 6);
  Boot(pc::Adapter::kMda, 25, true);
  // No call stands between Boot and this check, so booting another adapter has to set the start
  // line anew.
  EXPECT_EQ(cursorControl.cursorStartLine, 12);
}

TEST_F(WindowStackTest, OpenThenCloseGivesBackEveryCellAndTheCursor) {
  struct Case {
    bool hidden;
    int16_t style;
  };
  // Style 1 saves just the window; 6 and 9 are shadow styles and save columns 7 to 72, rows 6 to
  // 21.
  for (const Case& c : {Case{false, 1}, Case{true, 1}, Case{false, 6}, Case{true, 9}}) {
    // The trace packs both fields into one number: 91 is style 9 with the cursor hidden.
    SCOPED_TRACE(c.style * 10 + c.hidden);
    FillPattern();
    if (c.hidden) {
      HideCursor();
    } else {
      // Needed in the third round: the second one ends with the cursor hidden again, because
      // closing restores what it found.
      SetCursorShape(6, 7);
    }
    const Snapshot before = Take();
    ASSERT_TRUE(OpenWindow(8, 6, 72, 20, 15, 1, c.style));
    EXPECT_EQ(windows.windowCount, 1);
    // The caller moves and shows the cursor and writes into the window.
    SetCursorPos(10, 10);
    // In the hidden cases this makes the close do real work: the record holds shape (0, 0), and
    // restoring it must hide the cursor again.
    ShowCursor();
    WriteStrAttr(10, 10, 0x4E, L("inside"));
    // Without a visible difference here, the equality after the close would prove nothing.
    EXPECT_NE(Take(), before);
    CloseWindow();
    EXPECT_EQ(windows.windowCount, 0);
    EXPECT_EQ(Take(), before);
  }
}

TEST_F(WindowStackTest, OverlappingWindowsCloseInReverseOrder) {
  const Snapshot s0 = Take();
  ASSERT_TRUE(OpenWindow(5, 3, 40, 15, 15, 1, 1));
  HideCursor();
  SetCursorPos(1, 1);
  const Snapshot s1 = Take();  // the first window, the cursor hidden in its corner
  // Style 7 saves columns 29 to 75, rows 10 to 23. Columns 29 to 40 of rows 10 to 15 belong to the
  // first window, so this block holds cells the first window drew and has to go back before the
  // first block does.
  ASSERT_TRUE(OpenWindow(30, 10, 75, 22, 14, 4, 7));
  ShowCursor();
  SetCursorPos(50, 20);
  const Snapshot s2 = Take();
  // Covers rows 3 to 5 of the first window, so the top block again holds cells of a window beneath
  // it.
  ASSERT_TRUE(OpenWindow(1, 1, 80, 5, 0, 7, 2));
  WriteStrAttr(1, 3, 0x70, L("third"));
  EXPECT_EQ(windows.windowCount, 3);
  CloseWindow();
  EXPECT_EQ(Take(), s2);
  CloseWindow();
  EXPECT_EQ(Take(), s1);
  CloseWindow();
  EXPECT_EQ(Take(), s0);
  EXPECT_EQ(windows.windowCount, 0);
}

TEST_F(WindowStackTest, InfoWindowSavesItsRectangleAndDrawsTheBox) {
  const Snapshot before = Take();
  ASSERT_TRUE(OpenWindow(8, 6, 72, 20, 15, 1, 1));
  const WindowRecord r = Top();
  EXPECT_EQ((std::array{r.x1, r.y1, r.x2, r.y2}), (std::array<uint8_t, 4>{8, 6, 72, 20}));
  EXPECT_EQ((std::array{r.cursorColumn, r.cursorRow, r.cursorStart, r.cursorEnd}),
            (std::array<uint8_t, 4>{33, 17, 6, 7}));
  // The saved block holds the cells as video memory held them, row after row.
  for (int y = 6; y <= 20; ++y) {
    for (int x = 8; x <= 72; ++x) {
      // The window is 72 - 8 + 1 = 65 cells wide. Cell (9, 7) is one row and one column in: (1 x
      // 65 + 1) x 2 = byte 132 of the block.
      const uint32_t i = ((y - 6) * 65 + (x - 8)) * 2;
      // Whole 16-byte paragraphs go into the segment, which leaves an offset of 0 to 15. With a
      // block at offset 8, byte 132 gives 140: segment + 8, offset 12. The + 1 for the attribute
      // below therefore cannot wrap.
      const pc::FarPtr cell{
          static_cast<uint16_t>(r.savedCells.segment + (r.savedCells.offset + i) / 16),
          static_cast<uint16_t>((r.savedCells.offset + i) % 16)};
      const int offset = (y - 1) * 160 + (x - 1) * 2;
      ASSERT_EQ(pc::ReadByte(cell), before.segment[offset]) << x << "," << y;
      ASSERT_EQ(pc::ReadByte({cell.segment, static_cast<uint16_t>(cell.offset + 1)}),
                before.segment[offset + 1]);
    }
  }
  for (int y = 6; y <= 20; ++y) {
    // The box leaves its outermost columns blank; the frame runs from column 9 to column 71. The
    // attribute is background 1 x 16 + foreground 15 = 0x1F.
    EXPECT_EQ(At(8, y), (Cell{' ', 0x1F}));
    EXPECT_EQ(At(72, y), (Cell{' ', 0x1F}));
  }
  EXPECT_EQ(At(9, 6), (Cell{0xDA, 0x1F}));
  EXPECT_EQ(At(71, 20), (Cell{0xD9, 0x1F}));
  EXPECT_EQ(At(40, 6), (Cell{0xC4, 0x1F}));
  EXPECT_EQ(At(9, 12), (Cell{0xB3, 0x1F}));
  EXPECT_EQ(At(40, 12), (Cell{' ', 0x1F}));
  // Nothing outside the window, and the cursor neither moved nor changed.
  const Snapshot after = Take();
  EXPECT_EQ(after.column, 33);
  EXPECT_EQ(after.row, 17);
  EXPECT_TRUE(after.visible);
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      if (x >= 8 && x <= 72 && y >= 6 && y <= 20) continue;
      const int offset = (y - 1) * 160 + (x - 1) * 2;
      ASSERT_EQ(after.segment[offset + 1], before.segment[offset + 1]) << x << "," << y;
    }
  }
  CloseWindow();
}

TEST_F(WindowStackTest, ShadowRecoloursTheCellsLeftAndBelow) {
  const Snapshot before = Take();
  ASSERT_TRUE(OpenWindow(10, 5, 30, 12, 15, 1, 6));
  const WindowRecord r = Top();
  // One column more on the left and one row more at the bottom than the window itself, so that
  // closing also takes the shadow away.
  EXPECT_EQ((std::array{r.x1, r.y1, r.x2, r.y2}), (std::array<uint8_t, 4>{9, 5, 30, 13}));
  EXPECT_EQ(At(11, 5), (Cell{0xDA, 0x1F}));  // style 6 draws style 1
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const int offset = (y - 1) * 160 + (x - 1) * 2;
      const Cell was{before.segment[offset], before.segment[offset + 1]};
      const bool window = x >= 10 && x <= 30 && y >= 5 && y <= 12;
      // The shadow's column starts one row below the window's top and includes the corner (9, 13);
      // its row stops one column short of the window's right edge. That makes 8 + 20 = 28 cells.
      const bool shadow = (x == 9 && y >= 6 && y <= 13) || (y == 13 && x >= 10 && x <= 29);
      if (window) {
        ASSERT_EQ(At(x, y).attr, 0x1F);
      } else if (shadow) {
        // Foreground 3 on background 0 gives 0x03; the character beneath stays.
        ASSERT_EQ(At(x, y), (Cell{was.ch, 0x03}));
      } else {
        ASSERT_EQ(At(x, y), was);  // (9, 5) and (30, 13) among them
      }
    }
  }
  CloseWindow();
  EXPECT_EQ(Take(), before);
}

TEST_F(WindowStackTest, ShadowStyleInColumnOneDrawsThatCharacterWithoutShadow) {
  const Snapshot before = Take();
  ASSERT_TRUE(OpenWindow(1, 5, 20, 10, 15, 1, 6));
  const WindowRecord r = Top();
  EXPECT_EQ((std::array{r.x1, r.y1, r.x2, r.y2}), (std::array<uint8_t, 4>{1, 5, 20, 10}));
  // A shadow needs x1 > 1, so style 6 reaches DrawBox without 5 taken off, and the frame is made
  // of character 6. It spans columns 2 to 19, which is 18 cells.
  EXPECT_EQ(Text(2, 19, 5), std::string(18, '\x06'));
  EXPECT_EQ(Text(2, 19, 10), std::string(18, '\x06'));
  EXPECT_EQ(At(2, 7).ch, 6);
  EXPECT_EQ(At(19, 7).ch, 6);
  for (int x = 1; x <= 80; ++x) {
    const int offset = 10 * 160 + (x - 1) * 2;
    ASSERT_EQ(At(x, 11).attr, before.segment[offset + 1]);  // no shadow row
  }
  CloseWindow();
  EXPECT_EQ(Take(), before);
}

TEST_F(WindowStackTest, CloseWithNoWindowOpenChangesNothing) {
  const Snapshot before = Take();
  // The early return matters: windowCount is an unsigned byte, and taking one from 0 would leave
  // 255.
  CloseWindow();
  EXPECT_EQ(Take(), before);
  EXPECT_EQ(windows.windowCount, 0);
}

TEST_F(WindowStackTest, TheEleventhWindowIsRefused) {
  std::vector<Snapshot> states;
  for (int i = 0; i < kMaxWindows; ++i) {
    states.push_back(Take());
    // Window i saves columns 1 + 7i to 10 + 7i, rows 2 to 7, so neighbours share three columns and
    // the closing order shows. Each block is 10 x 6 x 2 = 120 bytes; ten of them with their
    // records stay far below the heap's size, so it is the count that refuses the next window.
    ASSERT_TRUE(OpenWindow(static_cast<int16_t>(2 + i * 7), 2, static_cast<int16_t>(10 + i * 7), 6,
                           15, static_cast<int16_t>(i % 8), 6));
  }
  const Snapshot full = Take();
  EXPECT_FALSE(OpenWindow(20, 10, 40, 15, 15, 1, 1));
  EXPECT_EQ(windows.windowCount, kMaxWindows);
  EXPECT_EQ(Take(), full);
  for (int i = kMaxWindows - 1; i >= 0; --i) {
    CloseWindow();
    ASSERT_EQ(Take(), states[i]) << i;
  }
}

TEST_F(WindowStackTest, AWindowTheHeapCannotHoldIsNotOpened) {
  const Snapshot before = Take();
  // 80 x 25 cells take all 4,000 bytes of the heap, with no room for the record.
  EXPECT_FALSE(OpenWindow(1, 1, 80, 25, 15, 1, 1));
  // PushWindow allocates the record before the cells. When the cells do not fit it must free the
  // record again, or the failed call would leave 12 bytes taken.
  EXPECT_EQ(windows.windowCount, 0);
  EXPECT_EQ(Take(), before);
  // Windows that fit side by side until the heap runs out.
  ASSERT_TRUE(OpenWindow(8, 6, 72, 20, 15, 1, 1));  // 1,950 bytes
  ASSERT_TRUE(OpenWindow(8, 6, 72, 20, 14, 4, 2));  // 1,950 bytes
  const Snapshot two = Take();
  // Two blocks and two records take at least 2 x 1,950 + 2 x 12 = 3,924 bytes, which leaves too
  // little for a third block.
  EXPECT_FALSE(OpenWindow(8, 6, 72, 20, 15, 1, 1));
  EXPECT_EQ(windows.windowCount, 2);
  EXPECT_EQ(Take(), two);
  CloseWindow();
  CloseWindow();
  EXPECT_EQ(Take(), before);
}

TEST_F(WindowStackTest, ClosedWindowsGiveTheirMemoryBack) {
  const Snapshot before = Take();
  // One round needs 1,950 + 396 bytes for cells. If the blocks were not freed, the second round
  // would already fail to open.
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(OpenWindow(8, 6, 72, 20, 15, 1, 1)) << i;
    ASSERT_TRUE(OpenWindow(10, 5, 30, 12, 15, 1, 6)) << i;
    CloseWindow();
    CloseWindow();
  }
  // Catches what the loop cannot: losing just the records costs about 24 bytes a round, 1,200 in
  // all, and the windows would still open.
  EXPECT_EQ(pc::HeapTop(), pc::Layout().heapStart);
  EXPECT_EQ(Take(), before);
}

TEST_F(WindowStackTest, FillAreaAndCellReads) {
  FillArea(1, 1, 80, 25, 7, 0, ' ');
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(At(x, y), (Cell{' ', 0x07}));
  }
  FillArea(5, 3, 7, 4, 14, 1, 0xB1);
  EXPECT_EQ(At(5, 3), (Cell{0xB1, 0x1E}));
  EXPECT_EQ(At(7, 4), (Cell{0xB1, 0x1E}));
  EXPECT_EQ(At(8, 4), (Cell{' ', 0x07}));
  EXPECT_EQ(At(5, 5), (Cell{' ', 0x07}));
  Put(40, 12, Cell{'Q', 0xCE});
  EXPECT_EQ(GetCharAt(40, 12), 'Q');
  uint8_t attr = 0, ch = 0;
  ReadCell(40, 12, attr, ch);
  EXPECT_EQ(ch, 'Q');
  EXPECT_EQ(attr, 0xCE);
  // The last cell of the screen, at offset 24 x 160 + 79 x 2 = 3998: exactly one cell is left
  // before the limit, and it must still be read.
  Put(80, 25, Cell{'z', 0x00});
  EXPECT_EQ(GetCharAt(80, 25), 'z');
}

TEST_F(WindowStackTest, RectangleCopiesStayOnTheScreen) {
  // Rows below the screen read as empty cells and are never written.
  FillSegment(0xEE);
  const pc::FarPtr block = pc::HeapAlloc(2 * 3 * 2);
  ASSERT_FALSE(block.segment == 0 && block.offset == 0);
  // Two columns by three rows, of which just row 25 is on the screen. Its cells lie at offsets
  // 3996 to 3999; row 26 would start at 4156, past the 4,000 bytes of the screen.
  SaveRect(79, 25, 80, 27, block);
  EXPECT_EQ(pc::ReadByte(block), 0xEE);
  // Byte 4 begins the second row of the block, two cells of two bytes in. Zero here shows that the
  // copy cleared it rather than reading the 0xEE beyond the screen.
  EXPECT_EQ(pc::ReadByte({block.segment, static_cast<uint16_t>(block.offset + 4)}), 0);
  for (int i = 0; i < 12; ++i)
    pc::WriteByte({block.segment, static_cast<uint16_t>(block.offset + i)}, 0x55);
  RestoreRect(79, 25, 80, 27, block);
  const std::vector<uint8_t> seg = Segment();
  EXPECT_EQ(seg[3996], 0x55);
  EXPECT_EQ(seg[3999], 0x55);
  for (std::size_t i = 4000; i < seg.size(); ++i) ASSERT_EQ(seg[i], 0xEE) << i;
  pc::HeapFree(block, 12);
}

TEST_F(WindowStackTest, RetracePathOnCgaOnly) {
  for (pc::Adapter adapter : {pc::Adapter::kCga, pc::Adapter::kVgaColour}) {
    SCOPED_TRACE(static_cast<int>(adapter));
    Start(adapter);
    const bool cga = adapter == pc::Adapter::kCga;
    const Snapshot before = Take();
    // Runs the action and tells whether the status port was read meanwhile. The interrupt check
    // covers both paths: the waiting copy disables interrupts around each cell and has to leave
    // them enabled.
    const auto readsPort = [](auto action) {
      const uint8_t reads = pc::hooks::StatusPortReads();
      action();
      EXPECT_TRUE(pc::InterruptsEnabled());
      return pc::hooks::StatusPortReads() != reads;
    };
    EXPECT_EQ(readsPort([] { EXPECT_TRUE(PushWindow(20, 10, 22, 11, 15, 1, 1)); }), cga);
    EXPECT_EQ(readsPort([] { CloseWindow(); }), cga);
    EXPECT_EQ(readsPort([] { (void)GetCharAt(5, 5); }), cga);
    ASSERT_TRUE(OpenWindow(10, 5, 30, 12, 15, 1, 6));
    CloseWindow();
    EXPECT_EQ(Take(), before);
  }
}

// On the CGA each cell moved waits for its own retrace; elsewhere the copies
// are plain block moves that read no port and leave the interrupt flag alone.
TEST_F(WindowStackTest, OneRetraceWaitPerCellMovedOnlyOnCga) {
  struct Action {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*run)();
    int cells;  // cells of video memory read or written
  };
  // The order counts: each CloseWindow pops the window that an earlier entry pushed, so the stack
  // is empty again at the end of the table. FillArea counts its 3 x 2 cells twice, once for the
  // attributes and once for the characters.
  const Action actions[] = {
      {"PushWindow", [] { EXPECT_TRUE(PushWindow(20, 10, 22, 11, 15, 1, 1)); }, 6},
      {"CloseWindow", [] { CloseWindow(); }, 6},
      {"GetCharAt", [] { (void)GetCharAt(5, 5); }, 1},
      {"ReadCell",
       [] {
         uint8_t a, c;
         ReadCell(6, 5, a, c);
       },
       1},
      {"FillArea", [] { FillArea(1, 1, 3, 2, 7, 0, ' '); }, 12},
      // 20 cells saved, 12 cleared, 6 framed, 6 shadow cells read and written.
      {"OpenWindow", [] { EXPECT_TRUE(OpenWindow(10, 5, 13, 7, 15, 1, 6)); }, 50},
      {"CloseWindow", [] { CloseWindow(); }, 5 * 4},
  };
  for (pc::Adapter adapter : {pc::Adapter::kCga, pc::Adapter::kVgaColour, pc::Adapter::kMda}) {
    Start(adapter);
    const bool cga = adapter == pc::Adapter::kCga;
    for (const Action& a : actions) {
      SCOPED_TRACE(std::string(a.name) + " on adapter " +
                   std::to_string(static_cast<int>(adapter)));
      ASSERT_EQ(screenWriter.retraceWait, cga);
      testing::ExpectRetraceWaits(a.run, a.cells);
    }
  }
}

TEST_F(WindowStackTest, PushWindowSavesWithoutDrawing) {
  const Snapshot before = Take();
  ASSERT_TRUE(PushWindow(10, 5, 30, 12, 15, 1, 6));
  // The saved rectangle allows for the shadow although nothing has been drawn yet; OpenWindow does
  // the drawing afterwards.
  EXPECT_EQ(Take(), before);
  const WindowRecord r = Top();
  EXPECT_EQ((std::array{r.x1, r.y1, r.x2, r.y2}), (std::array<uint8_t, 4>{9, 5, 30, 13}));
  // Style taken as its low 8 bits: 261 is a shadow style too, 4 is not.
  ASSERT_TRUE(PushWindow(10, 5, 30, 12, 15, 1, 261));
  // 261 is 256 + 5, so its low byte is 5, the lowest shadow style.
  EXPECT_EQ(Top().x1, 9);
  ASSERT_TRUE(PushWindow(10, 5, 30, 12, 15, 1, 4));
  EXPECT_EQ(Top().x1, 10);
  EXPECT_EQ(Top().y2, 12);
  CloseWindow();
  CloseWindow();
  CloseWindow();
  EXPECT_EQ(Take(), before);
}

}  // namespace
}  // namespace screen
