// The writer against the viewer's own line decoder and page painter: every
// kind of line that the writer stores, packed or not, gives back through
// GetLineText and ReadRunTriplet the text and the runs it was made from, and
// DrawLine paints it as its text says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/machine/machine.h"
#include "screen/screen_writer.h"
#include "tools/bookmake/block_builder.h"
#include "viewer/book_carrier.h"
#include "viewer/line_decoder.h"
#include "viewer/page_painter.h"
#include "viewer/viewer_state.h"

namespace bookmake {
namespace {

// The blocks are a member because viewer::view keeps pointers into them after Show returns; they
// must not be resized between Show and the reads.
class ViewerReadsBooksTest : public ::testing::Test {
 protected:
  void Show(const Book& book) {
    Problem problem;
    // Built with the same table that view.fragmentTable gets below, so that codes expand to the
    // fragments they were packed from. A failure here returns from Show, not from the test that
    // called it.
    ASSERT_TRUE(BuildBlocks(book, viewer::CarrierFragmentTable(), blocks, problem))
        << Describe(problem);
    viewer::ViewerStateInit();
    viewer::LineDecoderInit();
    viewer::view.bookInfo = reinterpret_cast<viewer::BookDescriptor*>(blocks.data());
    viewer::view.bookText =
        reinterpret_cast<viewer::BookText*>(blocks.data() + viewer::kDescriptorBytes);
    viewer::view.fragmentTable =
        reinterpret_cast<const viewer::FragmentTable*>(viewer::CarrierFragmentTable());
    viewer::view.totalLines = static_cast<uint16_t>(book.lines.size());
    viewer::view.normalAttr = 0x07;
  }
  std::vector<uint8_t> blocks;
};

// Plain lines of every kind the writer stores: verbatim markers, escapes
// and bytes that could be mistaken for others, box characters, colour codes,
// the hidden prefixes, an empty line and a section mark.
const std::vector<std::string>& SampleTexts() {
  using namespace std::string_literals;
  // The s suffix keeps the text after the embedded 0. The literal with the colour codes is split
  // after \x06 because the b of "bold" is a hexadecimal digit and would join the escape.
  static const std::vector<std::string> texts = {
      "The reader pages through the book, and the section that holds the line.",
      "\x01starts with one",
      "\x01\x1b one then escape",
      "inner \x1b and \0 bytes"s,
      "box \xC4\xC4 and the fragments",
      "codes \x06"
      "bold\x05 \x10it\x11 \x03un\x04 ~mark\x0c",
      "-C-screen only with the words",
      "[X-P:echo the section]the label",
      "",
      "~",
  };
  return texts;
}

std::string TextOf(uint16_t n) {
  return ToStd(viewer::GetLineText(n, true));
}

TEST_F(ViewerReadsBooksTest, PlainAndVerbatimLinesReadBackInBothKindsOfBook) {
  for (bool packed : {true, false}) {
    SCOPED_TRACE(packed ? "packed" : "unpacked");
    Book book;
    book.packed = packed;
    for (const std::string& t : SampleTexts()) AddPlainLine(book, t);
    AddPlainLine(book, "a\tb");
    AddVerbatimLine(book, "verbatim \xFE the");
    Show(book);
    // Line n is lines[n - 1]. Of the 12 lines, 1 to 10 must come back as written; the last two are
    // checked below, since the tab reads back as 8 blanks.
    for (std::size_t n = 1; n + 2 <= book.lines.size(); ++n)
      EXPECT_EQ(TextOf(static_cast<uint16_t>(n)), book.lines[n - 1].text);
    EXPECT_EQ(TextOf(static_cast<uint16_t>(book.lines.size() - 1)), "a        b");
    EXPECT_EQ(TextOf(static_cast<uint16_t>(book.lines.size())), "verbatim \xFE the");
    EXPECT_FALSE(viewer::decoder.isRunLine);
  }
}

TEST_F(ViewerReadsBooksTest, RunLinesReadBackTripletByTriplet) {
  // Values the run encoding must keep apart: 0 opens an escape, 13 ends a line, 9, 10, 13, 26 and
  // 27 have escape digits, and 48 is the digit character for 0.
  const uint8_t values[] = {0, 9, 10, 13, 26, 27, 48, 255};
  Book book;
  for (uint8_t a : values)
    for (uint8_t c : values) {
      AddAttrRunLine(book, {{a, c, 1}, {c, a, 0}, {0, 0, 2}, {13, 13, 1}});
      // The counts of a line may add up to 255 at most. A count of 255 plus the last run's 1 would
      // make 256 and be refused, so 1 is used there.
      AddCharRunLine(book, {{0, a, static_cast<uint8_t>(c == 255 ? 1 : c)}, {0, 0, 0}, {0, c, 1}});
    }
  Show(book);
  for (std::size_t n = 1; n <= book.lines.size(); ++n) {
    const BookLine& line = book.lines[n - 1];
    viewer::TextPos p = viewer::LineStart(static_cast<uint16_t>(n));
    viewer::ClassifyLine(p);
    ASSERT_TRUE(viewer::decoder.isRunLine);
    EXPECT_EQ(viewer::decoder.isAttrRunLine, line.kind == LineKind::kAttrRun);
    ++p;
    for (const bookmake::Run& run : line.runs) {
      viewer::ReadRunTriplet(p);
      if (line.kind == LineKind::kAttrRun) {
        EXPECT_EQ(viewer::decoder.runAttr, run.attr) << n;
      }
      EXPECT_EQ(viewer::decoder.runChar, run.ch) << n;
      EXPECT_EQ(viewer::decoder.runCount, run.count) << n;
    }
    // The reader must now stand on the CR: a field read too short or too long would leave p
    // elsewhere.
    EXPECT_EQ(viewer::TextByteAt(p), 13) << n;
  }
}

// What the screen row of a written plain line must show: the margin, then
// the text without its colour codes, section marks and hidden prefix, tabs
// as 8 blanks and a form feed as a blank.
std::string ExpectedRow(const std::string& text, int margin) {
  // "[X-P:echo the section]the label" leaves "the label". If a text had no "]", find would give
  // npos, npos + 1 is 0, and nothing would be erased.
  std::string shown = text;
  if (shown.rfind("-C-", 0) == 0)
    shown.erase(0, 3);
  else if (shown.rfind("[X", 0) == 0)
    shown.erase(0, shown.find(']', 2) + 1);
  std::string row(static_cast<std::size_t>(margin), ' ');
  for (char c : shown) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b == viewer::kTab)
      row += "        ";
    else if (b == viewer::kFormFeed)
      row += ' ';
    else if (!viewer::IsColourCode(b) && b != viewer::kSectionMark)
      row += c;
  }
  // Pads and cuts to exactly 80 columns: "a\tb" with margin 3 gives 3 + 1 + 8 + 1 = 13 cells, then
  // 67 blanks.
  return (row + std::string(80, ' ')).substr(0, 80);
}

