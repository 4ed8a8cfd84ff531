// The key loop's single-line scrolls through the console's line insert and
// delete, the sideways moves, and the end of the loop.
#include "viewer/main_loop.h"

#include "viewer/startup_fixture_test_support.h"

namespace viewer::testing {
namespace {

class MainLoopTest : public ViewerTest {
 protected:
  void Start(int lines, int rows = 25) {
    TestBook book;
    book.Title("Loop").Lines(lines);
    book.D().colourSchemeNumber = 10;  // normalAttr 1Fh, unlike the console's start attribute
    Boot(book, pc::Adapter::kVgaColour, rows);
    StartAndType({});
  }
};

TEST_F(MainLoopTest, ScrollTextAreaMovesOnlyTheTextRows) {
  Start(100);
  const std::string top = Row(1), bottom = Row(25);
  ScrollTextArea(false);
  EXPECT_EQ(Row(1), top);
  EXPECT_EQ(Row(25), bottom);
  EXPECT_EQ(TopText(), "Line 2      ");
  EXPECT_EQ(Text(1, 7, 23), "Line 23");
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_TRUE(AttrRun(1, 80, 24, 0x1F));
  ScrollTextArea(true);
  ScrollTextArea(true);
  EXPECT_EQ(Row(2), std::string(80, ' '));
  EXPECT_TRUE(AttrRun(1, 80, 2, 0x1F));
  EXPECT_EQ(Text(1, 7, 4), "Line 2 ");
  EXPECT_EQ(Row(3), std::string(80, ' '));
  EXPECT_EQ(Row(25), bottom);
  // The console's window is the whole screen again.
  pc::console::SetCursor(1, 25);
  EXPECT_EQ(pc::console::CursorRow(), 25);
  pc::console::SetCursor(1, 1);
  EXPECT_EQ(pc::console::CursorRow(), 1);
}

TEST_F(MainLoopTest, DownAndUpDrawOnlyTheLineThatComesIntoView) {
  Start(100);
  // A mark on a text row: a repaint of the page would wipe it.
  screen::WriteStrAttr(70, 10, 0x4E, L("MARK"));
  RunWithKeys({keys::kDown, keys::kDown}, [] { MainLoop(); });
  EXPECT_EQ(view.curLine, 3);
  EXPECT_EQ(Text(70, 73, 8), "MARK");
  EXPECT_EQ(Text(1, 7, 24), "Line 25");
  RunWithKeys({keys::kUp}, [] { MainLoop(); });
  EXPECT_EQ(view.curLine, 2);
  EXPECT_EQ(view.topLine, 1);
  EXPECT_EQ(Text(70, 73, 9), "MARK");
  EXPECT_EQ(TopText(), "Line 2      ");
}

TEST_F(MainLoopTest, SidewaysLimits) {
  Start(30);
  struct Case {
    uint8_t from;
    void (*move)();
    uint8_t to;
  };
  for (const Case c :
       {Case{185, ScrollRightBy8, 193}, Case{186, ScrollRightBy8, 186},
        Case{193, ScrollRightBy8, 193}, Case{0, ScrollRightBy8, 8}, Case{5, ScrollLeftBy8, 0},
        Case{8, ScrollLeftBy8, 0}, Case{20, ScrollLeftBy8, 12}, Case{0, ScrollLeftBy8, 0}}) {
    view.hOffset = c.from;
    c.move();
    EXPECT_EQ(view.hOffset, c.to) << int{c.from};
  }
}

TEST_F(MainLoopTest, OnlyAPlainQEndsTheLoop) {
  Start(30);
  bool returned = false;
  RunWithKeys({keys::AltFunctionKey(10)}, [&] {
    MainLoop();
    returned = true;
  });
  EXPECT_FALSE(returned);  // Alt-F10 upper-cases to the code of Q but is extended
  RunWithKeys({keys::KeyWordOf('q')}, [&] {
    MainLoop();
    returned = true;
  });
  EXPECT_TRUE(returned);
  EXPECT_EQ(mainLoop.lastKey, 'Q');
}

TEST_F(MainLoopTest, MainLoopInitClearsTheLastKey) {
  Start(30);
  mainLoop.lastKey = 'X';
  MainLoopInit();
  EXPECT_EQ(mainLoop.lastKey, 0);
}

}  // namespace
}  // namespace viewer::testing
