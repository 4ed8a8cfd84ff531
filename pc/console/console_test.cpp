// The text console and the keyboard under it: writes that scroll inside a
// text window, line insert and delete, text-mode switches, extended keys read
// as 0 and a scan code, and Ctrl-Break at a key read or a write.

#include "pc/console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "front/headless/headless.h"
#include "pc/bios/data_area.h"
#include "pc/dos/process.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

// The screen tests all build on this fixture. The console and BIOS calls are free functions acting
// on whichever machine is bound, so the fixture owns that machine and its scripted front end and
// keeps the binding in step with them.
struct ConsoleTest : ::testing::Test {
  MachinePtr machine;
  host::HeadlessFrontEnd frontEnd;  // one key word (or Ctrl-Break) at each wait point
  void Start(Adapter adapter = Adapter::kVgaColour) {
    // SetUp runs this once, and tests that need another adapter call it again, which replaces the
    // machine. Binding comes before ConsoleInit because the console takes its mode, cursor and
    // attribute from the bound machine.
    MachineConfig config;
    config.adapter = adapter;
    machine = NewMachine(config);
    Bind(machine.get());
    frontEnd.Play({});
    ConsoleInit();
  }
  void SetUp() override { Start(); }
  // Unbinds while the machine member still exists, so nothing stays bound to a destroyed machine.
  void TearDown() override { Bind(nullptr); }

  // The characters of row y (1-based), columns x1..x2.
  std::string Row(int y, int x1 = 1, int x2 = 80) {
    // A row is 160 bytes, 80 cells of character then attribute. Column 11 of row 3 is at 2 * 160 +
    // 10 * 2 = 340, and its attribute at 341. The coordinates are those of the screen, not of the
    // console window.
    const ScreenView v = ViewScreen();
    std::string s;
    for (int x = x1; x <= x2; ++x) s += static_cast<char>(v.cells[(y - 1) * 160 + (x - 1) * 2]);
    return s;
  }
  uint8_t AttrAt(int x, int y) { return ViewScreen().cells[(y - 1) * 160 + (x - 1) * 2 + 1]; }
};

TEST_F(ConsoleTest, InitTakesTheAttributeUnderTheCursorWithoutBit7) {
  // The cell is the fifth row's tenth, holding "A" in attribute 9Eh. The BIOS call below puts the
  // cursor there, with DH 4 and DL 9 counted from 0, while the console answers row 5 and column 10
  // counted from 1. Without bit 7, 9Eh becomes 1Eh.
  WriteWord({kColourVideoSegment, 160 * 4 + 2 * 9}, 0x9E41);
  Registers r;
  r.ax = 0x0200;
  r.dx = 0x0409;
  Interrupt(0x10, r);
  ConsoleInit();
  EXPECT_EQ(console::Attribute(), 0x1E);
  EXPECT_EQ(console::CursorColumn(), 10);
  EXPECT_EQ(console::CursorRow(), 5);
  EXPECT_EQ(console::CurrentMode(), 3);
}

TEST_F(ConsoleTest, WritesInTheAttributeAndTheControlCharactersAct) {
  console::SetAttribute(0x1F);
  // The backspace moves from column 4 to 3 without erasing, so "X" replaces "c". The bell is
  // counted but takes no cell, which leaves the cursor at column 6 after the five characters of
  // "line2".
  console::Write("abc\bX\r\nline2\a");
  EXPECT_EQ(Row(1, 1, 4), "abX ");
  EXPECT_EQ(Row(2, 1, 5), "line2");
  EXPECT_EQ(AttrAt(1, 1), 0x1F);
  EXPECT_EQ(console::CursorColumn(), 6);
  EXPECT_EQ(console::CursorRow(), 2);
  EXPECT_EQ(console::BellCount(), 1u);
  // The console cursor is the BIOS cursor.
  EXPECT_EQ(ViewScreen().cursorColumn, 6);
  EXPECT_EQ(ViewScreen().cursorRow, 2);
}

