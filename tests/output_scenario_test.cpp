// Whole-program scenarios of sending to a file and printing on the headless
// front end, with drive C: and the printer in a temporary folder: the
// questions and the defaults they offer from one command to the next, the
// overwrite question, a read-only file, the empty name as the standard
// output, a device name, the name kept after a cancel and after a failure,
// the printer not ready, and the commands a book does not offer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "front/headless/headless.h"
#include "front/key_words.h"
#include "pc/console/console.h"
#include "pc/dos/temp_drives_test_support.h"
#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/book_model.h"
#include "viewer/book_carrier.h"
#include "viewer/startup.h"

namespace {

namespace host = pc::host;
namespace fs = std::filesystem;
using Drives = pc::testing::TempDrives;

const std::string kPrinterQuestion =
    " <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? E ";
const std::string kRangeQuestion =
    " <W>hole manuscript, <S>ection only, or s<C>reen only ? (or Esc) S ";
const std::string kOverwrite = " File already exists, Overwrite? (Y/N) Y ";
const std::string kNamePrompt = " Filename to send to: ";

host::Script Typed(const std::string& text) {
  return host::Keys(text);
}
host::Script K(char ch) {
  return host::Key(host::KeyWordOf(ch));
}

// A book of two sections with a margin of 1: "Intro", then "One" with
// lines "a1" to "a3", then "Two" with "b1" and "b2".
bookmake::Book TwoSections(int outputOptions = bookmake::kOutputBoth) {
  bookmake::Book book;
  bookmake::SetTitle(book, "Output scenarios");
  book.leftMargin = 1;
  book.outputOptions = outputOptions;
  bookmake::AddPlainLine(book, "Intro");
  bookmake::AddSection(book, "One");
  for (const char* line : {"a1", "a2", "a3"}) bookmake::AddPlainLine(book, line);
  bookmake::AddSection(book, "Two");
  for (const char* line : {"b1", "b2"}) bookmake::AddPlainLine(book, line);
  return book;
}
// What a file receives for the lines of the book from first to last.
std::string SentLines(int first, int last) {
  const char* const lines[] = {"", " Intro", " ", " a1", " a2", " a3", " ", " b1", " b2"};
  std::string file = "\r\n\r\n";
  for (int n = first; n <= last; ++n) file += std::string(lines[n]) + "\r\n";
  return file;
}

class OutputScenarioTest : public ::testing::Test {
 protected:
  // The program with the book; the section menu that opens first is left
  // with Esc, then the script runs and Q ends the program.
  host::ScenarioRun Play(const bookmake::Book& book, const host::Script& script,
                         bool printer = true) {
    bookmake::Problem problem;
    EXPECT_TRUE(bookmake::BuildBlocks(book, viewer::CarrierFragmentTable(), blocks_, problem))
        << bookmake::Describe(problem);
    host::Scenario s;
    s.config.driveCRoot = folder_.string();
    s.config.workingDirectory = folder_.string();
    if (printer) s.config.printerPath = (folder_ / "printer.out").string();
    s.image = viewer::CarrierImage();
    s.image.bookBlocks = blocks_.data();
    host::ScenarioRun run =
        host::RunScenario(s, host::Key(host::kEsc) + script + K('q'), viewer::ProgramMain);
    EXPECT_TRUE(run.loaded);
    EXPECT_TRUE(run.result.Exited(0));
    return run;
  }

  std::string HostFile(const std::string& name) const { return Drives::Read(folder_ / name); }
  void PutHostFile(const std::string& name, const std::string& bytes,
                   fs::perms rights = fs::perms(0644)) const {
    Drives::Write(folder_ / name, bytes, rights);
  }

  // The bottom rows the program showed at its key reads that begin with text,
  // the first of each showing only.
  static std::vector<std::string> Offered(const host::RunResult& r, const std::string& text) {
    std::vector<std::string> rows;
    bool showing = false;
    for (const host::Snapshot& s : r.snapshots) {
      const std::string& row = s.Row(s.rows);
      const bool shows = row.rfind(text, 0) == 0;
      if (shows && !showing) rows.push_back(row);
      showing = shows;
    }
    return rows;
  }
  // What the name prompt offered each time, blanks at its end dropped.
  static std::vector<std::string> NamesOffered(const host::RunResult& r) {
    std::vector<std::string> names;
    for (std::string row : Offered(r, kNamePrompt)) {
      row = row.substr(kNamePrompt.size(), 37);
      names.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
    }
    return names;
  }

