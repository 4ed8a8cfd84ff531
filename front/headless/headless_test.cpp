// The scenario harness on a small program of its own: a loaded image, console
// output read back as text and attributes at each wait point, keys typed
// ahead for a polling loop, Ctrl-Break, standard output, delays and the ends.

#include "front/headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/console/console.h"

namespace pc::host {
namespace {

// The program's key read: idle through DOS until the console has a key.
uint8_t GetKey(bool* extended) {
  // Idles at least once before asking for a key, even if one is already waiting. The front end
  // relies on this order: it takes the first poll after an idle call as part of the key read.
  do {
    Registers r;
    Interrupt(0x28, r);
  } while (!console::KeyAvailable());
  // An extended key arrives as two reads, first 0 and then its code: F1, key word 0x3B00, gives 0
  // and 0x3B.
  uint8_t k = console::ReadKey();
  *extended = k == 0;
  if (*extended) k = console::ReadKey();
  return k;
}

int exitHandlerRuns = 0;
void NoteExit() {
  ++exitHandlerRuns;
}

// Shows the first bytes of the book's descriptor, then echoes keys: q ends
// with exit code 3, Esc returns, F1 writes "F1", g runs a "long operation"
// that polls the keyboard and stops on Esc, h hides the cursor and turns
// blinking off, o writes to standard output.
void EchoProgram() {
  ConsoleInit();
  SetExitHandler(NoteExit);
  console::SetAttribute(0x1E);
  console::SetCursor(3, 2);
  console::Write(Host(Layout().bookDescriptor), 5);
  // The line end leaves the cursor on row 3, column 1, where the echoed keys appear and where the
  // tests look for them.
  console::Write(" \xC9\xCD\xBB\r\n");
  for (;;) {
    bool extended = false;
    const uint8_t k = GetKey(&extended);
    if (extended && k == 0x3B) {
      console::Write("F1");
    } else if (!extended && k == 'q') {
      ExitProgram(3);
    } else if (!extended && k == 27) {
      return;
    } else if (!extended && k == 'g') {
      // These polls come without an idle call, so the front end sees them as polls during work.
      // The fixed count brings the program back to its key read even if no Esc comes.
      for (int line = 1; line <= 1000; ++line) {
        if (console::KeyAvailable() && console::ReadKey() == 27) {
          console::Write("stopped");
          break;
        }
      }
    } else if (!extended && k == 'h') {
      Registers r;
      r.ax = 0x0100;  // cursor off
      // Bit 5 of CH, the cursor's start line, switches the cursor off.
      r.cx = 0x2000;
      Interrupt(0x10, r);
      r.ax = 0x1003;  // bit 7: bright backgrounds
      r.bx = 0x0000;
      Interrupt(0x10, r);
    } else if (!extended && k == 'o') {
      StdOutWrite("to stdout\r\n");
      console::Delay(250);
    } else if (!extended) {
      console::WriteChar(k);
    }
  }
}

// The image holds plain pointers into the two vectors, so they are members and live as long as the
// scenario. The 'x' filling makes anything read past "Title" show up.
struct HeadlessTest : ::testing::Test {
  std::vector<uint8_t> blocks =
      std::vector<uint8_t>(book_sizes::kDescriptorBytes + book_sizes::kTextBytes, 'x');
  std::vector<uint8_t> fragments = std::vector<uint8_t>(book_sizes::kFragmentTableBytes, 0);
  Scenario scenario;
  void SetUp() override {
    std::memcpy(blocks.data(), "Title", 5);
    scenario.image.bookBlocks = blocks.data();
    scenario.image.fragmentTable = fragments.data();
    // The counter is global and would otherwise carry over from the test before.
    exitHandlerRuns = 0;
  }
};

TEST_F(HeadlessTest, ScreenAtEveryWaitPointAndTheExitCode) {
  ScenarioRun run = RunScenario(scenario, Keys("ab") + Key(kF1) + Keys("q"), EchoProgram);
  ASSERT_TRUE(run.loaded);
  const RunResult& r = run.result;
  EXPECT_TRUE(r.Exited(3));
  EXPECT_EQ(exitHandlerRuns, 1);
  // Four keys at four wait points give four snapshots. The q ends the program, so there is no
  // fifth.
  ASSERT_EQ(r.snapshots.size(), 4u);
  const Snapshot& first = r.snapshots[0];
  // The program starts writing at column 3, so the row begins with two untouched blanks, which
  // still have attribute 0x07.
  EXPECT_EQ(first.Text(1, 2, 11), "  Title ╔═╗");
  EXPECT_EQ(first.Row(2).rfind("  Title ╔═╗", 0), 0u);
  EXPECT_EQ(first.Attr(3, 2), 0x1E);
  EXPECT_EQ(first.Attr(1, 2), 0x07);
  EXPECT_EQ(first.Char(9, 2), 0xC9);
  EXPECT_EQ(first.cursorRow, 3);
  EXPECT_EQ(first.cursorColumn, 1);
  EXPECT_EQ(first.attribute, 0x1E);
  EXPECT_EQ(first.videoMode, 3);
  EXPECT_EQ(first.biosRows, 24);
  // Snapshot 2 is taken before F1 is delivered, so it shows the effect of a and b only.
  EXPECT_EQ(r.snapshots[2].Text(1, 3, 2), "ab");
  EXPECT_EQ(r.snapshots[3].Text(1, 3, 4), "abF1");
  // The blank in fifth place shows that q was not echoed.
  EXPECT_EQ(r.final.Text(1, 3, 5), "abF1 ");
  EXPECT_EQ(r.stepsDelivered, 4);
}

TEST_F(HeadlessTest, SnapshotsCarryAttributesCursorAndBiosState) {
  ScenarioRun run = RunScenario(scenario, Keys("h") + Key(kEsc), EchoProgram);
  ASSERT_EQ(run.result.snapshots.size(), 2u);
  const Snapshot& before = run.result.snapshots[0];
  const Snapshot& after = run.result.snapshots[1];
  ASSERT_EQ(before.attrs.size(), 25u);
  ASSERT_EQ(before.attrs[1].size(), 80u);
  EXPECT_EQ(before.attrs[1][2], 0x1E);  // row 2, column 3
  EXPECT_EQ(before.attrs[1][1], 0x07);
  EXPECT_EQ(before.text[0], std::string(80, ' '));
  EXPECT_TRUE(before.cursorVisible);
  EXPECT_EQ(before.cursorStart, 6);
  EXPECT_EQ(before.cursorEnd, 7);
  EXPECT_TRUE(before.blinkEnabled);
  EXPECT_FALSE(before.mono);
  EXPECT_FALSE(after.cursorVisible);
  EXPECT_FALSE(after.blinkEnabled);
  EXPECT_EQ(after.cursorRow, 3);
  const std::string screen = after.Screen();
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
  // Row 1 is 80 blanks of one byte each, so its line end is at index 80. Searching backwards from
  // 82 finds the match there only if row 2 follows directly.
  EXPECT_EQ(screen.rfind("\n  Title ╔═╗", 82), 80u);  // row 2 follows row 1's line end
}

TEST_F(HeadlessTest, TheRunEndsWhenTheScriptIsUsedUp) {
  ScenarioRun run = RunScenario(scenario, Keys("z"), EchoProgram);
  EXPECT_EQ(run.result.end, RunEnd::kScriptEnded);
  ASSERT_EQ(run.result.snapshots.size(), 2u);
  EXPECT_EQ(run.result.Last().Text(1, 3, 1), "z");
  // Running out of script leaves the program by an exception and not through its exit, so the exit
  // handler does not run.
  EXPECT_EQ(exitHandlerRuns, 0);
}

TEST_F(HeadlessTest, KeysTypedAheadReachALongOperationsPoll) {
  ScenarioRun run =
      RunScenario(scenario, Together({KeyWordOf('g'), kEsc}) + Key(kEsc), EchoProgram);
  EXPECT_EQ(run.result.end, RunEnd::kReturned);
  EXPECT_TRUE(run.result.final.Contains("stopped"));
  EXPECT_EQ(run.result.snapshots.size(), 2u);
}

TEST_F(HeadlessTest, TypeAheadLongerThanTheBiosBufferArrivesWhole) {
  ScenarioRun run =
      RunScenario(scenario, TypeAhead("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + Key(kEsc), EchoProgram);
  EXPECT_EQ(run.result.final.Text(1, 3, 26), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(run.result.snapshots.size(), 2u);
}

TEST_F(HeadlessTest, CtrlBreakAtAKeyRead) {
  ScenarioRun run = RunScenario(scenario, Keys("a") + CtrlBreak(), EchoProgram);
  // Ctrl-Break ends the process with code 255 and still runs the exit handler once. The "^C"
  // follows the echoed a, and the cursor moves on to row 4.
  EXPECT_TRUE(run.result.Exited(255));
  EXPECT_EQ(exitHandlerRuns, 1);
  EXPECT_EQ(run.result.final.Text(1, 3, 3), "a^C");
  EXPECT_EQ(run.result.final.cursorRow, 4);
}

TEST_F(HeadlessTest, StandardOutputAndDelaysAreCaptured) {
  ScenarioRun run = RunScenario(scenario, Keys("oo") + Key(kEsc), EchoProgram);
  EXPECT_EQ(run.result.stdOut, "to stdout\r\nto stdout\r\n");
  // Each o waits 250 ms, so two make 500, all of it virtual time.
  EXPECT_EQ(run.result.delayedMs, 500u);
  EXPECT_FALSE(run.result.final.Contains("stdout"));
}

TEST_F(HeadlessTest, SmallFontScreensAreReadWhole) {
  scenario.config.adapter = Adapter::kVgaColour;
  scenario.config.rows = 50;
  ScenarioRun run = RunScenario(scenario, Key(kEsc), EchoProgram);
  EXPECT_EQ(run.result.final.rows, 50);
  // The BIOS byte holds the number of rows less one, so 50 rows read as 49.
  EXPECT_EQ(run.result.final.biosRows, 49);
  EXPECT_EQ(run.result.final.text.size(), 50u);
}

TEST_F(HeadlessTest, MonochromeAdapterShowsVideoMemoryAtB000) {
  scenario.config.adapter = Adapter::kMda;
  ScenarioRun run = RunScenario(scenario, Key(kEsc), EchoProgram);
  EXPECT_EQ(run.result.final.videoMode, 7);
  EXPECT_TRUE(run.result.final.mono);
  EXPECT_TRUE(run.result.final.Contains("Title"));
  // With this adapter the BIOS rows byte stays 0, so the height has to be taken from rows.
  EXPECT_EQ(run.result.final.biosRows, 0);
}

}  // namespace
}  // namespace pc::host
