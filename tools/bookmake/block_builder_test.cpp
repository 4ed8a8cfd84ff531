// Round trips of the block builder: every descriptor field and every kind of
// line reads back, through a reader that follows the stored layout, as the
// layout says (offsets, slot lengths, 49h filling, line table, both section
// counts, escapes); and every limit of the layout is refused with its message.
#include "tools/bookmake/block_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/bookmake/layout_reader_test_support.h"
#include "tools/bookmake/limit_cases_test_support.h"
#include "tools/bookmake/line_encoder.h"
#include "tools/bookmake/source_parser.h"
#include "viewer/book_carrier.h"

namespace bookmake {
namespace {

using layout::DecodeRuns;
using layout::PlainText;
using layout::SlotAt;
using layout::StoredLine;
using layout::WordAt;

// The builder and the layout reader get the same table here, so a packed line is expanded with the
// fragments it was packed against.
const uint8_t* Table() {
  return viewer::CarrierFragmentTable();
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one. A refusal is therefore recorded with its message while the caller
// carries on with whatever blocks holds.
std::vector<uint8_t> Build(const Book& book) {
  std::vector<uint8_t> blocks;
  Problem problem;
  EXPECT_TRUE(BuildBlocks(book, Table(), blocks, problem)) << Describe(problem);
  return blocks;
}

// Checks the half-open range from..from + count, which must lie inside b; a count of 0 passes.
bool AllFill(const std::vector<uint8_t>& b, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i)
    if (b[i] != 0x49) return false;
  return true;
}

// Slots are a length byte followed by room for the longest text, and the fill checks run up to the
// next field. The title has 1 + 30 bytes from 0x0003, so "A title" leaves 30 - 7 = 23 filled
// bytes, ending right before the banner count at 0x0022.
TEST(BlockBuilderTest, DescriptorFieldsStandAtTheirOffsetsWithUnusedBytesFilled) {
  Book book;
  SetTitle(book, "A title");
  AddBannerLine(book, "Banner one");
  AddBannerLine(book, "");
  AddCreditLine(book, "Credit");
  book.menuStyle = 17;
  book.colourScheme = 18;
  book.leftMargin = 4;
  book.outputOptions = kOutputFile;
  AddPlainLine(book, "Before the sections");
  AddSection(book, "First");
  AddPlainLine(book, "one");
  AddSection(book, "Second");
  AddPlainLine(book, "two");
  AddPlainLine(book, "three");
  std::vector<uint8_t> b = Build(book);
  ASSERT_EQ(b.size(), book_sizes::kBlockBytes);

  EXPECT_EQ(b[0x0000], 1);
  EXPECT_EQ(b[0x0001], 4);
  EXPECT_EQ(b[0x0002], 18);
  EXPECT_EQ(SlotAt(b, 0x0003), "A title");
  EXPECT_TRUE(AllFill(b, 0x0003 + 1 + 7, 30 - 7));
  EXPECT_EQ(b[0x0022], 2);
  EXPECT_EQ(SlotAt(b, 0x0023), "Banner one");
  EXPECT_TRUE(AllFill(b, 0x0023 + 11, 30));
  EXPECT_EQ(b[0x0023 + 41], 0);  // an empty banner line
  EXPECT_TRUE(AllFill(b, 0x0023 + 42, 40));
  EXPECT_TRUE(AllFill(b, 0x0023 + 82, 41));  // slot past the count
  EXPECT_EQ(b[0x009E], 17);
  EXPECT_EQ(b[0x009F], 2);
  EXPECT_EQ(SlotAt(b, 0x00A0), "First");
  EXPECT_EQ(SlotAt(b, 0x00A0 + 41), "Second");
  // Two of the 56 name slots are used; the other 54, at 41 bytes each, end exactly at 0x0998.
  EXPECT_TRUE(AllFill(b, 0x00A0 + 82, 54 * 41));
  EXPECT_EQ(WordAt(b, 0x0998), 6);
  for (std::size_t i = 0x099A; i < 0x09A6; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(WordAt(b, 0x09A6), 6);
  EXPECT_TRUE(AllFill(b, 0x09A6 + 2 * 7, 2 * (16800 - 6)));
  EXPECT_EQ(b[0x8CE8], 2);              // both section counts agree
  EXPECT_EQ(WordAt(b, 0x8CE7 + 2), 3);  // the mark is line 2
  EXPECT_EQ(WordAt(b, 0x8CE7 + 4), 5);
  EXPECT_EQ(StoredLine(b, 2), "~");
  EXPECT_EQ(StoredLine(b, 4), "~");
  // This table has room for 140 section starts although there are 56 name slots; two are used
  // here, and the fill ends at 0x8E01.
  EXPECT_TRUE(AllFill(b, 0x8CE9 + 4, 2 * 138));
  EXPECT_EQ(b[0x8E01], 1);
  EXPECT_EQ(b[0x8E02], 1);
  EXPECT_EQ(SlotAt(b, 0x8E03), "Credit");
  // A credit slot is 1 + 58 bytes. "Credit" leaves 52 of its own bytes filled, then come nine
  // whole slots up to 0x9051.
  EXPECT_TRUE(AllFill(b, 0x8E03 + 7, 52 + 9 * 59));
  EXPECT_EQ(b[0x9051], 2);
  for (std::size_t i = 0x9052; i < book_sizes::kDescriptorBytes; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST(BlockBuilderTest, LineTableChainsTheLinesAndTheTailIsBlank) {
  Book book;
  book.packed = false;
  AddPlainLine(book, "ab");
  AddPlainLine(book, "");
  AddPlainLine(book, "cde");
  std::vector<uint8_t> b = Build(book);
  const std::size_t t = layout::kTextStart;
  EXPECT_EQ(WordAt(b, 0x09A8), 0);
  EXPECT_EQ(WordAt(b, 0x09AA), 3);
  EXPECT_EQ(WordAt(b, 0x09AC), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[t]), 8), "ab\r\rcde\r");
  for (std::size_t i = t + 8; i < b.size(); ++i) ASSERT_EQ(b[i], ' ') << i;
  EXPECT_EQ(b[0x8E01], 0);
}

// One line of each kind and its exact stored bytes.
struct LineCase {
  const char* name;
  // Book-wide setting: the same text can need the leading byte 1 in a packed book and none in an
  // unpacked one.
  bool packed;
  LineKind kind;
  std::string text;
  std::vector<bookmake::Run> runs;
  // The expected bytes without the closing CR.
  std::string stored;
};

TEST(BlockBuilderTest, EachKindOfLineIsStoredAsTheLayoutSays) {
  using namespace std::string_literals;
  // In run lines a 13 is written as 0, 0, '3', since a raw CR would end the line. A 0 is written
  // as 0, 0, '0' when the next stored byte is 0, and stays raw otherwise. So {7, 0, 13} becomes
  // 27, 7, 0 0 '0', 0 0 '3': the escaped 13 itself begins with 0, which forces the escape before
  // it. Literals with zero bytes need the s suffix to keep their full length, and are split before
  // a digit that the octal or hex escape would otherwise swallow.
  const LineCase cases[] = {
      {"unpacked plain",
       false,
       LineKind::kPlain,
       "Hello\t\x06"
       "b\x05",
       {},
       "Hello\t\x06"
       "b\x05"},
      {"unpacked keeps a leading 1", false, LineKind::kPlain, "\x01x", {}, "\x01x"},
      {"unpacked high bytes", false, LineKind::kPlain, "\xC4\xC4", {}, "\xC4\xC4"},
      {"packed leading 1", true, LineKind::kPlain, "\x01x", {}, "\x01\x01x"},
      {"packed 1 then 27", true, LineKind::kPlain, "\x01\x1bx", {}, "\x01\x01\x1bx"},
      {"packed 27 inside", true, LineKind::kPlain, "a\x1b\0"s, {}, "a\x1b\0"s},
      {"packed high bytes",
       true,
       LineKind::kPlain,
       "a\xC4 the ",
       {},
       "\x01"
       "a\xC4 the "},
      {"explicit verbatim", true, LineKind::kVerbatim, "the", {}, "\x01the"},
      {"marks and codes",
       true,
       LineKind::kPlain,
       "~\x03\x04\x10\x11\x0c",
       {},
       "~\x03\x04\x10\x11\x0c"},
      {"attr runs",
       true,
       LineKind::kAttrRun,
       "",
       {{0x1E, 'A', 3}},
       "\x1b\x1e"
       "A\x03"},
      {"attr 13 escaped",
       true,
       LineKind::kAttrRun,
       "",
       {{13, 'A', 13}},
       "\x1b\0\0"
       "3A\0\0"
       "3"s},
      {"attr 0 before 0",
       true,
       LineKind::kAttrRun,
       "",
       {{0, 0, 2}},
       "\x1b\0\0"
       "0\0\x02"s},
      {"attr 0 before 13",
       true,
       LineKind::kAttrRun,
       "",
       {{7, 0, 13}},
       "\x1b\x07\0\0"
       "0\0\0"
       "3"s},
      {"attr 0 last", true, LineKind::kAttrRun, "", {{7, 'x', 0}}, "\x1b\x07x\0"s},
      {"attr 9 27 raw", true, LineKind::kAttrRun, "", {{27, 9, 10}}, "\x1b\x1b\x09\x0a"},
      {"char runs", true, LineKind::kCharRun, "", {{0, '-', 5}, {0, ' ', 2}}, "\0-\x05 \x02"s},
      {"char 0 then 5", true, LineKind::kCharRun, "", {{0, 0, 5}}, "\0\0\x05"s},
      {"char 0 then 0",
       true,
       LineKind::kCharRun,
       "",
       {{0, 0, 0}},
       "\0\0\0"
       "0\0"s},
      {"empty runs", true, LineKind::kCharRun, "", {}, "\0"s},
      {"unpacked char runs",
       false,
       LineKind::kCharRun,
       "",
       {{0, 13, 1}},
       "\0\0\0"
       "3\x01"s},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Book book;
    book.packed = c.packed;
    BookLine line;
    line.kind = c.kind;
    line.text = c.text;
    line.runs = c.runs;
    line.sourceLine = 1;
    // Added directly because the case chooses the kind, which the Add routines fix by their name.
    book.lines.push_back(line);
    std::vector<uint8_t> b = Build(book);
    EXPECT_EQ(StoredLine(b, 1), c.stored);
    // Run lines are also decoded, so the expected bytes and the reader's view of the escapes must
    // agree.
    if (c.kind == LineKind::kAttrRun || c.kind == LineKind::kCharRun) {
      bool attrLine = false;
      std::vector<bookmake::Run> back = DecodeRuns(b, 1, &attrLine);
      EXPECT_EQ(attrLine, c.kind == LineKind::kAttrRun);
      // Must stop the test on a mismatch, because the loop below indexes c.runs by the size of
      // back.
      ASSERT_EQ(back.size(), c.runs.size());
      for (std::size_t i = 0; i < back.size(); ++i) {
        if (attrLine) {
          EXPECT_EQ(back[i].attr, c.runs[i].attr);
        }
        EXPECT_EQ(back[i].ch, c.runs[i].ch);
        EXPECT_EQ(back[i].count, c.runs[i].count);
      }
    } else {
      EXPECT_EQ(PlainText(b, Table(), 1), c.text);
    }
  }
}

// The 11 values give 121 ordered pairs and three lines for each, 363 lines in one book.
TEST(BlockBuilderTest, EveryRunValueSurvivesTheEscapes) {
  // Every pair of adjacent values, so each value meets each neighbour.
  const uint8_t values[] = {0, 1, 9, 10, 13, 26, 27, 48, 51, 127, 255};
  Book book;
  for (uint8_t a : values) {
    for (uint8_t c : values) {
      // Stored in order as a, c, a, c, a, 0, so the pair meets both ways round, also across the
      // border between two runs.
      AddAttrRunLine(book, {{a, c, a}, {c, a, 0}});
      AddAttrRunLine(book, {{0, a, c}, {a, 0, 0}, {c, c, 0}});
      // The attribute is not stored here, leaving a, c, c, 0, 0, 0: a row of zeros up to the end
      // of the line, where the last one has no byte after it.
      AddCharRunLine(book, {{0, a, c}, {0, c, 0}, {0, 0, 0}});
    }
  }
  std::vector<uint8_t> b = Build(book);
  for (std::size_t n = 1; n <= book.lines.size(); ++n) {
    const BookLine& line = book.lines[n - 1];
    std::vector<bookmake::Run> back = DecodeRuns(b, static_cast<int>(n));
    ASSERT_EQ(back.size(), line.runs.size()) << n;
    for (std::size_t i = 0; i < back.size(); ++i) {
      if (line.kind == LineKind::kAttrRun) {
        EXPECT_EQ(back[i].attr, line.runs[i].attr);
      }
      EXPECT_EQ(back[i].ch, line.runs[i].ch) << n << " " << i;
      EXPECT_EQ(back[i].count, line.runs[i].count) << n << " " << i;
    }
  }
}

TEST(BlockBuilderTest, PackedTextReadsBackAndIsShorter) {
  const std::string text = "The reader pages through the book, and the section that holds the line";
  Book book;
  AddPlainLine(book, text);
  AddPlainLine(book, "[X-P:echo the things]the label with the section");
  AddPlainLine(book, "-C-the screen only line");
  std::vector<uint8_t> b = Build(book);
  EXPECT_EQ(PlainText(b, Table(), 1), text);
  // The text has 70 characters and 70 * 3 / 4 is 52 in whole numbers, so the stored line may take
  // at most 51 bytes.
  EXPECT_LT(StoredLine(b, 1).size(), text.size() * 3 / 4);
  // The prefixes and the "]" stay as bytes the painter can see.
  EXPECT_EQ(StoredLine(b, 2).substr(0, 5), "[X-P:");
  EXPECT_NE(StoredLine(b, 2).find(']'), std::string::npos);
  EXPECT_EQ(StoredLine(b, 3).substr(0, 3), "-C-");
  EXPECT_EQ(PlainText(b, Table(), 2), "[X-P:echo the things]the label with the section");
}

TEST(BlockBuilderTest, TheFragmentTableHoldsOnlyHarmlessCharacters) {
  Problem problem;
  // Comes first and stops the test, since the loop below trusts slot[0] as the length of the text
  // in a 7-byte slot.
  ASSERT_TRUE(CheckFragmentTable(Table(), problem)) << problem.message;
  std::vector<std::string> seen;
  for (int i = 0; i < 128; ++i) {
    const uint8_t* slot = Table() + 7 * i;
    std::string s(reinterpret_cast<const char*>(slot + 1), slot[0]);
    // With this character set no fragment can contain "[", "]", ":" or "-", so the bytes that mark
    // a line's prefix cannot vanish into a packed code.
    for (char c : s) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == ' ' || c == ',' || c == '.') << s;
    for (const std::string& other : seen) EXPECT_NE(s, other);
    seen.push_back(s);
  }
}

// Ties the defaults in Book to the blocks built into the viewer, byte for byte: a changed default
// or filling must be changed in both places.
TEST(BlockBuilderTest, TheEmptyCarrierIsTheMinimalBook) {
  Book book;
  AddPlainLine(book, "");
  std::vector<uint8_t> b = Build(book);
  ASSERT_EQ(0, std::memcmp(b.data(), viewer::CarrierBookBlocks(), b.size()));
}

TEST(BlockBuilderTest, ADamagedFragmentTableIsRefused) {
  uint8_t table[896];
  std::memcpy(table, Table(), sizeof table);
  // Slot 5 now claims 7 characters, but a 7-byte slot has room for 6 after its length byte.
  table[7 * 5] = 7;
  Book book;
  AddPlainLine(book, "x");
  std::vector<uint8_t> blocks;
  Problem problem;
  EXPECT_FALSE(BuildBlocks(book, table, blocks, problem));
  EXPECT_NE(problem.message.find("fragment table damaged"), std::string::npos);
}

TEST(BlockBuilderTest, EveryLimitIsRefusedWithItsMessageAndLine) {
  for (const layout::LimitCase& c : layout::LimitCases()) {
    SCOPED_TRACE(c.name);
    Book book;
    Problem problem;
    // The source has to pass the parser, so that the refusal below comes from BuildBlocks itself.
    ASSERT_TRUE(ParseSource(c.source, book, problem)) << Describe(problem);
    std::vector<uint8_t> blocks;
    EXPECT_FALSE(BuildBlocks(book, Table(), blocks, problem));
    EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
    EXPECT_EQ(problem.sourceLine, c.line) << problem.message;
    EXPECT_TRUE(blocks.empty());
  }
}

// A tag may form where one field ends and the next begins: the last section
// name ends with the tag's text and the line count that follows it, 2573,
// is stored as CR LF.
TEST(BlockBuilderTest, BlocksThatWouldHoldACarrierTagAreRefusedNamingTheSourceLine) {
  Book book;
  // These 55 sections push the next one into the last name slot, the one directly before the line
  // count at 0x0998.
  for (int k = 1; k <= 55; ++k) {
    AddSection(book, "s", 2 * k);
    AddPlainLine(book, "x", 2 * k + 1);
  }
  AddSection(book, std::string(26, 's') + "@@BOOKBLOCKS@@", 200);
  while (book.lines.size() < 0x0A0D) AddPlainLine(book, "x", 300);
  std::vector<uint8_t> blocks;
  Problem problem;
  EXPECT_FALSE(BuildBlocks(book, Table(), blocks, problem));
  EXPECT_EQ(Describe(problem),
            "line 200: the book would hold the book carrier tag, which only the program may hold");
  EXPECT_TRUE(blocks.empty());
  // With 2,572 lines the count is stored as 0C 0A, the CR is gone, and the same name is accepted.
  book.lines.pop_back();
  ASSERT_TRUE(BuildBlocks(book, Table(), blocks, problem)) << Describe(problem);

  // A title given in code may hold a CR.
  Book titled;
  SetTitle(titled, "@@FRAGMENTS@@@\r\n", 7);
  AddPlainLine(titled, "x");
  EXPECT_FALSE(BuildBlocks(titled, Table(), blocks, problem));
  EXPECT_EQ(problem.sourceLine, 7);
  EXPECT_NE(problem.message.find("fragment table tag"), std::string::npos);
}

TEST(BlockBuilderTest, ABookExactlyAtEveryLimitIsAccepted) {
  std::string longLine(200, 'x');
  std::string source = ".title " + std::string(30, 't') + "\n" +
                       layout::Repeat(".banner " + std::string(40, 'b') + "\n", 3) +
                       layout::Repeat(".credit " + std::string(58, 'c') + "\n", 10) +
                       layout::Repeat(".section " + std::string(40, 's') + "\nx\n", 56) +
                       std::string(255, 'y') + "\n";
  Book book;
  Problem problem;
  ASSERT_TRUE(ParseSource(source, book, problem)) << Describe(problem);
  std::vector<uint8_t> blocks;
  ASSERT_TRUE(BuildBlocks(book, Table(), blocks, problem)) << Describe(problem);
  EXPECT_EQ(blocks[0x009F], 56);
  EXPECT_EQ(blocks[0x8CE8], 56);
  EXPECT_EQ(SlotAt(blocks, 0x00A0 + 55 * 41), std::string(40, 's'));

  // 64,512 bytes of text, and 16,800 lines, each exactly.
  Book full;
  // Unpacked, a line of these characters takes its length plus one CR, which makes the total
  // exact.
  full.packed = false;
  for (int i = 0; i < 321; ++i) AddPlainLine(full, longLine);  // 321 * 201 = 64,521
  full.lines.pop_back();                                       // 320 * 201 = 64,320
  AddPlainLine(full, std::string(191, 'y'));                   // + 192 = 64,512
  ASSERT_TRUE(BuildBlocks(full, Table(), blocks, problem)) << Describe(problem);
  // The last byte of the blocks is the final line's CR, so no blank tail is left.
  EXPECT_EQ(blocks[book_sizes::kBlockBytes - 1], 13);
  Book many;
  for (int i = 0; i < 16800; ++i) AddPlainLine(many, "");
  ASSERT_TRUE(BuildBlocks(many, Table(), blocks, problem)) << Describe(problem);
  EXPECT_EQ(WordAt(blocks, 0x09A6), 16800);
  EXPECT_EQ(WordAt(blocks, 0x09A6 + 2 * 16800), 16799);
}

}  // namespace
}  // namespace bookmake