  Drives drives_;
  const fs::path folder_ = drives_.C();
  std::vector<uint8_t> blocks_;
};

// The range question offers S; the name starts empty and is then offered
// again; a file of that name gets the overwrite question, whose Enter
// overwrites it.
TEST_F(OutputScenarioTest, SendToFileQuestionsAndDefaults) {
  const host::ScenarioRun run = Play(
      TwoSections(), host::Key(host::kDown) + host::Key(host::kDown) + K('t') +
                         host::Key(host::kEnter) + Typed("notes.txt") + host::Key(host::kEnter) +
                         K('T') + K('w') + host::Key(host::kEnter) + host::Key(host::kEnter));
  const host::RunResult& r = run.result;
  EXPECT_EQ(Offered(r, kRangeQuestion).size(), 2u);
  EXPECT_EQ(NamesOffered(r), (std::vector<std::string>{"", "notes.txt"}));
  EXPECT_EQ(Offered(r, kOverwrite).size(), 1u);
  EXPECT_EQ(HostFile("notes.txt"), SentLines(1, 8));
  // The bottom bar is back after each output.
  EXPECT_EQ(r.Last().Row(25).substr(0, 4), " L: ");
}

// A read-only file can be opened for reading, so the question comes; Y
// then fails to create it and the message names it; the file stays.
TEST_F(OutputScenarioTest, AReadOnlyFileGetsTheQuestionThenCannotCreate) {
  PutHostFile("locked.txt", "mine", fs::perms(0444));
  const host::ScenarioRun run =
      Play(TwoSections(), K('t') + K('w') + Typed("LOCKED.TXT") + host::Key(host::kEnter) + K('y') +
                              host::Key(host::kEnter) + host::Key(host::kEsc));
  const host::RunResult& r = run.result;
  EXPECT_EQ(Offered(r, kOverwrite).size(), 1u);
  const std::vector<std::string> message = Offered(r, "  Cannot create LOCKED.TXT.  Press Esc.  ");
  EXPECT_EQ(message.size(), 1u);
  EXPECT_EQ(HostFile("locked.txt"), "mine");
}

// The empty name: the overwrite question (the standard input opens), then
// the text on the standard output; a device name opens like a file, and
// the text goes to the printer.
TEST_F(OutputScenarioTest, TheEmptyNameAndADeviceName) {
  const host::ScenarioRun run =
      Play(TwoSections(), K('t') + K('w') + host::Key(host::kEnter) + K('y') + K('t') + K('w') +
                              Typed("prn") + host::Key(host::kEnter) + host::Key(host::kEnter));
  const host::RunResult& r = run.result;
  EXPECT_EQ(Offered(r, kOverwrite).size(), 2u);
  EXPECT_EQ(r.stdOut, SentLines(1, 8));
  EXPECT_EQ(HostFile("printer.out"), SentLines(1, 8));
}

// The name stays for the next T after a failure and after a cancel, at the
// name, at the question and during the output.
TEST_F(OutputScenarioTest, TheNameIsOfferedAgainAfterACancelOrAFailure) {
  PutHostFile("here.txt", "old");
  const host::ScenarioRun run =
      Play(TwoSections(), K('t') + K('w') + Typed("gone\\x.txt") + host::Key(host::kEnter) +
                              host::Key(host::kEsc) + K('t') + K('w') + host::Key(host::kEsc) +
                              K('t') + K('w') + Typed("here.txt") + host::Key(host::kEnter) +
                              K('n') + K('t') + K('w') + host::Key(host::kEnter) +
                              host::Together({host::kEnter, host::kEnter, host::kEsc}) + K('t') +
                              K('w') + host::Key(host::kEsc));
  const host::RunResult& r = run.result;
  EXPECT_EQ(NamesOffered(r),
            (std::vector<std::string>{"", "gone\\x.txt", "gone\\x.txt", "here.txt", "here.txt"}));
  EXPECT_EQ(Offered(r, "  Cannot create gone\\x.txt.  Press Esc.  ").size(), 1u);
  // Esc during the output erased the file it was writing.
  EXPECT_FALSE(fs::exists(folder_ / "here.txt"));
}

// P: the printer question offers E, the range S, the page length 66 at
// every print; the pause is offered as No every time, the line characters
// as the last answer.
TEST_F(OutputScenarioTest, PrintQuestionsAndDefaults) {
  const host::Script print = K('p') + host::Key(host::kEnter) + host::Key(host::kEnter);
  const host::ScenarioRun run =
      Play(TwoSections(), print + Typed("20") + host::Key(host::kEnter) + K('n') + K('y') + print +
                              host::Key(host::kEnter) + host::Key(host::kEnter) +
                              host::Key(host::kEnter));
  const host::RunResult& r = run.result;
  EXPECT_EQ(Offered(r, kPrinterQuestion).size(), 2u);
  EXPECT_EQ(Offered(r, kRangeQuestion).size(), 2u);
  EXPECT_EQ(Offered(r, " Printing page length: 66 ").size(), 2u);
  EXPECT_EQ(Offered(r, " Pause after each page ? (Y/N) N ").size(), 2u);
  const std::string alternative = " Use alternative line drawing characters ? (Y/N) ";
  EXPECT_EQ(Offered(r, alternative + "N ").size(), 1u);
  EXPECT_EQ(Offered(r, alternative + "Y ").size(), 1u);
  // Section One (the window starts before it), lines 3 to 6, on pages of
  // 20 and then of 66 lines: the mark of section Two breaks the page.
  const auto header = [](int page) {
    std::string h = std::string(72, ' ') + std::to_string(page) + ".";
    for (int i = 0; i < 6; ++i) h += "\r\n";
    return h;
  };
  const auto fill = [](int lines) {
    std::string f;
    for (int i = 0; i < lines; ++i) f += "\r\n";
    return f;
  };
  const std::string section = header(1) + " a1\r\n a2\r\n a3\r\n \f" + header(2) + "\r\n";
  const std::string first = "\033C\x14" + section + fill(20 - 6 - 1);
  const std::string second = "\033CB" + section + fill(66 - 6 - 1);
  EXPECT_EQ(HostFile("printer.out"), first + second);
}

// No target for LPT1: the bell, "Printer not ready" until Esc, nothing asked.
TEST_F(OutputScenarioTest, NoPrinter) {
  const host::ScenarioRun run =
      Play(TwoSections(), K('p') + host::Key(host::kEnter) + host::Key(host::kEsc), false);
  const host::RunResult& r = run.result;
  EXPECT_EQ(Offered(r, "  Printer not ready.  Press Esc.  ").size(), 1u);
  EXPECT_TRUE(Offered(r, kPrinterQuestion).empty());
  EXPECT_EQ(pc::console::BellCount(), 1u);
}

// P and T only where the book offers them.
TEST_F(OutputScenarioTest, CommandsTheBookDoesNotOffer) {
  struct Case {
    int outputOptions;
    bool print, file;
  };
  const Case cases[] = {{bookmake::kOutputNone, false, false},
                        {bookmake::kOutputPrint, true, false},
                        {bookmake::kOutputFile, false, true},
                        {bookmake::kOutputBoth, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outputOptions);
    // Esc only where a question comes: in the main loop it opens the menu.
    const host::Script escape = host::Key(host::kEsc);
    const host::ScenarioRun run =
        Play(TwoSections(c.outputOptions),
             (c.print ? K('p') + escape : K('p')) + (c.file ? K('t') + escape : K('t')));
    EXPECT_EQ(Offered(run.result, kPrinterQuestion).size(), c.print ? 1u : 0u);
    EXPECT_EQ(Offered(run.result, kRangeQuestion).size(), c.file ? 1u : 0u);
  }
}

}  // namespace
