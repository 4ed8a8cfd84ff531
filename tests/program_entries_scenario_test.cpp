// Whole-program scenarios of program entries on the headless front end,
// with a temporary drive C: and programs that run inside the PC: one entry
// runs at once, several are chosen with the arrow keys, each outcome shows
// its message, option P skips the wait, a 43- or 50-row screen comes back
// after a child that left 25, and a host program gets its arguments.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launcher/program_launcher.h"
#include "pc/console/console.h"
#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/dos/temp_drives_test_support.h"
#include "tests/startup_scenario_test_support.h"

namespace scenario {
namespace {

using pc::testing::TempDrives;

constexpr char kReturnMessage[] = "Press any key to return to text viewer";

// One run of a book of lines on a machine with C: on a temporary folder,
// programs installed there and C:\BIN on the PATH.
struct EntryRun {
  TempDrives drives;
  std::vector<uint8_t> blocks;
  pc::MachinePtr machine;
  RunResult result;
  ~EntryRun() { pc::Bind(nullptr); }
};

struct EntrySetup {
  std::vector<pc::InProcessProgram> programs;
  pc::Adapter adapter = pc::Adapter::kVgaColour;
  int rows = 25;
  unsigned emsKilobytes = 1024;
};

std::unique_ptr<EntryRun> RunEntries(const std::vector<std::string>& lines, const Script& script,
                                     const EntrySetup& setup = {},
                                     void (*prepare)(EntryRun&) = nullptr) {
  auto run = std::make_unique<EntryRun>();
  bookmake::Book book = NumberedBook(0, "Programs");
  for (const std::string& line : lines) bookmake::AddPlainLine(book, line);
  bookmake::Problem problem;
  EXPECT_TRUE(bookmake::BuildBlocks(book, viewer::CarrierFragmentTable(), run->blocks, problem))
      << bookmake::Describe(problem);
  pc::MachineConfig config = run->drives.Config();
  config.adapter = setup.adapter;
  config.rows = setup.rows;
  config.emsKilobytes = setup.emsKilobytes;
  config.environment = {"PATH=" + run->drives.C("Bin").string()};
  for (const pc::InProcessProgram& p : setup.programs)
    TempDrives::Write(run->drives.C(p.fileName), "program");
  if (prepare != nullptr) prepare(*run);
  run->machine = MakeMachine(config);
  pc::ProgramImage image;
  image.bookBlocks = run->blocks.data();
  image.fragmentTable = viewer::CarrierFragmentTable();
  EXPECT_TRUE(pc::LoadProgram(image, {}));
  for (const pc::InProcessProgram& p : setup.programs) EXPECT_TRUE(pc::InstallProgram(p));
  run->result = Run(viewer::ProgramMain, script);
  return run;
}

// A program that writes its name and command tail on the console and counts its runs.
pc::InProcessProgram Writer(const std::string& fileName, int* runs) {
  return {fileName, 0x0100, 0, [fileName, runs] {
            ++*runs;
            const uint16_t psp = pc::dos::GetPsp();
            std::string tail;
            for (uint8_t i = 1; i <= pc::ReadByte({psp, 0x80}); ++i)
              tail += static_cast<char>(pc::ReadByte({psp, static_cast<uint16_t>(0x80 + i)}));
            pc::console::Write(fileName + " got [" + tail + "]\r\n");
          }};
}

std::string Trimmed(const std::string& row) {
  const size_t first = row.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

TEST(ProgramEntriesScenario, OneEntryRunsAtOnceAndThePageComesBackAsItWas) {
  int runs = 0;
  auto run = RunEntries({"Intro", "[X:ok one  two ]Run the program", "After"},
                        Keys({KeyWordOf('x'), kEsc}), {{Writer("OK.COM", &runs)}});
  const RunResult& r = run->result;
  ASSERT_EQ(r.snapshots.size(), 3u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(r.stdOut, "Executing OK\r\n");
  // The child's output under the return message, on the row the BIOS gives as rows - 1.
  const Snapshot& wait = r.snapshots[1];
  EXPECT_EQ(Trimmed(wait.Row(1)), "OK.COM got [one  two ]");
  EXPECT_EQ(wait.FindRow(kReturnMessage), 24);
  const int column = static_cast<int>(wait.Row(24).find(kReturnMessage)) + 1;
  EXPECT_EQ(column, 22);
  EXPECT_EQ(wait.Attr(column, 24), 0x0E);
  EXPECT_TRUE(wait.blinkEnabled);
  EXPECT_FALSE(wait.cursorVisible);
  ExpectSameScreen(r.snapshots[2], r.snapshots[0]);
  EXPECT_FALSE(r.snapshots[2].blinkEnabled);
}

TEST(ProgramEntriesScenario, AWindowWithoutEntriesOnlyRedraws) {
  auto run = RunEntries({"Plain", "[Y:NO]not an entry", " [X:NO]nor this"}, Keys({KeyWordOf('X')}));
  const RunResult& r = run->result;
  ASSERT_EQ(r.snapshots.size(), 2u);
  EXPECT_EQ(r.stdOut, "");
  ExpectSameScreen(r.snapshots[1], r.snapshots[0]);
}

TEST(ProgramEntriesScenario, SeveralEntriesAreChosenWithTheArrowKeys) {
  const std::vector<std::string> lines = {"[X-P:ONE]One", "plain", "[X-P:TWO]Two", "plain",
                                          "[X-P:THREE]Three"};
  struct Case {
    std::vector<uint16_t> keys;  // after X
    const char* ran;             // nullptr: nothing
  };
  const Case cases[] = {
      {{kEnter}, "ONE"},
      {{kDown, kEnter}, "TWO"},
      {{kUp, kEnter}, "THREE"},  // wraps past the lines below the book's end
      {{kDown, kDown, kDown, kEnter}, "ONE"},
      {{KeyWordOf('x')}, "ONE"},
      {{kRight, kRight, KeyWordOf('X')}, "THREE"},
      {{kLeft, kLeft, kEnter}, "TWO"},
      {{AltFunctionKey(1), kEnter}, "THREE"},  // 68h upper-cased is Up
      {{AltFunctionKey(9), kEnter}, "TWO"},    // 70h upper-cased is Down
      {{kEsc}, nullptr},
      {{kDown, ShiftFunctionKey(5)}, nullptr},  // 58h, the code of X, but extended
      {{AltKey('1')}, nullptr},                 // 78h upper-cased to 58h
  };
  for (const Case& c : cases) {
    int one = 0, two = 0, three = 0;
    Script script = Key(KeyWordOf('X'));
    for (uint16_t k : c.keys) script = script + Key(k);
    auto run = RunEntries(
        lines, script,
        {{Writer("ONE.COM", &one), Writer("TWO.COM", &two), Writer("THREE.COM", &three)}});
    const std::string ran = one ? "ONE" : two ? "TWO" : three ? "THREE" : "";
    EXPECT_EQ(ran, c.ran ? c.ran : "") << c.keys.size() << " keys, first " << c.keys[0];
    EXPECT_EQ(one + two + three, c.ran ? 1 : 0);
    // The page is back in every case, the last wait being the main loop's.
    ExpectSameScreen(run->result.Last(), run->result.snapshots[0]);
  }
}

TEST(ProgramEntriesScenario, TheSelectionPromptsAndHighlightsTheWholeRow) {
  int runs = 0;
  auto run = RunEntries({"[X:ONE]One", "plain", "[X:TWO]Two"}, Keys({KeyWordOf('X'), kDown, kEsc}),
                        {{Writer("ONE.COM", &runs)}});
  const RunResult& r = run->result;
  ASSERT_EQ(r.snapshots.size(), 4u);
  const Snapshot& first = r.snapshots[1];
  EXPECT_EQ(first.Row(25),
            " Select program to execute with arrow keys, Press Enter or X to execute, or Esc ");
  EXPECT_EQ(first.attrs[24], std::vector<uint8_t>(80, 0x4E));
  EXPECT_EQ(first.attrs[1], std::vector<uint8_t>(80, 0x30));  // row 2: the first entry
  EXPECT_EQ(Trimmed(first.Row(2)), "One");
  const Snapshot& second = r.snapshots[2];
  EXPECT_EQ(second.attrs[1], r.snapshots[0].attrs[1]);  // painted plainly again
  EXPECT_EQ(second.attrs[3], std::vector<uint8_t>(80, 0x30));
  EXPECT_EQ(runs, 0);
  ExpectSameScreen(r.snapshots[3], r.snapshots[0]);
}

TEST(ProgramEntriesScenario, EachOutcomeShowsItsMessageAndWaits) {
  struct Case {
    const char* entry;
    std::vector<std::string> rows;  // from row 10 down, centred
  };
  const Case cases[] = {
      {"[X:NOPE]x", {"NOPE not found.  Press any key."}},
      {"[X: NOPE]x",
       {"not found.  Press any key."}},  // an empty name: the row begins with the blank
      {"[X-P:HUGE]x",
       {"Not enough memory to run program.", "Consider increasing the availability of",
        "either EMS memory or disk space on current drive.", "Press any key."}},
      {"[X-P:BAD /Q]x", {"Cannot execute BAD   Press any key."}},
  };
  for (const Case& c : cases) {
    auto run = RunEntries({c.entry}, Keys({KeyWordOf('X'), kEsc}),
                          {{pc::host::ProgramNeedingMoreMemory("HUGE.COM"),
                            pc::host::ProgramFailingWith("BAD.COM", pc::dos::kBadFormat)}});
    const RunResult& r = run->result;
    ASSERT_EQ(r.snapshots.size(), 3u) << c.entry;  // the message waits, also under option P
    const Snapshot& message = r.snapshots[1];
    for (int y = 1; y <= 25; ++y) {
      const size_t k = static_cast<size_t>(y - 10);
      const std::string expected = y >= 10 && k < c.rows.size() ? c.rows[k] : "";
      EXPECT_EQ(Trimmed(message.Row(y)), expected) << c.entry << " row " << y;
      if (!expected.empty()) {
        const int column = static_cast<int>(message.Row(y).find(expected)) + 1;
        EXPECT_EQ(message.Attr(column, y), 0x0E) << c.entry;
      }
    }
    EXPECT_EQ(message.Attr(1, 1), 0x07);
    ExpectSameScreen(r.snapshots[2], r.snapshots[0]);
  }
  auto run = RunEntries({"[X: NOPE]x"}, Keys({KeyWordOf('X')}));
  EXPECT_EQ(run->result.snapshots[1].Row(10).find(" not found."), 26u);
}

TEST(ProgramEntriesScenario, OptionPReturnsAtOnceAfterASuccess) {
  int runs = 0;
  auto quick = RunEntries({"[X-P:OK]x"}, Keys({KeyWordOf('X')}), {{Writer("OK.COM", &runs)}});
  ASSERT_EQ(quick->result.snapshots.size(), 2u);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(quick->result.snapshots[1].Contains(kReturnMessage));
  ExpectSameScreen(quick->result.snapshots[1], quick->result.snapshots[0]);

  auto waiting = RunEntries({"[X:OK]x"}, Keys({KeyWordOf('X'), kEsc}), {{Writer("OK.COM", &runs)}});
  ASSERT_EQ(waiting->result.snapshots.size(), 3u);
  EXPECT_EQ(waiting->result.snapshots[1].FindRow(kReturnMessage), 24);
}

TEST(ProgramEntriesScenario, MoreRowsComeBackAfterAChildThatLeft25) {
  const std::pair<pc::Adapter, int> screens[] = {{pc::Adapter::kVgaColour, 50},
                                                 {pc::Adapter::kEgaColour, 43}};
  for (const auto& [adapter, rows] : screens) {
    auto run = RunEntries(
        {"[X:ROWS25]x", "more"}, Keys({KeyWordOf('X'), kEsc}),
        {{pc::host::ProgramSwitchingTo25Rows("ROWS25.COM", "child at 25 rows")}, adapter, rows});
    const RunResult& r = run->result;
    ASSERT_EQ(r.snapshots.size(), 3u);
    EXPECT_EQ(r.snapshots[0].rows, rows);
    const Snapshot& wait = r.snapshots[1];
    EXPECT_EQ(wait.rows, 25);
    EXPECT_EQ(Trimmed(wait.Row(1)), "child at 25 rows");
    EXPECT_EQ(wait.FindRow(kReturnMessage), 24);
    const Snapshot& back = r.snapshots[2];
    EXPECT_EQ(back.rows, rows);
    EXPECT_EQ(back.biosRows, rows - 1);
    ExpectSameScreen(back, r.snapshots[0]);  // the bottom bar on the last row again
    EXPECT_EQ(viewer::view.screenRows, rows);
  }
}

TEST(ProgramEntriesScenario, WithoutEmsTheImageWaitsInTheSwapFileOnDriveC) {
  bool swapFileThere = false, imageAway = false;
  pc::InProcessProgram child{"OK.COM", 0x0100, 0, [&] {
                               swapFileThere = pc::dos::FindFirst("C:\\RLSWAP2.$$$", 0x3F) == 0;
                               // The viewer's image is away: its memory holds the child's pattern.
                               imageAway =
                                   pc::ReadByte(pc::Layout().bookText) == pc::kChildMemoryFill;
                             }};
  // A fresh file under the first name: the second is taken.
  auto run =
      RunEntries({"[X-P:OK]x"}, Keys({KeyWordOf('X')}), {{child}, pc::Adapter::kVgaColour, 25, 0},
                 [](EntryRun& r) { TempDrives::Write(r.drives.C("rlswap1.$$$"), "fresh"); });
  EXPECT_TRUE(swapFileThere);
  EXPECT_TRUE(imageAway);
  EXPECT_EQ(launcher::launch.execStatus, 0);
  EXPECT_FALSE(std::filesystem::exists(run->drives.C("rlswap2.$$$")));
  EXPECT_TRUE(std::filesystem::exists(run->drives.C("rlswap1.$$$")));
  ExpectSameScreen(run->result.Last(), run->result.snapshots[0]);
}

TEST(ProgramEntriesScenario, AHostProgramGetsItsArgumentsNeverAShellLine) {
  auto run = RunEntries({"[X-P:show one $HOME;id]x"}, Keys({KeyWordOf('X')}), {}, [](EntryRun& r) {
    TempDrives::Script(r.drives.C("Bin/show"), "printf '%s|' \"$@\"; pwd");
  });
  const RunResult& r = run->result;
  ASSERT_EQ(r.hostChildren.size(), 1u);
  const HostChildRun& child = r.hostChildren[0];
  EXPECT_EQ(child.child.path, run->drives.C("Bin/show").string());
  EXPECT_EQ(child.child.arguments, (std::vector<std::string>{"one", "$HOME;id"}));
  EXPECT_EQ(child.output, "one|$HOME;id|" + run->drives.C().string() + "\n");
  EXPECT_EQ(r.stdOut, "Executing SHOW\r\n");
  EXPECT_EQ(viewer::view.screenRows, 25);
}

}  // namespace
}  // namespace scenario