TEST_F(ConsoleTest, WritesWrapAndScrollInsideTheWindowOnly) {
  // Dots in attribute 07h fill the whole screen first, so that a scroll or clear reaching past the
  // window would show.
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x)
      WriteWord({kColourVideoSegment, static_cast<uint16_t>((y - 1) * 160 + (x - 1) * 2)},
                0x0700 | '.');
  }
  // The corners are inclusive screen positions, while the cursor is counted from the window's own
  // top left corner.
  console::SetWindow(11, 3, 20, 5);  // 10 columns, 3 rows
  EXPECT_EQ(console::CursorColumn(), 1);
  EXPECT_EQ(console::CursorRow(), 1);
  console::SetAttribute(0x2E);
  console::Clear();
  console::Write("0123456789ABCDEFGHIJ");
  // 20 characters fill rows 3 and 4 and the cursor wraps to row 5.
  EXPECT_EQ(Row(3, 11, 20), "0123456789");
  EXPECT_EQ(Row(4, 11, 20), "ABCDEFGHIJ");
  // The wrap happens as soon as the tenth column is filled, not at the next character, so the
  // cursor already stands on the window's third row.
  EXPECT_EQ(console::CursorColumn(), 1);
  EXPECT_EQ(console::CursorRow(), 3);
  // The first line end pushes out the digits and the second the letters. The empty row that stood
  // between them and "abc" ends up as row 3.
  console::Write("\r\nabc\r\nxyz");
  // 20 characters fill rows 3 and 4 and wrap to row 5; each line end then
  // scrolls the window up by one.
  EXPECT_EQ(Row(2), std::string(80, '.'));
  EXPECT_EQ(Row(3, 11, 20), "          ");
  EXPECT_EQ(Row(4, 11, 20), "abc       ");
  EXPECT_EQ(Row(5, 11, 20), "xyz       ");
  EXPECT_EQ(Row(6), std::string(80, '.'));
  EXPECT_EQ(Row(3, 1, 10), std::string(10, '.'));
  EXPECT_EQ(Row(3, 21, 80), std::string(60, '.'));
  // This cell was never written with text: blanks that a scroll brings in carry the current
  // attribute.
  EXPECT_EQ(AttrAt(20, 5), 0x2E);
  EXPECT_EQ(console::CursorColumn(), 4);
  EXPECT_EQ(console::CursorRow(), 3);
}

TEST_F(ConsoleTest, GotoOutsideTheWindowDoesNotMove) {
  // The window is 23 rows high, so its row 6 is screen row 7 and its row 24 does not exist.
  console::SetWindow(1, 2, 80, 24);
  console::SetCursor(5, 6);
  EXPECT_EQ(ViewScreen().cursorRow, 7);
  // Column 81, row 24 and column 0 each lie just outside. Such a position is ignored whole, not
  // clamped to the nearest edge.
  console::SetCursor(81, 1);
  console::SetCursor(1, 24);
  console::SetCursor(0, 3);
  EXPECT_EQ(console::CursorColumn(), 5);
  EXPECT_EQ(console::CursorRow(), 6);
}

TEST_F(ConsoleTest, InsertAndDeleteLineInsideTheWindow) {
  console::SetWindow(1, 2, 80, 5);
  // Four lines fill the four-row window exactly. A line end after "four" would already scroll
  // "one" away.
  console::Write("one\r\ntwo\r\nthree\r\nfour");
  console::SetAttribute(0x30);
  // The column does not matter to an insert: the whole window line from column 1 moves down, and
  // the new blank line takes the current attribute.
  console::SetCursor(3, 2);
  console::InsertLine();
  EXPECT_EQ(Row(2, 1, 5), "one  ");
  EXPECT_EQ(Row(3, 1, 5), "     ");
  EXPECT_EQ(AttrAt(1, 3), 0x30);
  EXPECT_EQ(Row(4, 1, 5), "two  ");
  EXPECT_EQ(Row(5, 1, 5), "three");
  EXPECT_EQ(Row(6, 1, 5), "     ");  // "four" left the window; row 6 untouched
  // Deleting the window's first line removes "one", pulls the lines below up by one and brings in
  // a blank line at the bottom, screen row 5, in the current attribute.
  console::SetCursor(1, 1);
  console::DeleteLine();
  EXPECT_EQ(Row(2, 1, 5), "     ");
  EXPECT_EQ(Row(3, 1, 5), "two  ");
  EXPECT_EQ(Row(4, 1, 5), "three");
  EXPECT_EQ(Row(5, 1, 5), "     ");
  EXPECT_EQ(AttrAt(1, 5), 0x30);
  // With the BIOS cursor moved below the window, neither touches the screen.
  WriteWord({kColourVideoSegment, 160 * 9}, 0x0758);
  // The cursor is moved through the BIOS because SetCursor refuses a place outside the window. DH
  // 9 is screen row 10, where the "X" was put.
  Registers r;
  r.ax = 0x0200;
  r.dx = 0x0900;
  Interrupt(0x10, r);
  console::InsertLine();
  console::DeleteLine();
  EXPECT_EQ(Row(10, 1, 1), "X");
  EXPECT_EQ(Row(3, 1, 5), "two  ");
  EXPECT_EQ(Row(4, 1, 5), "three");
}

