// The default book: its source builds within every limit and shows what a
// book can hold; the built bookview carries it (each carrier tag once), and
// differs from the plain program, as bookmake's output from its target, only
// inside the two book blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/book_blocks.h"
#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/carrier_checks_test_support.h"
#include "tools/bookmake/carrier_file.h"
#include "tools/bookmake/layout_reader_test_support.h"
#include "tools/bookmake/source_parser.h"
#include "viewer/book_carrier.h"

namespace bookmake {
namespace {

namespace fs = std::filesystem;
using layout::ExpectOnlyBlocksDiffer;
using layout::ReadBytes;

// Expectations here don't stop the test, since a function that returns a value can't use ASSERT. A
// parse failure is reported with its description, and the callers still get whatever the book
// holds by then.
Book DefaultBook() {
  std::vector<uint8_t> source = ReadBytes(DEFAULT_BOOK_PATH);
  Book book;
  Problem problem;
  EXPECT_TRUE(ParseSource(std::string(source.begin(), source.end()), book, problem))
      << Describe(problem);
  return book;
}

// The parameter is a plain function pointer, so only lambdas without captures can be passed. A
// book with no lines gives false.
bool AnyLine(const Book& book, bool (*test)(const BookLine&)) {
  return std::any_of(book.lines.begin(), book.lines.end(), test);
}

TEST(DefaultBookTest, TheSourceShowsWhatABookCanHold) {
  Book book = DefaultBook();
  std::vector<uint8_t> blocks;
  Problem problem;
  // The blocks are needed further down, where the stored text is measured, so a failed build ends
  // the test here.
  ASSERT_TRUE(BuildBlocks(book, viewer::CarrierFragmentTable(), blocks, problem))
      << Describe(problem);
  EXPECT_GE(book.sections.size(), 3u);
  EXPECT_FALSE(book.title.empty());
  EXPECT_FALSE(book.bannerLines.empty());
  EXPECT_FALSE(book.creditLines.empty());
  EXPECT_TRUE(book.packed);
  // Each code is looked for on its own and may stand on any line. An "on" code and its "off" code
  // need not share one.
  for (uint8_t code :
       {viewer::kUnderlineOn, viewer::kUnderlineOff, viewer::kBoldOn, viewer::kBoldOff,
        viewer::kItalicOn, viewer::kItalicOff, viewer::kTab, viewer::kFormFeed}) {
    bool found = false;
    for (const BookLine& line : book.lines)
      found = found || line.text.find(static_cast<char>(code)) != std::string::npos;
    EXPECT_TRUE(found) << "byte " << int(code);
  }
  // rfind with position 0 tries only the start of the line, so this is a prefix test: "-C-"
  // further along a line does not count.
  EXPECT_TRUE(AnyLine(book, [](const BookLine& l) { return l.text.rfind("-C-", 0) == 0; }));
  EXPECT_TRUE(AnyLine(book, [](const BookLine& l) { return l.kind == LineKind::kAttrRun; }));
  EXPECT_TRUE(AnyLine(book, [](const BookLine& l) { return l.kind == LineKind::kCharRun; }));
  // A program entry that runs a harmless host program.
  EXPECT_TRUE(AnyLine(book, [](const BookLine& l) {
    return l.text.rfind("[X:date]", 0) == 0 || l.text.rfind("[X-P:echo ", 0) == 0;
  }));
  // The text is packed: clearly smaller than its unpacked form.
  std::size_t plain = 0;
  // The extra byte per line is matched by the + 1 in the stored size below, so both sums count
  // lines the same way.
  for (const BookLine& line : book.lines) plain += line.text.size() + 1;
  // Lines are numbered from 1 here, so lines.size() is the last line's number and its word stands
  // 2 * lines.size() bytes past 0x09A6. That offset, the line's stored length and one byte more
  // give the size of the stored text.
  std::size_t stored = layout::WordAt(blocks, 0x09A6 + 2 * book.lines.size()) +
                       layout::StoredLine(blocks, static_cast<int>(book.lines.size())).size() + 1;
  // Packing has to save more than 15 percent: a plain size of 1000 allows a stored size of at most
  // 849.
  EXPECT_LT(stored, plain * 85 / 100);
}

#ifdef BOOKVIEW_PATH

TEST(BuiltProgramTest, BookviewCarriesTheDefaultBookAndEachTagOnce) {
  std::vector<uint8_t> exe = ReadBytes(BOOKVIEW_PATH);
  EXPECT_EQ(CountTag(exe, std::string_view(viewer::kBookBlocksTag, viewer::kTagBytes)), 1);
  EXPECT_EQ(CountTag(exe, std::string_view(viewer::kFragmentsTag, viewer::kTagBytes)), 1);
  CarrierPlace place;
  Problem problem;
  // The offsets in place index into the executable below, so the test can't go on without them.
  ASSERT_TRUE(LocateCarrier(exe, place, problem)) << problem.message;
  std::vector<uint8_t> blocks;
  // The source is packed again with the fragment table found in the executable, so the result must
  // match the carried blocks byte for byte. A bookview built from an older source or with another
  // table fails here.
  ASSERT_TRUE(BuildBlocks(DefaultBook(), exe.data() + place.fragmentTable, blocks, problem));
  EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), exe.begin() + place.bookBlocks));
  // The table in the executable must also equal the one linked into this test, which the source
  // test above packs with.
  EXPECT_TRUE(std::equal(exe.begin() + place.fragmentTable, exe.begin() + place.fragmentTable + 896,
                         viewer::CarrierFragmentTable()));
}

TEST(BuiltProgramTest, BookviewDiffersFromThePlainProgramOnlyInTheBlocks) {
  std::vector<uint8_t> plain = ReadBytes(BOOKVIEW_PLAIN_PATH);
  EXPECT_EQ(CountTag(plain, std::string_view(viewer::kBookBlocksTag, viewer::kTagBytes)), 1);
  ExpectOnlyBlocksDiffer(plain, ReadBytes(BOOKVIEW_PATH));
}

TEST(BuiltProgramTest, BookmakeOnACopyReplacesTheBookAndNothingElse) {
  fs::path dir = fs::path(TEST_WORK_DIR);
  fs::create_directories(dir);
  {
    // The inner scope closes the stream, so the whole source is on disk before bookmake opens it.
    std::ofstream out(dir / "other.book", std::ios::binary);
    out << ".title Another book\n.section Only\nA different book.\n.runs 0x4F '!' 3\n";
  }
  fs::path copy = dir / "bookview-other";
  // The quotes keep a path with spaces together as one shell argument.
  std::string command = std::string("'") + BOOKMAKE_PATH + "' '" + (dir / "other.book").string() +
                        "' '" + BOOKVIEW_PATH + "' '" + copy.string() + "'";
  // A failed run leaves no usable copy to compare, so the test stops and shows the command.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<uint8_t> before = ReadBytes(BOOKVIEW_PATH), after = ReadBytes(copy.string());
  ExpectOnlyBlocksDiffer(before, after);
  CarrierPlace place;
  Problem problem;
  ASSERT_TRUE(LocateCarrier(after, place, problem));
  // The vector starts at the book blocks, because SlotAt counts from their beginning and not from
  // the start of the file. Slot 3 must hold the text of the .title line written above.
  EXPECT_EQ(layout::SlotAt(std::vector<uint8_t>(after.begin() + place.bookBlocks, after.end()), 3),
            "Another book");
}

#endif

}  // namespace
}  // namespace bookmake
