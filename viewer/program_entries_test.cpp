// Program entries: the entry syntax (options, description, command, program
// name and parameters), the lines that count as entries, and the steps
// through the text window that wrap round.

#include "viewer/program_entries.h"

#include <gtest/gtest.h>

#include "viewer/startup_fixture_test_support.h"
#include "viewer/viewer_state.h"

namespace viewer {
namespace {

using testing::L;
using testing::TestBook;
using testing::ViewerTest;

TEST(ProgramEntrySyntax, OptionsNameAndParametersComeFromTheEntry) {
  struct Case {
    const char* entry;
    const char* name;
    const char* params;
    bool noPause, noSwap;
  };
  const Case cases[] = {
      {"[X -S -P:PROG.EXE /Q]Run it", "PROG.EXE", "/Q", true, true},
      {"[X-p:prog one two ]x", "PROG", "one two ", true, false},  // trailing blanks stay
      {"[X Show the demo:DEMO]Demo", "DEMO", "", false, false},
      {"[X: DEMO]label", "", "DEMO", false, false},  // no name: the blank follows the ":"
      {"[X -PS:A]x", "A", "", true, false},          // one letter counts after "-"
      {"[X -P -S -X:B]x", "B", "", true, true},      // a third option is description
      {"[X -s Some -p words:C]x", "C", "", false, true},
      {"[X:prog   ]x", "PROG", "", false, false},      // blanks alone: no parameters
      {"[X:prog args", "PROG", "args", false, false},  // no "]": to the end of the line
      {"[X:]]x", "]", "", false, false},               // the "]" must stand two after the ":"
      {"[X no colon]x", "", "", false, false},
      {"[X ends in colon:", "", "", false, false},
      {"[X:Dir\\Game.Com   a  b]", "DIR\\GAME.COM", "a  b", false, false},
      {"[X:tool -Sx]label", "TOOL", "-Sx", false, false},
  };
  for (const Case& c : cases) {
    programEntry.noPause = !c.noPause;
    programEntry.noSwap = !c.noSwap;
    LenString text = L(c.entry);
    LenString params = L("old");
    ParseProgramEntry(text, params);
    EXPECT_EQ(ToStd(text), c.name) << c.entry;
    EXPECT_EQ(ToStd(params), c.params) << c.entry;
    EXPECT_EQ(programEntry.noPause, c.noPause) << c.entry;
    EXPECT_EQ(programEntry.noSwap, c.noSwap) << c.entry;
  }
}

class ProgramLinesTest : public ViewerTest {};

TEST_F(ProgramLinesTest, EntriesAreLinesThatBeginWithTheMarker) {
  TestBook book;
  book.Line("[X:A]first").Line(" [X:B]indented").Line("[x:C]lower").Line("[XD").Line("plain");
  book.Line(std::string("\x00[\x01X\x01", 5));  // a run line whose text is "[X"
  Boot(book);
  ViewerSetup();
  EXPECT_TRUE(IsProgramLine(1));
  EXPECT_FALSE(IsProgramLine(2));
  EXPECT_FALSE(IsProgramLine(3));
  EXPECT_TRUE(IsProgramLine(4));
  EXPECT_FALSE(IsProgramLine(5));
  EXPECT_FALSE(IsProgramLine(6));
  EXPECT_FALSE(IsProgramLine(7));  // past the end of the book
  EXPECT_FALSE(IsProgramLine(0));
}

TEST_F(ProgramLinesTest, StepsWrapRoundWithinTheWindow) {
  TestBook book;
  book.Lines(100);
  Boot(book);
  ViewerSetup();
  SetTopLine(10);  // the window shows lines 11 to 33
  uint16_t line = 33;
  StepWithinPage(true, line);
  EXPECT_EQ(line, 11);
  StepWithinPage(false, line);
  EXPECT_EQ(line, 33);
  StepWithinPage(false, line);
  EXPECT_EQ(line, 32);
  line = 10;  // the start of a selection: the line above the window
  StepWithinPage(true, line);
  EXPECT_EQ(line, 11);
}

}  // namespace
}  // namespace viewer