TEST_F(ConsoleTest, ClearBlanksTheWindowAndHomesTheCursor) {
  console::Write("keep");
  console::SetWindow(10, 10, 20, 12);
  console::SetAttribute(0x47);
  console::Write("x");
  console::Clear();
  EXPECT_EQ(Row(1, 1, 4), "keep");
  EXPECT_EQ(AttrAt(10, 10), 0x47);
  EXPECT_EQ(AttrAt(20, 12), 0x47);
  // Column 21 is the first one right of the window and keeps the attribute it started with.
  EXPECT_EQ(AttrAt(21, 12), 0x07);
  EXPECT_EQ(console::CursorColumn(), 1);
  EXPECT_EQ(ViewScreen().cursorColumn, 10);
}

TEST_F(ConsoleTest, SetForegroundKeepsTheBackgroundAndClearsBit7) {
  // 9Eh is blink, background 1 and foreground 14. The new foreground 15 replaces the low four bits
  // and bit 7 is dropped, giving 1Fh.
  console::SetAttribute(0x9E);
  console::SetForeground(15);
  EXPECT_EQ(console::Attribute(), 0x1F);
}

TEST_F(ConsoleTest, ExtendedKeysReadAsZeroThenTheScanCode) {
  // Each word holds the scan code in its high byte and the character in its low byte. A low byte
  // of 0 makes two reads out of one word, so these four words take six reads.
  frontEnd.Play(host::Keys({0x3B00, 0x1E61, 0x4B00, 0x254B}));
  EXPECT_EQ(console::ReadKey(), 0);
  EXPECT_EQ(console::ReadKey(), 0x3B);
  EXPECT_EQ(console::ReadKey(), 'a');
  EXPECT_EQ(console::ReadKey(), 0);
  EXPECT_EQ(console::KeyAvailable(), true);  // the scan code is still to come
  EXPECT_EQ(console::ReadKey(), 0x4B);
  EXPECT_EQ(console::ReadKey(), 'K');
}

TEST_F(ConsoleTest, KeyAvailablePollsTheFrontEnd) {
  EXPECT_FALSE(console::KeyAvailable());
  EXPECT_EQ(frontEnd.result.polls, 1);
  PushKey(0x1C0D);
  EXPECT_TRUE(console::KeyAvailable());
  EXPECT_EQ(console::ReadKey(), 13);
  EXPECT_EQ(frontEnd.result.idles, 0);  // a waiting key is read without idling
}

TEST_F(ConsoleTest, DelayGoesToTheFrontEnd) {
  // The front end adds up the delays it is asked for, 250 + 5 = 255.
  console::Delay(250);
  console::Delay(5);
  EXPECT_EQ(frontEnd.result.delayedMs, 255u);
}

// The count outlives a single test, so a test that checks it sets it to 0 first.
int handlerRuns = 0;
void CountingHandler() {
  ++handlerRuns;
}

TEST_F(ConsoleTest, CtrlBreakAtAKeyReadEndsWithCaretCAnd255) {
  handlerRuns = 0;
  SetExitHandler(CountingHandler);
  console::SetCursor(1, 3);
  frontEnd.Play(host::CtrlBreak());
  try {
    console::ReadKey();
    // The end of the program arrives as a ProcessEnded exception, so this line is reached only if
    // the read returns normally.
    FAIL() << "the key read came back";
  } catch (const ProcessEnded& e) {
    EXPECT_EQ(e.exitCode, 255);
  }
  // The caret and C go to the cursor's place on row 3, and the line end after them moves the
  // cursor to row 4.
  EXPECT_EQ(Row(3, 1, 3), "^C ");
  EXPECT_EQ(console::CursorRow(), 4);
  EXPECT_EQ(console::CursorColumn(), 1);
  EXPECT_EQ(handlerRuns, 1);
  EXPECT_FALSE(machine->keyboard.breakPending);
}

