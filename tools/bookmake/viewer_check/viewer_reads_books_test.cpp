// The writer against the viewer's own line decoder: every kind of line that
// the writer stores, packed or not, gives back through GetLineText and
// ReadRunTriplet the text and the runs it was made from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/bookmake/block_builder.h"
#include "viewer/book_carrier.h"
#include "viewer/line_decoder.h"
#include "viewer/viewer_state.h"

namespace bookmake {
namespace {

class ViewerReadsBooksTest : public ::testing::Test {
 protected:
  void Show(const Book& book) {
    Problem problem;
    ASSERT_TRUE(BuildBlocks(book, viewer::CarrierFragmentTable(), blocks, problem)) << Describe(problem);
    viewer::ViewerStateInit();
    viewer::LineDecoderInit();
    viewer::view.bookInfo = reinterpret_cast<viewer::BookDescriptor*>(blocks.data());
    viewer::view.bookText = reinterpret_cast<viewer::BookText*>(blocks.data() + 36960);
    viewer::view.fragmentTable = reinterpret_cast<const viewer::FragmentTable*>(viewer::CarrierFragmentTable());
    viewer::view.totalLines = static_cast<uint16_t>(book.lines.size());
    viewer::view.normalAttr = 0x07;
  }
  std::vector<uint8_t> blocks;
};

std::string TextOf(uint16_t n) { return ToStd(viewer::GetLineText(n, true)); }

TEST_F(ViewerReadsBooksTest, PlainAndVerbatimLinesReadBackInBothKindsOfBook) {
  using namespace std::string_literals;
  const std::string texts[] = {
      "The reader pages through the book, and the section that holds the line.",
      "\x01starts with one", "\x1bstarts with escape", "\0starts with zero"s,
      "box \xC4\xC4 and the fragments", "codes \x06" "bold\x05 \x10it\x11 \x03un\x04 ~mark\x0c",
      "-C-screen only with the words", "[X-P:echo the section]the label", "", "~",
  };
  for (bool packed : {true, false}) {
    SCOPED_TRACE(packed ? "packed" : "unpacked");
    Book book;
    book.packed = packed;
    for (const std::string& t : texts)
      if (packed || (t.empty() || (t[0] != 0 && t[0] != 27))) AddPlainLine(book, t);
    AddPlainLine(book, "a\tb");
    AddVerbatimLine(book, "verbatim \xFE the");
    Show(book);
    for (std::size_t n = 1; n + 2 <= book.lines.size(); ++n) EXPECT_EQ(TextOf(static_cast<uint16_t>(n)), book.lines[n - 1].text);
    EXPECT_EQ(TextOf(static_cast<uint16_t>(book.lines.size() - 1)), "a        b");
    EXPECT_EQ(TextOf(static_cast<uint16_t>(book.lines.size())), "verbatim \xFE the");
    EXPECT_FALSE(viewer::decoder.isRunLine);
  }
}

TEST_F(ViewerReadsBooksTest, RunLinesReadBackTripletByTriplet) {
  const uint8_t values[] = {0, 9, 10, 13, 26, 27, 48, 255};
  Book book;
  for (uint8_t a : values)
    for (uint8_t c : values) {
      AddAttrRunLine(book, {{a, c, 1}, {c, a, 0}, {0, 0, 2}, {13, 13, 1}});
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
    EXPECT_EQ(viewer::TextByteAt(p), 13) << n;
  }
}

}  // namespace
}  // namespace bookmake
