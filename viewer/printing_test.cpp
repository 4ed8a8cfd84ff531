// Tests of printing: the exact printer streams of both printers for a book
// with every kind of line, short and multi-page ranges, the shortest and
// longest pages, a range that ends on a full page, an empty range, the
// pause with Yes and No, the alternative line characters; the questions
// and their defaults; the printer not ready at the start and a printer that
// stops taking bytes; Esc before the first byte and while printing.
#include "viewer/printing.h"

#include "pc/console/console.h"
#include "pc/dos/dos.h"
#include "pc/dos/kernel.h"
#include "pc/machine/hooks_test_support.h"
#include "viewer/output_book_test_support.h"
#include "viewer/send_to_file.h"

namespace viewer::output_testing {
namespace {

const std::string kEsc = "\x1b";

std::string Header(int page) {
  const std::string number = std::to_string(page);
  return std::string(73 - number.size(), ' ') + number + "." + CrLf(6);
}
std::string DotMatrixLength(int lines) {
  return kEsc + "C" + std::string(1, static_cast<char>(lines));
}
std::string LaserLength(int lines) {
  return kEsc + "&l" + std::to_string(lines) + "P";
}
// "Line first" to "Line last", each with its line end.
std::string Numbered(int first, int last) {
  std::string s;
  for (int n = first; n <= last; ++n) s += "Line " + std::to_string(n) + CrLf();
  return s;
}

// P's keys: the printer, the range, the page length (empty: the default),
// the pause, the line characters.
std::vector<uint16_t> Keys(char printer = 'E', char range = 'W', const std::string& pageLength = "",
                           char pause = 'N', char altChars = 'N') {
  return std::vector<uint16_t>{Key(printer), Key(range)} + Typed(pageLength) +
         std::vector<uint16_t>{kEnterKey, Key(pause), Key(altChars)};
}

class PrintingTest : public OutputTest {
 protected:
  void Print(const std::vector<uint16_t>& keys, const std::vector<ScriptKey>& polled = {}) {
    Script(keys, polled);
    PrintText();
    EXPECT_TRUE(ScriptUsedUp());
  }
  // The last rows that the key reads saw which begin with text.
  std::vector<std::string> RowsShown(const std::string& text) const {
    std::vector<std::string> rows;
    for (const Snapshot& s : frontEnd_.result.snapshots)
      if (s.LastRow().rfind(text, 0) == 0) rows.push_back(s.LastRow());
    return rows;
  }
  // The same, the first key read of each showing only: what a question offered.
  std::vector<std::string> RowsOffered(const std::string& text) const {
    std::vector<std::string> rows;
    bool showing = false;
    for (const Snapshot& s : frontEnd_.result.snapshots) {
      const bool shows = s.LastRow().rfind(text, 0) == 0;
      if (shows && !showing) rows.push_back(s.LastRow());
      showing = shows;
    }
    return rows;
  }
  // The printer's target emptied; it stays open for appending.
  void ClearPrinted() const { fs::resize_file(Path("lpt1.out"), 0); }
};

// The book through the dot matrix printer: control strings in place of the
// colour codes, a form feed and a new page at the form feed and at every
// mark but the one before the first section and the one on a page that has
// nothing yet, screen-only lines left out, the last page filled.
TEST_F(PrintingTest, DotMatrixStreamOfEveryKindOfLine) {
  Load(EveryKindOfLine());
  Print(Keys());
  const std::string expected =
      DotMatrixLength(66) + Header(1) + "  Front matter with the nation" + CrLf() + "  " + CrLf() +
      "  A " + kEsc + "Ebold" + kEsc + "F and " + kEsc + "4italic" + kEsc + "5 and " + kEsc +
      "-\x01under" + kEsc + "-" + std::string(1, '\0') + " word" + CrLf() + "  Tab        here" +
      CrLf() + "  Form\f" + Header(2) + "feed" + CrLf() + "  Tilde\f" + Header(3) + "insidetext" +
      CrLf() + "  [X-P:echo hi]Run me" + CrLf() + "  =====AAA" + CrLf() + "  ****  " + CrLf() +
      "  " + kBoxBytes + CrLf() + "  \f" + Header(4) + CrLf() + "  Second section line" + CrLf() +
      "  " + LongText().substr(0, 253) + CrLf() + "  " + CrLf() + "  Last line" + CrLf() +
      CrLf(66 - 6 - 5);
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(printing.pageNumber, 4);
  EXPECT_EQ(Row(view.screenRows).substr(0, 4), " L: ");
}

// The laser printer's strings, and the box-drawing bytes as plain
// characters: 18 of them become "-", "|" or "+", the others stay.
TEST_F(PrintingTest, LaserStreamWithAlternativeLineCharacters) {
  Load(EveryKindOfLine());
  ShowLine(4);
  Print(Keys('h', 'S', "", 'N', 'Y'));
  const std::string expected =
      LaserLength(66) + Header(1) + "  A " + kEsc + "(s5Bbold" + kEsc + "(s0B and " + kEsc +
      "(s1Sitalic" + kEsc + "(s0S and " + kEsc + "&dDunder" + kEsc + "&d@ word" + CrLf() +
      "  Tab        here" + CrLf() + "  Form\f" + Header(2) + "feed" + CrLf() + "  Tilde\f" +
      Header(3) + "insidetext" + CrLf() + "  [X-P:echo hi]Run me" + CrLf() + "  =====AAA" + CrLf() +
      "  ****  " + CrLf() + "  --||++++\xC1\xC2\xCB++\xB0" + CrLf() + "  \f" + Header(4) + CrLf() +
      CrLf(66 - 6 - 1);
  EXPECT_EQ(Printed(), expected);
  EXPECT_TRUE(printing.altLineChars);
}

// Every box-drawing byte the alternative characters replace, and its neighbours that stay.
TEST_F(PrintingTest, TheEighteenAlternativeCharacters) {
  Load(NumberedLines(1));
  printing.altLineChars = true;
  PrintJob job{false, 1};
  std::string all;
  for (int b = 0xB0; b <= 0xDF; ++b) all += static_cast<char>(b);
  for (char c : all) PrintChar(static_cast<uint8_t>(c), 1, job);
  std::string expected = all;
  for (size_t i = 0; i < all.size(); ++i) {
    const auto b = static_cast<uint8_t>(all[i]);
    if (b == 0xC4 || b == 0xCD) expected[i] = '-';
    if (b == 0xB3 || b == 0xBA) expected[i] = '|';
    for (int plus :
         {0xB4, 0xB9, 0xBB, 0xBC, 0xBF, 0xC0, 0xC3, 0xC5, 0xC8, 0xC9, 0xCC, 0xCE, 0xD9, 0xDA})
      if (b == plus) expected[i] = '+';
  }
  EXPECT_EQ(Printed(), expected);
}

// Page lengths 13 (one text line a page) and 199, the page ends of both
// printers, a range that ends on a full page and an empty range.
TEST_F(PrintingTest, PagesOfBothPrinters) {
  struct Case {
    const char* name;
    int lines;
    std::vector<uint16_t> keys;
    std::string expected;
  };
  const Case cases[] = {
      {"ShortestDotMatrix", 3, Keys('E', 'W', "13"),
       DotMatrixLength(13) + Header(1) + Numbered(1, 1) + "\f" + Header(2) + Numbered(2, 2) + "\f" +
           Header(3) + Numbered(3, 3) + CrLf(6)},
      {"ShortestLaser", 3, Keys('H', 'W', "13"),
       LaserLength(13) + Header(1) + Numbered(1, 1) + CrLf(6) + Header(2) + Numbered(2, 2) +
           CrLf(6) + Header(3) + Numbered(3, 3) + CrLf(6)},
      {"LongestLaser", 200, Keys('H', 'W', "199"),
       LaserLength(199) + Header(1) + Numbered(1, 187) + CrLf(6) + Header(2) + Numbered(188, 200) +
           CrLf(199 - 6 - 13)},
      {"LongestDotMatrix", 200, Keys('E', 'W', "199"),
       DotMatrixLength(199) + Header(1) + Numbered(1, 187) + "\f" + Header(2) + Numbered(188, 200) +
           CrLf(199 - 6 - 13)},
      {"EndsOnAFullPage", 4, Keys('E', 'W', "14"),
       DotMatrixLength(14) + Header(1) + Numbered(1, 2) + "\f" + Header(2) + Numbered(3, 4) +
           CrLf(6)},
      {"DefaultLength", 60, Keys('\r'),
       DotMatrixLength(66) + Header(1) + Numbered(1, 54) + "\f" + Header(2) + Numbered(55, 60) +
           CrLf(66 - 6 - 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(NumberedLines(c.lines));
    Print(c.keys);
    EXPECT_EQ(Printed(), c.expected);
  }
}

TEST_F(PrintingTest, AnEmptyRangePrintsTheFirstPageEmpty) {
  Load(EveryKindOfLine());
  // A damaged section table whose first section starts after the second:
  // the section range before it is empty.
  view.bookInfo->sectionStart[0].Set(14);
  view.bookInfo->sectionStart[1].Set(4);
  Print(Keys('E', 'S', "20"));
  EXPECT_EQ(Printed(), DotMatrixLength(20) + Header(1) + CrLf(20 - 6));
}

// A form feed breaks even right after a header; a mark on a page's first
// line does not.
TEST_F(PrintingTest, FormFeedsAlwaysBreakMarksNotOnAnEmptyPage) {
  bookmake::Book book = NumberedLines(1);
  bookmake::AddPlainLine(book, "\fFirst");
  bookmake::AddPlainLine(book, "~Mark");
  Load(book);
  Print(Keys('E', 'W', "13"));
  EXPECT_EQ(Printed(), DotMatrixLength(13) + Header(1) + Numbered(1, 1) + "\f" + Header(2) + "\f" +
                           Header(3) + "First" + CrLf() + "\f" + Header(4) + "Mark" + CrLf() +
                           CrLf(6));
}

// With the pause on, "Continue with next page" comes after every page end
// and forced break, never after the last page; No stops at once and becomes
// the default, also for the next print.
TEST_F(PrintingTest, ThePauseAfterEachPage) {
  bookmake::Book book = NumberedLines(4);
  bookmake::AddPlainLine(book, "Break\fhere");
  bookmake::AddPlainLine(book, "Line 6");
  Load(book);
  const std::string question = " Continue with next page ? (Y/N) ";
  Print(Keys('E', 'W', "14", 'Y') + std::vector<uint16_t>{kEnterKey, kEnterKey, kEnterKey});
  EXPECT_EQ(Printed(), DotMatrixLength(14) + Header(1) + Numbered(1, 2) + "\f" + Header(2) +
                           Numbered(3, 4) + "\f" + Header(3) + "Break\f" + Header(4) + "here" +
                           CrLf() + Numbered(6, 6) + CrLf(14 - 6 - 2));
  EXPECT_EQ(RowsShown(question + "Y ").size(), 3u);
  // The banner comes back after each Yes.
  ASSERT_FALSE(frontEnd_.result.pollShots.empty());
  EXPECT_EQ(frontEnd_.result.pollShots.back().LastRow().substr(0, 34),
            "  PRINTING (press Esc to cancel)  ");

  // Yes, then No: nothing follows the form feed just written.
  ClearPrinted();
  Print(Keys('E', 'W', "14", 'y') + std::vector<uint16_t>{Key('y'), Key('n')});
  EXPECT_EQ(Printed(), DotMatrixLength(14) + Header(1) + Numbered(1, 2) + "\f" + Header(2) +
                           Numbered(3, 4) + "\f");
  EXPECT_FALSE(printing.continueNextPage);

  // The next print offers No: Enter stops it at its first page end, and the
  // pause itself is offered as No again.
  ClearPrinted();
  frontEnd_.result.snapshots.clear();
  Print(Keys('H', 'W', "14", 'Y') + std::vector<uint16_t>{kEnterKey});
  EXPECT_EQ(Printed(), LaserLength(14) + Header(1) + Numbered(1, 2) + CrLf(6));
  EXPECT_EQ(RowsShown(question + "N ").size(), 1u);
  EXPECT_EQ(RowsShown(" Pause after each page ? (Y/N) N ").size(), 1u);
}

// The questions: the printer type with E as default, the range, the page
// length offered as 66 and then as the number just typed (66 after
// something that is no number), the range asked again first; the line
// characters offered as the last answer.
TEST_F(PrintingTest, TheQuestionsAndTheirDefaults) {
  Load(NumberedLines(2));
  printing.altLineChars = true;
  const std::vector<uint16_t> keys = std::vector<uint16_t>{kF1Key, Key('x'), Key('e'), Key('W')} +
                                     Typed("12") + std::vector<uint16_t>{kEnterKey, Key('W')} +
                                     Typed("200") + std::vector<uint16_t>{kEnterKey, Key('W')} +
                                     Typed("-5") + std::vector<uint16_t>{kEnterKey, Key('W')} +
                                     Typed("66 ") + std::vector<uint16_t>{kEnterKey, Key('W')} +
                                     std::vector<uint16_t>{kEnterKey, kEnterKey, kEnterKey};
  Print(keys);
  EXPECT_EQ(Printed(), DotMatrixLength(66) + Header(1) + Numbered(1, 2) + CrLf(66 - 6 - 2));
  const std::string printer =
      " <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? E ";
  EXPECT_EQ(RowsShown(printer).size(), 3u);
  const std::string lengthPrompt = " Printing page length: ";
  std::vector<std::string> offered;
  for (const std::string& row : RowsOffered(lengthPrompt))
    offered.push_back(row.substr(lengthPrompt.size(), 4));
  EXPECT_EQ(offered, (std::vector<std::string>{"66  ", "12  ", "200 ", "-5  ", "66  "}));
  EXPECT_EQ(RowsOffered(" <W>hole manuscript").size(), 5u);
  EXPECT_EQ(RowsShown(" Use alternative line drawing characters ? (Y/N) Y ").size(), 1u);
  EXPECT_EQ(printing.pageLength, 66);
}

// The channel is LPT1, a device in raw mode, so that every byte reaches the
// printer unchanged; it stays open.
TEST_F(PrintingTest, TheChannelIsLpt1InRawMode) {
  Load(NumberedLines(1));
  const TextFile& lst = printerChannel.lst;
  ASSERT_TRUE(lst.open);
  EXPECT_TRUE(lst.device);
  uint16_t info = 0;
  ASSERT_EQ(pc::dos::GetDeviceInfo(lst.handle, &info), 0);
  EXPECT_EQ(info & (pc::dos::kDeviceIsDevice | pc::dos::kDeviceRaw),
            pc::dos::kDeviceIsDevice | pc::dos::kDeviceRaw);
  EXPECT_EQ(pc::FileOfHandle(lst.handle)->device, pc::DeviceKind::kPrn);
  EXPECT_EQ(IoResult(), 0);
}

TEST_F(PrintingTest, TheReadyBitsOfTheStatus) {
  Load(NumberedLines(1));
  struct Case {
    int status;
    bool ready;
  };
  const Case cases[] = {{0x90, true},  {0xD0, true},  {0x97, true},  {0xD7, true},
                        {0x98, false}, {0xB0, false}, {0x10, false}, {0x80, false},
                        {0x00, false}, {0xFF, false}, {0x18, false}};
  for (const Case& c : cases) {
    pc::hooks::Printer().status = c.status;
    EXPECT_EQ(PrinterReady(), c.ready) << std::hex << c.status;
  }
}

// Not ready at the start: the bell, the message until Esc, nothing asked or
// sent. A printer that stops taking bytes ends the print the same way, with
// nothing more sent after the failed write.
TEST_F(PrintingTest, APrinterThatIsNotReady) {
  Load(NumberedLines(3));
  pc::hooks::Printer().status = 0x08;
  const unsigned bells = pc::console::BellCount();
  Print({Key('E'), kEnterKey, kEscKey});
  EXPECT_EQ(pc::console::BellCount(), bells + 1);
  EXPECT_FALSE(fs::exists(Path("lpt1.out")));
  ASSERT_EQ(frontEnd_.result.snapshots.size(), 3u);
  for (const Snapshot& s : frontEnd_.result.snapshots)
    EXPECT_EQ(s.LastRow().substr(0, 34), "  Printer not ready.  Press Esc.  ");
  EXPECT_EQ(Row(view.screenRows).substr(0, 4), " L: ");

  // The page-length command, the header (its number line and six line
  // ends) and three characters are taken, the twelfth write is not.
  pc::hooks::Printer().status = -1;
  pc::hooks::Printer().failAtWrite = 12;
  frontEnd_.result.snapshots.clear();
  Print(Keys() + std::vector<uint16_t>{kEnterKey, kEscKey});
  EXPECT_EQ(Printed(), DotMatrixLength(66) + Header(1) + "Lin");
  EXPECT_EQ(pc::console::BellCount(), bells + 2);
  EXPECT_EQ(RowsShown("  Printer not ready.  Press Esc.  ").size(), 2u);
  EXPECT_EQ(Row(view.screenRows).substr(0, 4), " L: ");
}

// Esc at a question sends nothing; a key with the value 27 while printing
// (also an extended one) stops before the next line, without page end or
// fill; other keys are dropped.
TEST_F(PrintingTest, EscBeforeAndWhilePrinting) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    std::vector<ScriptKey> polled;
    std::string expected;
  };
  const std::string start = DotMatrixLength(66) + Header(1);
  const Case cases[] = {
      {"AtThePrinter", {kEscKey}, {}, ""},
      {"AtTheRange", {Key('E'), kEscKey}, {}, ""},
      {"AtThePageLength", {Key('E'), Key('W'), kEscKey}, {}, ""},
      {"BeforeTheThirdLine",
       Keys(),
       {{Key('x'), true}, {kF1Key, true}, {kEscKey, true}},
       start + Numbered(1, 2)},
      {"ExtendedBeforeTheFirstLine", Keys(), {{kExtended27Key, true}}, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(NumberedLines(100));
    Print(c.keys, c.polled);
    EXPECT_EQ(Printed(), c.expected);
    EXPECT_EQ(Row(view.screenRows).substr(0, 4), " L: ");
  }
}

}  // namespace
}  // namespace viewer::output_testing