TEST_F(ConsoleTest, CtrlBreakIsNoticedAtTheNextWrite) {
  handlerRuns = 0;
  SetExitHandler(CountingHandler);
  console::Write("ab");
  // The key goes in before the break, to show at the end that handling the break leaves no key
  // behind, neither this one nor the break's own 0000h word.
  PushKey(0x1E61);
  RaiseCtrlBreak();
  try {
    console::Write("text");
    FAIL() << "the write came back";
  } catch (const ProcessEnded& e) {
    EXPECT_EQ(e.exitCode, 255);
  }
  // The text is not written: the caret and C stand at the cursor, then a line end.
  EXPECT_EQ(Row(1, 1, 8), "ab^C    ");
  EXPECT_EQ(console::CursorColumn(), 1);
  EXPECT_EQ(console::CursorRow(), 2);
  EXPECT_EQ(handlerRuns, 1);
  EXPECT_FALSE(machine->keyboard.breakPending);
  EXPECT_EQ(bda::Byte(bda::kBreakFlag) & 0x80, 0);
  EXPECT_FALSE(console::KeyAvailable());  // the keys typed before the break are gone
}

TEST_F(ConsoleTest, CtrlBreakOnTheLastRowOfAWindowScrollsIt) {
  console::SetWindow(1, 1, 80, 3);
  // The text stands on all three rows, so the line end after "^C" has to scroll: "one" leaves and
  // "three^C" moves up to row 2.
  console::Write("one\r\ntwo\r\nthree");
  RaiseCtrlBreak();
  EXPECT_THROW(console::Write("x"), ProcessEnded);
  EXPECT_EQ(Row(1, 1, 3), "two");
  EXPECT_EQ(Row(2, 1, 7), "three^C");
  EXPECT_EQ(Row(3, 1, 3), "   ");
  EXPECT_EQ(console::CursorRow(), 3);
}

TEST_F(ConsoleTest, WithoutTheBreakCheckCtrlBreakReadsAsAKey) {
  console::SetBreakCheck(false);
  frontEnd.Play(host::CtrlBreak() + host::Key(0x1E61));
  EXPECT_EQ(console::ReadKey(), 0);    // the BIOS's 0000h word
  EXPECT_EQ(console::ReadKey(), 'a');  // no scan code half for it
  // With the check off, a break does not stop a later write either.
  console::Write("ok");
  EXPECT_EQ(Row(1, 1, 2), "ok");
}

TEST_F(ConsoleTest, TextModeSwitchWithTheSmallFont) {
  struct ModeCase {
    Adapter adapter;
    uint16_t mode;
    int rows;
    uint16_t modeReached;
    bool retraceWait;
  };
  // Asking for the 8x8 font where the adapter cannot switch to it still sets the mode, but
  // CurrentMode then answers without the font flag and the screen keeps 25 rows.
  const ModeCase cases[] = {
      {Adapter::kVgaColour, 3 + kFont8x8, 50, 3 + kFont8x8, false},
      {Adapter::kEgaColour, 3 + kFont8x8, 43, 3 + kFont8x8, false},
      {Adapter::kEgaMono, 7 + kFont8x8, 43, 7 + kFont8x8, false},
      {Adapter::kCga, 3 + kFont8x8, 25, 3, true},
      {Adapter::kMcgaColour, 3 + kFont8x8, 25, 3, false},
      {Adapter::kMda, 7, 25, 7, false},
      {Adapter::kVgaColour, 3, 25, 3, false},
  };
  for (const ModeCase& c : cases) {
    Start(c.adapter);
    // An unusual attribute and a small window are set so that the checks below prove the mode
    // switch resets both.
    console::SetAttribute(0x4F);
    console::SetWindow(2, 2, 10, 10);
    console::TextMode(c.mode);
    EXPECT_EQ(ViewScreen().rows, c.rows);
    EXPECT_EQ(console::CurrentMode(), c.modeReached);
    EXPECT_EQ(console::RetraceWait(), c.retraceWait);
    EXPECT_EQ(console::Attribute(), 0x07);
    // The window is the whole screen again: a write on the last row scrolls it.
    console::SetCursor(80, static_cast<uint8_t>(c.rows));
    EXPECT_EQ(console::CursorRow(), c.rows);
    // Writing in the last cell wraps at once and scrolls, so the "x" is found one row higher while
    // the cursor stays on the last row.
    console::Write("x");
    EXPECT_EQ(console::CursorRow(), c.rows);
    EXPECT_EQ(Row(c.rows - 1, 80, 80), "x");
  }
}