TEST_F(ViewerReadsBooksTest, EveryWrittenLineIsPaintedAsItsTextSays) {
  using namespace std::string_literals;
  auto machine = pc::NewMachine(pc::MachineConfig{});
  pc::Bind(machine.get());
  for (bool packed : {true, false}) {
    SCOPED_TRACE(packed ? "packed" : "unpacked");
    Book book;
    book.packed = packed;
    book.leftMargin = 3;
    for (const std::string& t : SampleTexts()) AddPlainLine(book, t);
    AddPlainLine(book, "a\tb");
    AddVerbatimLine(book, "verbatim \xFE the");
    AddAttrRunLine(book, {{0x1E, 'A', 3}, {0x70, 13, 2}, {0, 0, 1}});
    AddCharRunLine(book, {{0, 0xC4, 5}, {0, 27, 1}});
    screen::ScreenUnitInit();
    Show(book);
    // Set after Show, since Show runs ViewerStateInit. The 3 blanks match book.leftMargin and the
    // margin given to ExpectedRow.
    viewer::view.screenRows = 25;
    viewer::view.marginString = Repeat(' ', 3);
    auto cell = [](int x, int attr) {
      return pc::Host({screen::screenWriter.videoSegment, screen::CellAddress(x, 5)})[attr];
    };
    auto row = [&] {
      std::string out;
      for (int x = 1; x <= 80; ++x) out.push_back(static_cast<char>(cell(x, 0)));
      return out;
    };
    // Of the 14 lines, 1 to 11 are plain, 12 is verbatim, 13 and 14 are runs. All are drawn on row
    // 5, so comparing the full row also catches what a longer line left behind.
    for (std::size_t n = 1; n + 3 <= book.lines.size(); ++n) {
      viewer::DrawLine(static_cast<uint16_t>(n), 5);
      EXPECT_EQ(row(), ExpectedRow(book.lines[n - 1].text, 3)) << n;
    }
    const uint16_t last = static_cast<uint16_t>(book.lines.size());
    viewer::DrawLine(last - 2, 5);
    EXPECT_EQ(row(), ExpectedRow("verbatim \xFE the", 3));
    viewer::DrawLine(last - 1, 5);
    // Run lines are expected without the margin: 3 + 2 + 1 cells, so columns 1, 4 and 6 each begin
    // a run.
    EXPECT_EQ(row(), ("AAA\x0d\x0d\0"s + std::string(80, ' ')).substr(0, 80));
    EXPECT_EQ(cell(1, 1), 0x1E);
    EXPECT_EQ(cell(4, 1), 0x70);
    EXPECT_EQ(cell(6, 1), 0x00);
    viewer::DrawLine(last, 5);
    EXPECT_EQ(row(), ("\xC4\xC4\xC4\xC4\xC4\x1b"s + std::string(80, ' ')).substr(0, 80));
    // A character run stores no attribute, so the cell must show the normalAttr set in Show.
    EXPECT_EQ(cell(6, 1), 0x07);
  }
  // Unbound before the machine is destroyed at the end of the test.
  pc::Bind(nullptr);
}

}  // namespace
}  // namespace bookmake
