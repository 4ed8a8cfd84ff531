// Tests of sending to a file: the exact bytes of the whole book, a section
// and a screen of a book with every kind of line; whole buffers to a disk
// file and every write at once to a device; names that cannot be created;
// writes that fail part-way and at the close; Esc during the output; the
// questions left without a change on disk; the standard output for the
// empty name.
#include "viewer/send_to_file.h"

#include "pc/dos/dos.h"
#include "pc/dos/kernel.h"
#include "pc/machine/hooks_test_support.h"
#include "viewer/output_book_test_support.h"

namespace viewer::output_testing {
namespace {

// The book's lines as the file shows them; nullptr for a line left out.
const char* const kSentLines[] = {
    nullptr,  // there is no line 0
    "  Front matter with the nation",
    nullptr,  // screen only
    "  ",     // the mark of section One
    "  A <bold> and <italic> and <under> word",
    "  Tab        here",
    "  Form feed",
    "  Tildeinsidetext",
    "  [X-P:echo hi]Run me",
    "  =====AAA",
    "  ****  ",
    "box",    // the margin and the box-drawing bytes, below
    nullptr,  // screen only
    "  ",     // the mark of section Two
    "  Second section line",
    "long",  // the margin and the long line, cut to 255, below
    "  ",
    "  Last line",
};

// The file for lines first to last of the book.
std::string Sent(int first, int last) {
  std::string file = CrLf(2);
  for (int n = first; n <= last; ++n) {
    const char* line = kSentLines[n];
    if (line == nullptr) continue;
    const std::string text = std::string(line) == "box"    ? "  " + kBoxBytes
                             : std::string(line) == "long" ? "  " + LongText().substr(0, 253)
                                                           : line;
    file += text + CrLf();
  }
  return file;
}

class SendToFileTest : public OutputTest {
 protected:
  // T's keys: the range answer, the name typed, Enter.
  static std::vector<uint16_t> Send(char range, const std::string& name) {
    return std::vector<uint16_t>{Key(range)} + Typed(name) + std::vector<uint16_t>{kEnterKey};
  }
  std::string BottomRow() const { return Row(view.screenRows); }
};

TEST_F(SendToFileTest, TheFileHoldsTheRangeLineByLine) {
  struct Case {
    const char* name;
    char range;
    uint16_t firstShown;
    int first, last;
  };
  const Case cases[] = {
      {"WholeBook", 'W', 5, 1, 17},
      {"SectionOne", 'S', 5, 4, 13},  // with the next section's mark
      {"SectionTwo", 's', 16, 14, 17},
      {"Screen", 'C', 2, 2, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(EveryKindOfLine());
    ShowLine(c.firstShown);
    Script(Send(c.range, "out.txt"));
    SendTextToFile();
    EXPECT_TRUE(ScriptUsedUp());
    EXPECT_EQ(HostFile("out.txt"), Sent(c.first, c.last));
    // The status row while the lines go out names the file in capitals.
    ASSERT_FALSE(frontEnd_.result.pollShots.empty());
    EXPECT_EQ(frontEnd_.result.pollShots.front().LastRow().substr(0, 31),
              " . . . sending text to OUT.TXT ");
    EXPECT_EQ(BottomRow().substr(0, 4), " L: ");
    EXPECT_EQ(sendToFile.outputFileName, "out.txt");
    EXPECT_FALSE(decoder.isRunLine);
  }
}

// A disk file receives the text in writes of 1,024 bytes and one shorter
// last write at the close; a device receives each write at once.
TEST_F(SendToFileTest, DiskFilesGetWholeBuffersDevicesEveryWrite) {
  Load(NumberedLines(500));
  Script(Send('W', "big.txt"));
  SendTextToFile();
  const std::string file = HostFile("big.txt");
  ASSERT_GT(file.size(), 4 * 1024u);
  EXPECT_EQ(file.substr(0, 12), CrLf(2) + "Line 1" + CrLf());
  EXPECT_EQ(pc::hooks::Dos().diskWrites, (file.size() + 1023) / 1024);

  Load(NumberedLines(500));
  ShowLine(1);
  Script(Send('C', "prn") + std::vector<uint16_t>{kEnterKey});
  SendTextToFile();
  EXPECT_TRUE(ScriptUsedUp());
  std::string expected = CrLf(2);
  for (int n = 1; n <= 23; ++n) expected += "Line " + std::to_string(n) + CrLf();
  EXPECT_EQ(Printed(), expected);
  // Two empty lines, then each character and each line end.
  EXPECT_EQ(pc::hooks::Printer().writes, 2u + 23u + expected.size() - 4 - 2 * 23);
  EXPECT_EQ(pc::hooks::Dos().diskWrites, 0u);
}

// Names that cannot be created: the message names the file as typed; a
// file that opens for reading gets the overwrite question first; nothing on
// disk changes.
TEST_F(SendToFileTest, NamesThatCannotBeCreated) {
  struct Case {
    const char* name;
    const char* typed;
    bool asksFirst;
  };
  const Case cases[] = {
      {"ReadOnlyFile", "Locked.txt", true},
      {"ADirectory", "adir", false},
      {"AFolderThatIsNotThere", "nodir\\out.txt", false},
      {"AnInvalidDrive", "Q:out.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(EveryKindOfLine());
    fs::create_directory(Path("adir"));
    PutHostFile("locked.txt", "keep me", fs::perms(0444));
    std::vector<uint16_t> keys = Send('W', c.typed);
    if (c.asksFirst) keys.push_back(Key('y'));
    keys.push_back(kEscKey);
    Script(keys);
    SendTextToFile();
    EXPECT_TRUE(ScriptUsedUp());
    const std::vector<Snapshot>& shots = frontEnd_.result.snapshots;
    ASSERT_GE(shots.size(), 2u);
    const std::string message = std::string("  Cannot create ") + c.typed + ".  Press Esc.  ";
    EXPECT_EQ(shots.back().LastRow().substr(0, message.size()), message);
    const std::string question = " File already exists, Overwrite? (Y/N) Y ";
    EXPECT_EQ(shots[shots.size() - 2].LastRow().substr(0, question.size()) == question,
              c.asksFirst);
    EXPECT_EQ(HostFile("locked.txt"), "keep me");
    EXPECT_TRUE(fs::is_directory(Path("adir")));
    EXPECT_FALSE(fs::exists(Path("nodir")));
    EXPECT_EQ(BottomRow().substr(0, 4), " L: ");
  }
}

// A write that the disk does not take ends the output with the message; the
// file keeps what reached the disk. The last buffer goes out at the close,
// and a failure there is a write error too.
TEST_F(SendToFileTest, AFailedWriteEndsWithTheMessageAndKeepsTheFile) {
  struct Case {
    const char* name;
    int lines;
    uint32_t failingWrite;
    size_t kept;
  };
  const Case cases[] = {
      {"SecondBuffer", 500, 2, 1024},
      {"FirstBuffer", 500, 1, 0},
      {"AtTheClose", 20, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(NumberedLines(c.lines));
    pc::hooks::Dos().diskFullAtWrite = c.failingWrite;
    Script(Send('W', "full.txt") + std::vector<uint16_t>{kEscKey});
    SendTextToFile();
    EXPECT_TRUE(ScriptUsedUp());
    ASSERT_FALSE(frontEnd_.result.snapshots.empty());
    EXPECT_EQ(frontEnd_.result.snapshots.back().LastRow().substr(0, 33),
              "  File write error.  Press Esc.  ");
    ASSERT_TRUE(fs::exists(Path("full.txt")));
    EXPECT_EQ(HostFile("full.txt").size(), c.kept);
    EXPECT_EQ(BottomRow().substr(0, 4), " L: ");
    // The file is closed: beside the standard handles only the printer's is open.
    for (uint16_t h = 6; h < pc::kHandleCount; ++h) EXPECT_EQ(pc::FileOfHandle(h), nullptr) << h;
  }
}

// Esc during the output, also while the last line is written, erases the
// partial file; other files stay; the page is drawn again.
TEST_F(SendToFileTest, EscDuringTheOutputErasesThePartialFile) {
  struct Case {
    const char* name;
    int linesBeforeEsc;  // lines written before the poll that finds Esc
    int lines;
  };
  const Case cases[] = {{"AfterTheFirstLine", 1, 500}, {"AtTheLastLine", 23, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(NumberedLines(c.lines));
    PutHostFile("other.txt", "untouched");
    ShowLine(1);
    std::vector<ScriptKey> polled(static_cast<size_t>(c.linesBeforeEsc - 1), {Key('x'), true});
    polled.push_back({kEscKey, true});
    Script(Send('W', "part.txt"), polled);
    SendTextToFile();
    EXPECT_TRUE(ScriptUsedUp());
    EXPECT_EQ(frontEnd_.result.polls, c.linesBeforeEsc);
    EXPECT_FALSE(fs::exists(Path("part.txt")));
    EXPECT_EQ(HostFile("other.txt"), "untouched");
    EXPECT_EQ(Row(2).substr(0, 7), "Line 1 ");
    EXPECT_EQ(BottomRow().substr(0, 4), " L: ");
  }
}

// Esc at the range or at the name, N or Esc at the overwrite question:
// nothing is written and the name stays for the next T.
TEST_F(SendToFileTest, QuestionsLeftWithoutAChange) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
  };
  const Case cases[] = {
      {"EscAtTheRange", {kEscKey}},
      {"EscAtTheName", {Key('W'), Key('x'), kEscKey}},
      {"NAtTheQuestion", {Key('W'), kEnterKey, Key('n')}},
      {"EscAtTheQuestion", {Key('W'), kEnterKey, kF1Key, Key('q'), kEscKey}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(EveryKindOfLine());
    PutHostFile("out.txt", "old");
    sendToFile.outputFileName = L("OUT.TXT");
    Script(c.keys);
    SendTextToFile();
    EXPECT_TRUE(ScriptUsedUp());
    EXPECT_EQ(HostFile("out.txt"), "old");
    EXPECT_EQ(sendToFile.outputFileName, "OUT.TXT");
    EXPECT_EQ(pc::hooks::Dos().diskWrites, 0u);
    EXPECT_EQ(BottomRow().substr(0, 4), " L: ");
  }
}

// The empty name is the standard input for the existence test (so the
// question comes) and the standard output for the text; neither handle is
// closed, and an Esc tries to erase a file without a name, which fails
// quietly.
TEST_F(SendToFileTest, TheEmptyNameIsTheStandardOutput) {
  Load(EveryKindOfLine());
  std::string out;
  pc::SetStdOutSink([&out](std::string_view text) { out.append(text); });
  Script({Key('W'), kEnterKey, Key('Y')});
  SendTextToFile();
  EXPECT_TRUE(ScriptUsedUp());
  EXPECT_EQ(out, Sent(1, 17));
  EXPECT_NE(pc::FileOfHandle(pc::dos::kStdIn), nullptr);
  EXPECT_NE(pc::FileOfHandle(pc::dos::kStdOut), nullptr);

  out.clear();
  PutHostFile("other.txt", "untouched");
  Script({Key('W'), kEnterKey, kEnterKey}, {{kEscKey, true}});
  SendTextToFile();
  EXPECT_TRUE(ScriptUsedUp());
  EXPECT_EQ(out, Sent(1, 1));
  EXPECT_EQ(HostFile("other.txt"), "untouched");
  EXPECT_NE(pc::FileOfHandle(pc::dos::kStdOut), nullptr);
  EXPECT_EQ(BottomRow().substr(0, 4), " L: ");

  // Not redirected, the standard output is the console: the text shows on
  // the screen as DOS writes it there.
  pc::SetStdOutSink(nullptr);
  Script({Key('W'), kEnterKey, kEnterKey});
  SendTextToFile();
  EXPECT_TRUE(ScriptUsedUp());
  bool shown = false;
  for (int y = 1; y < view.screenRows; ++y) shown = shown || Row(y).rfind("  Last line ", 0) == 0;
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace viewer::output_testing
