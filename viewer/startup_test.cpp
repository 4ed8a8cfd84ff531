// The viewer's start-up: the command-line number, the text screen's row
// count and display kind, the colour choice and the first screen.
#include "viewer/startup.h"

#include "launcher/program_launcher.h"
#include "launcher/swap_core.h"
#include "pc/bios/data_area.h"
#include "screen/cursor_control.h"
#include "viewer/line_decoder.h"
#include "viewer/output_range.h"
#include "viewer/printing.h"
#include "viewer/program_entries.h"
#include "viewer/search.h"
#include "viewer/section_menu.h"
#include "viewer/send_to_file.h"
#include "viewer/startup_fixture_test_support.h"
#include "viewer/status_prompts.h"
#include "viewer/text_file.h"

namespace viewer::testing {
namespace {

class StartupTest : public ViewerTest {
 protected:
  // Writes to the machine now bound, so it must follow Boot, which binds a fresh one.
  static void SetBiosRowsByte(uint8_t v) { pc::bda::SetByte(pc::bda::kRowsMinusOne, v); }
};

TEST_F(StartupTest, RowCountFromTheBiosByte) {
  TestBook book;
  book.Lines(5);
  Boot(book);
  struct Case {
    uint8_t biosByte, rows;
  };
  // 24, 42 and 49 are the rows minus one of the three text screens; other
  // values are used as read, except those that leave no room for the bars
  // and text, which stand for a BIOS that keeps no count (25 rows).
  for (const Case c : {Case{24, 25}, Case{42, 43}, Case{49, 50}, Case{27, 27}, Case{4, 4},
                       Case{25, 25}, Case{0, 25}, Case{1, 25}, Case{3, 25}}) {
    // The byte must be set before InitTextScreen, which reads it anew on every call; one machine
    // therefore serves all the cases.
    SetBiosRowsByte(c.biosByte);
    InitTextScreen();
    EXPECT_EQ(view.screenRows, c.rows) << int{c.biosByte};
  }
}

TEST_F(StartupTest, InitTextScreenHidesTheCursorAndTurnsBlinkingOff) {
  TestBook book;
  book.Lines(5);
  Boot(book, pc::Adapter::kVgaColour, 50);
  InitTextScreen();
  EXPECT_EQ(view.screenRows, 50);
  EXPECT_EQ(view.DisplayKind, screen::DisplayKind::kEgaOrVga);
  const pc::ScreenView screenView = pc::ViewScreen();
  EXPECT_FALSE(screenView.blinkEnabled);
  EXPECT_FALSE(screenView.cursorVisible);
}

TEST_F(StartupTest, DisplayKindByAdapter) {
  struct Case {
    pc::Adapter adapter;
    screen::DisplayKind kind;
  };
  using enum screen::DisplayKind;
  for (const Case c :
       {Case{pc::Adapter::kMda, kNoColour}, Case{pc::Adapter::kCga, kColourWithoutEgaVga},
        Case{pc::Adapter::kEgaColour, kEgaOrVga}, Case{pc::Adapter::kEgaMono, kNoColour},
        Case{pc::Adapter::kVgaColour, kEgaOrVga}, Case{pc::Adapter::kVgaMono, kNoColour}}) {
    TestBook book;
    book.Lines(2);
    Boot(book, c.adapter);
    DetectDisplayKind();
    EXPECT_EQ(view.DisplayKind, c.kind) << static_cast<int>(c.adapter);
    EXPECT_EQ(view.DisplayKind == kNoColour, !screen::IsColourDisplay());
  }
}

TEST_F(StartupTest, AModeAbove7IsSwitchedToMode3) {
  TestBook book;
  book.Lines(2);
  Boot(book);
  // The virtual display has text modes only: a graphics mode left by some
  // other program is seen through the BIOS's mode byte.
  pc::bda::SetByte(pc::bda::kVideoMode, 0x12);
  // Makes sure the byte written above is what GetVideoMode reports; without this the final check
  // could pass with no switch made.
  ASSERT_EQ(screen::GetVideoMode(), 0x12);
  InitTextScreen();
  EXPECT_EQ(screen::GetVideoMode(), 3);
}

TEST_F(StartupTest, AModeUpTo7IsLeftAlone) {
  TestBook book;
  book.Lines(2);
  Boot(book);
  pc::Registers r;
  r.ax = 0x0002;  // set video mode 2 (80 columns, grey)
  pc::Interrupt(0x10, r);
  // Confirms that the BIOS call took effect, so that the 2 found after InitTextScreen is a mode
  // left alone.
  ASSERT_EQ(screen::GetVideoMode(), 2);
  InitTextScreen();
  EXPECT_EQ(screen::GetVideoMode(), 2);
}

TEST_F(StartupTest, LeftMarginIsCutTo80Blanks) {
  for (int margin : {0, 5, 80, 100, 255}) {
    TestBook book;
    book.Lines(2);
    // The margin has to be in the descriptor before Boot loads the blocks into the machine.
    book.D().leftMargin = static_cast<uint8_t>(margin);
    Boot(book);
    // With no keys the script ends at the first wait for one. The exception leaves the routine
    // before RestoreScreen, so what ViewerSetup stored can still be examined.
    StartAndType({});
    EXPECT_EQ(view.marginString, LenString(Repeat(' ', margin > 80 ? 80 : margin))) << margin;
  }
}

TEST_F(StartupTest, SetupFillsTheStateAndShowsThePage) {
  TestBook book;
  book.Title("A Book").Lines(30);
  book.D().colourSchemeNumber = 12;
  Boot(book);
  pc::console::SetAttribute(0x1E);
  StartAndType({});
  EXPECT_EQ(view.savedAttr, 0x1E);
  EXPECT_EQ(view.totalLines, 30);
  EXPECT_EQ(view.curLine, 1);
  EXPECT_EQ(view.topLine, 0);
  EXPECT_EQ(view.normalAttr, 0x1F);
  EXPECT_EQ(view.barAttr, 0x30);
  EXPECT_EQ(view.matchAttr, 0x30);
  EXPECT_EQ(view.promptAttr, 0x1F);
  EXPECT_EQ(pc::console::Attribute(), 0x1F);  // normalAttr for the console
  EXPECT_EQ(Text(1, 6, 1), "A Book");
  EXPECT_EQ(TopText(), "Line 1      ");
  EXPECT_EQ(Text(1, 7, 24), "Line 23");
}

// The book asks for scheme 12, but ApplyStartupColours takes the book's number on a colour display
// only and passes 0 here.
TEST_F(StartupTest, MonochromeSetupUsesSchemeZeroAndFixedPromptColours) {
  TestBook book;
  book.Lines(30);
  book.D().colourSchemeNumber = 12;
  Boot(book, pc::Adapter::kMda);
  StartAndType({});
  EXPECT_EQ(view.normalAttr, 0x07);
  EXPECT_EQ(view.boldAttr, 0x0E);
  EXPECT_EQ(view.italicAttr, 0x0E);
  EXPECT_EQ(view.underlineAttr, 0x0E);
  // The monochrome branch of ViewerSetup composes both values itself: (0, 7) gives 0x70 for a
  // match and (15, 0) gives 0x0F for the prompt.
  EXPECT_EQ(view.matchAttr, 0x70);
  EXPECT_EQ(view.promptAttr, 0x0F);
}

TEST_F(StartupTest, TwoMenuEntriesStartInTheMenu) {
  for (int entries : {0, 1, 2}) {
    TestBook book;
    // Each Section call raises menuEntryCount by one, the count that ViewerSetup compares with 2.
    for (int i = 1; i <= entries; ++i) book.Section("Part " + std::to_string(i)).Lines(5);
    book.Lines(5);
    Boot(book);
    StartAndType({});
    const bool menuShown = Row(25).find("Select with arrow keys") != std::string::npos;
    EXPECT_EQ(menuShown, entries >= 2) << entries;
  }
}

TEST_F(StartupTest, RestoreScreenGivesTheConsoleBack) {
  TestBook book;
  book.Lines(30);
  Boot(book);
  pc::console::SetAttribute(0x1E);
  StartAndType(Typed("q"));
  EXPECT_FALSE(ended_);  // MainLoop returned; the entry routine would end the process
  const pc::ScreenView screenView = pc::ViewScreen();
  EXPECT_TRUE(screenView.blinkEnabled);
  EXPECT_TRUE(screenView.cursorVisible);
  EXPECT_EQ(pc::console::Attribute(), 0x1E);
  EXPECT_EQ(At(40, 12), (Cell{' ', 0x1E}));
  EXPECT_EQ(pc::console::CursorColumn(), 1);
  EXPECT_EQ(pc::console::CursorRow(), 1);
}

TEST_F(StartupTest, ProgramMainEndsWithExitCodeZero) {
  TestBook book;
  book.Lines(30);
  Boot(book);
  RunProgram(Typed("Q"));
  // The end of the process reaches the fixture as an exception that sets ended_ and exitCode_. The
  // latter starts at -1, so the 0 must come from the program.
  EXPECT_TRUE(ended_);
  EXPECT_EQ(exitCode_, 0);
}

// The swap core's exit handler is the last installed, so it runs first; the
// launcher's hooks lead to the swap core.
TEST_F(StartupTest, ProgramMainBindsTheSwapCore) {
  TestBook book;
  book.Lines(30);
  Boot(book);
  // Set to false after Boot so that the true checked at the end can only come from ProgramMain's
  // run.
  launcher::swapCore.useEms = false;
  RunProgram({});  // the script ends while the viewer waits for a key
  EXPECT_FALSE(ended_);
  EXPECT_EQ(pc::GetExitHandler(), &launcher::SwapExitHandler);
  EXPECT_EQ(launcher::launch.swapPrepare, &launcher::PrepareSwap);
  EXPECT_EQ(launcher::launch.swapRun, &launcher::RunSwapped);
  EXPECT_EQ(launcher::launch.swapRelease, &launcher::ReleaseSwap);
  EXPECT_TRUE(launcher::swapCore.useEms);
}

TEST_F(StartupTest, ViewerUnitInitResetsEveryViewerModule) {
  TestBook book;
  book.Lines(30);
  Boot(book);
  // One field of every module's state away from its program-start value.
  view.topLine = 9;
  decoder.isRunLine = true;
  mainLoop.lastKey = 'X';
  sectionMenu.sectionNameWidth = 17;
  prompts.promptCancelled = 27;
  outputRange.outputRangeLast = 40;
  search.enterRepeats = true;
  sendToFile.ioFailed = true;
  textFiles.ioResult = 5;
  printing.pageLength = 13;
  programEntry.noSwap = true;
  // Boot has already run these initialisations once; this second run must undo the changes made
  // above.
  ViewerUnitInit();
  EXPECT_EQ(view.topLine, 0);
  EXPECT_FALSE(decoder.isRunLine);
  EXPECT_EQ(mainLoop.lastKey, 0);
  EXPECT_EQ(sectionMenu.sectionNameWidth, 0);
  EXPECT_EQ(prompts.promptCancelled, 0);
  EXPECT_EQ(outputRange.outputRangeLast, 0);
  EXPECT_FALSE(search.enterRepeats);
  EXPECT_FALSE(sendToFile.ioFailed);
  EXPECT_EQ(textFiles.ioResult, 0);
  // The page length starts at 66, while the other fields checked here go back to zero or false.
  EXPECT_EQ(printing.pageLength, 66);
  EXPECT_FALSE(programEntry.noSwap);
}

}  // namespace
}  // namespace viewer::testing