TEST_F(ConsoleTest, RetraceWaitOnlyWhereNoEgaOrVgaProbeAnswersOutsideMode7) {
  // The CGA alone waits. The MDA answers no EGA or VGA probe either, but it runs in mode 7. The
  // MCGA answers one of the probes, the video addressing one.
  const std::pair<Adapter, bool> cases[] = {
      {Adapter::kMda, false},        {Adapter::kCga, true},        {Adapter::kEgaColour, false},
      {Adapter::kEgaMono, false},    {Adapter::kVgaColour, false}, {Adapter::kVgaMono, false},
      {Adapter::kMcgaColour, false}, {Adapter::kMcgaMono, false},
  };
  for (const auto& [adapter, wait] : cases) {
    Start(adapter);
    EXPECT_EQ(console::RetraceWait(), wait) << static_cast<int>(adapter);
  }
}

TEST_F(ConsoleTest, InitSwitchesAGraphicsModeToText) {
  Start(Adapter::kCga);
  // Only the BIOS's mode byte is changed, with no mode set, so the second ConsoleInit has to act
  // on that byte.
  bda::SetByte(bda::kVideoMode, 6);  // left by an earlier program in CGA graphics
  ConsoleInit();
  EXPECT_EQ(ViewScreen().videoMode, 3);
  EXPECT_TRUE(console::RetraceWait());
}

TEST_F(ConsoleTest, RetraceWaitWritesThroughThePort) {
  Start(Adapter::kCga);
  ASSERT_TRUE(console::RetraceWait());
  // The number of reads depends on where the retrace stands, so only a change is checked.
  const uint8_t readsBefore = machine->display.statusReads;
  console::Write("ab");
  EXPECT_NE(machine->display.statusReads, readsBefore);
  EXPECT_TRUE(InterruptsEnabled());
  EXPECT_EQ(Row(1, 1, 2), "ab");
}

TEST_F(ConsoleTest, StandardOutputGoesToTheSinkOrTheConsole) {
  StdOutWrite("con");
  EXPECT_EQ(Row(1, 1, 3), "con");
  std::string captured;
  // The sink holds a reference to the local string, so it must be taken out before the test
  // returns.
  SetStdOutSink([&captured](std::string_view t) { captured += t; });
  StdOutWrite("out\r\n");
  EXPECT_EQ(captured, "out\r\n");
  EXPECT_EQ(Row(1, 4, 6), "   ");
  SetStdOutSink(nullptr);
}

TEST(KeyboardBuffer, HoldsFifteenKeysInOrder) {
  auto machine = NewMachine(MachineConfig{});
  Bind(machine.get());
  for (uint16_t i = 1; i <= 15; ++i) EXPECT_TRUE(PushKey(0x1E00 + i));
  // The sixteenth key is refused and the fifteen already held stay as they were.
  EXPECT_FALSE(PushKey(0x1E00));
  Registers r;
  // Function 1 only looks at the next key. The loop below still finds key 1 first.
  r.SetAH(0x01);
  Interrupt(0x16, r);
  EXPECT_FALSE(r.zero);
  EXPECT_EQ(r.ax, 0x1E01);
  for (uint16_t i = 1; i <= 15; ++i) {
    Registers k;
    Interrupt(0x16, k);
    EXPECT_EQ(k.ax, 0x1E00 + i);
  }
  Registers e;
  e.SetAH(0x01);
  // AH stays 01h and AL becomes a marker, 55h, which shows that looking into an empty buffer sets
  // the zero flag and leaves AX alone.
  e.ax = 0x0155;
  Interrupt(0x16, e);
  EXPECT_TRUE(e.zero);
  EXPECT_EQ(e.ax, 0x0155);
  // A key read without a front end cannot wait for ever.
  Registers w;
  EXPECT_THROW(Interrupt(0x16, w), ScriptEnded);
  Bind(nullptr);
}

TEST(KeyboardBuffer, CtrlBreakEmptiesTheBufferAndSetsTheFlag) {
  auto machine = NewMachine(MachineConfig{});
  Bind(machine.get());
  PushKey(0x1E61);
  RaiseCtrlBreak();
  EXPECT_EQ(bda::Byte(bda::kBreakFlag) & 0x80, 0x80);
  Registers k;
  // The typed "a" is gone, and the first word read is the 0000h that the break left in its place.
  Interrupt(0x16, k);
  EXPECT_EQ(k.ax, 0x0000);
  Bind(nullptr);
}

}  // namespace
}  // namespace pc
