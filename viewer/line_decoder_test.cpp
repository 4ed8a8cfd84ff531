// Tests of line decoding: the kinds of line, the text form of plain, verbatim
// and run lines, run-line escapes, the 255-character cut, the program marker
// and damaged books whose offsets or counts leave the blocks.
#include "viewer/line_decoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/book_blocks.h"
#include "pc/dos/process.h"
#include "pc/machine/machine.h"
#include "screen/screen_writer.h"
#include "viewer/hand_made_book_test_support.h"
#include "viewer/viewer_state.h"

namespace viewer {
namespace {

// A book built by hand in machine memory, on a 25-row screen.
class DecoderBook : public ::testing::Test, protected HandMadeBook {
 protected:
  // The loops below call this again for each case, so every case starts with a book of its own.
  // Values such as packed are therefore set after the call.
  void SetUp() override { StartBook(25); }
  // Runs once after the test body, however often that body has called SetUp.
  void TearDown() override { pc::Bind(nullptr); }

  // Decoding a line also leaves its kind in decoder, so the flag checks in the tests must follow
  // this call and refer to the line read last.
  std::string Text(uint16_t n, bool keepCodes) { return ToStd(GetLineText(n, keepCodes)); }
};

// Lines that hold byte 0 are built with B from a byte list, because a string made from a plain
// literal would end at its first zero.
struct TextCase {
  const char* name;
  Bytes line;
  bool packed;
  bool keepCodes;
  Bytes expected;
};

// The packed flag decides whether bytes 127 to 254 are fragment codes and whether a leading 1
// marks a verbatim line. With packed off both stay in the text as characters.
TEST_F(DecoderBook, TextFormOfPlainAndVerbatimLines) {
  const std::string eight(8, ' ');
  const TextCase cases[] = {
      {"empty line", "", true, false, ""},
      {"section mark line", "~", true, false, "~"},
      {"tab at the start", "\tA", true, false, eight + "A"},
      {"tab has no stops", "ABC\tD", true, false, "ABC" + eight + "D"},
      {"form feed and tilde kept", "a\x0c~b", true, false, "a\x0c~b"},
      {"byte 255 is a character", B({'a', 255}), true, false, B({'a', 255})},
      {"fragments expanded", B({'a', 127, 129, 128}), true, false, "athtionand"},
      {"unpacked: bytes 127..254 are characters", B({'a', 127, 254}), false, false,
       B({'a', 127, 254})},
      {"unpacked: a leading 1 stays", B({1, 'a', 128}), false, false, B({1, 'a', 128})},
      {"verbatim: the 1 goes, high bytes stay", B({1, 127, 'z', 254}), true, false,
       B({127, 'z', 254})},
      {"verbatim: tabs and codes still act", B({1, 128, 9, 6, 'x', 5}), true, false,
       B({128}) + eight + "x"},
      {"verbatim: codes kept", B({1, 128, 6, 'x', 5}), true, true, B({128, 6, 'x', 5})},
      {"verbatim before 27 is a plain line", B({1, 27, 'A', 'B'}), true, false, B({27, 'A', 'B'})},
      {"colour codes dropped", B({'a', 3, 'b', 4, 'c', 5, 'd', 6, 'e', 16, 'f', 17, 'g'}), true,
       false, "abcdefg"},
      {"colour codes kept", B({'a', 3, 'b', 4, 'c', 5, 'd', 6, 'e', 16, 'f', 17}), true, true,
       B({'a', 3, 'b', 4, 'c', 5, 'd', 6, 'e', 16, 'f', 17})},
      {"screen-only prefix kept", "-C-hidden", true, false, "-C-hidden"},
      {"program entry kept whole", "[X:GO]label", true, false, "[X:GO]label"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    info->packed = c.packed ? 1 : 0;
    uint16_t n = AddLine(c.line);
    EXPECT_EQ(Text(n, c.keepCodes), c.expected);
    EXPECT_FALSE(decoder.isRunLine);
  }
}

// After the lead byte, a 27 line holds triplets of attribute, character and count, and a 0 line
// holds pairs of character and count. A field that starts with two zeros is an escape whose third
// byte is a digit character. In 0, 'A', 0, 0, '2' the lead byte is followed by the character A and
// an escaped count of 10, which gives ten A's. A control character fills one blank per count, so
// an escaped 9 with count 5 gives five blanks and no tab expansion.
TEST_F(DecoderBook, TextFormOfRunLines) {
  const TextCase cases[] = {
      {"attribute triplet", B({27, 0x4E, 'A', 3}), true, false, "AAA"},
      {"escape worth 9 shows as a blank", B({0, 0, 0, '1', 5}), true, false, "     "},
      {"count escape 2 is 10", B({0, 'A', 0, 0, '2'}), true, false, std::string(10, 'A')},
      {"count escape 3 is 13", B({0, 'A', 0, 0, '3'}), true, false, std::string(13, 'A')},
      {"count escape 4 is 26", B({0, 'A', 0, 0, '4'}), true, false, std::string(26, 'A')},
      {"count escape 5 is 27", B({0, 'A', 0, 0, '5'}), true, false, std::string(27, 'A')},
      {"other escape digit is 0", B({0, 'A', 0, 0, '7', 'B', 1}), true, false, "B"},
      {"attribute escape", B({27, 0, 0, '3', 'C', 2}), true, false, "CC"},
      {"a lone 0 is a raw byte", B({0, 0, 3}), true, false, "   "},
      {"count 0 adds nothing", B({27, 7, 'A', 0, 7, 'B', 2}), true, false, "BB"},
      {"controls print as blanks", B({0, 7, 2, 'x', 1}), true, false, "  x"},
      {"codes never kept on run lines", B({0, 6, 1, 'x', 1}), true, true, " x"},
      {"fragment codes are characters", B({0, 128, 2}), true, false, B({128, 128})},
      {"cut at 255", B({0, 'x', 200, 'y', 200}), true, false,
       std::string(200, 'x') + std::string(55, 'y')},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    info->packed = c.packed ? 1 : 0;
    uint16_t n = AddLine(c.line);
    EXPECT_EQ(Text(n, c.keepCodes), c.expected);
    EXPECT_TRUE(decoder.isRunLine);
    // The first byte alone separates the two kinds, and exactly one of the two flags is set on a
    // run line.
    EXPECT_EQ(decoder.isAttrRunLine, c.line[0] == 27);
    EXPECT_EQ(decoder.isCharRunLine, c.line[0] == 0);
  }
}

TEST_F(DecoderBook, RawCrInsideARunIsPassedOverIntoTheNextLine) {
  // The count field is a raw CR: it keeps the previous count (1) and the
  // decoding runs on into the next stored line until a CR begins a pair.
  uint16_t n = AddLine(B({0, 'Q', 1, 'R'}));
  // The bytes of this line must follow the CR of the line before directly, since the run decoding
  // above walks on into them: R takes the kept count 1, then S and 3 form an ordinary pair.
  AddLine(B({'S', 3}));
  EXPECT_EQ(Text(n, false), "QRSSS");
  // Read from its own start the same line is plain, so its 3 is a colour code, kept here because
  // keepCodes is true.
  EXPECT_EQ(Text(n + 1, true), "S\x03");
}

// A raw CR in a later field keeps the previous value, but that value must come from the same line.
// The line before leaves Z and 200 behind. If they survived, the A with a CR as its count would
// print 200 times; the count starts at 0 for each line instead, so only BB remains.
TEST_F(DecoderBook, RawCrFirstFieldTakesNothingFromTheLineBefore) {
  uint16_t before = AddLine(B({27, 0x1E, 'Z', 200}));
  uint16_t n = AddLine(B({0, 'A', kCR, 'B', 2}));
  EXPECT_EQ(Text(before, false), std::string(200, 'Z'));
  EXPECT_EQ(Text(n, false), "BB");
  // Here the CR stands in the character field. The line before is decoded again first, so that Z
  // is the latest character; three blanks rather than ZZZ show that the character is reset too.
  uint16_t m = AddLine(B({27, 0x1E, kCR, 3}));
  EXPECT_EQ(Text(before, false), std::string(200, 'Z'));
  EXPECT_EQ(Text(m, false), "   ");
}

// Expansion can pass the limit in the middle of an item: 250 characters and a tab of eight blanks
// would make 258, so only five of the blanks fit and the zz after them is lost.
TEST_F(DecoderBook, CutAt255Characters) {
  struct {
    const char* name;
    Bytes line;
  } cases[] = {
      {"plain", std::string(300, 'a')},
      {"fragment at 250", std::string(250, 'a') + B({130})},
      {"tab at 250", std::string(250, 'a') + "\tzz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LenString s = GetLineText(AddLine(c.line), false);
    EXPECT_EQ(s.length, 255);
  }
  // The five places left after 250 characters are filled from the fragment; it is not dropped as a
  // whole.
  SetUp();
  EXPECT_EQ(Text(AddLine(std::string(250, 'a') + B({130})), false),
            std::string(250, 'a') + "ABCDE");
}

// A line number outside the book gives an empty text without classifying anything, so the flags
// still describe the run line read before. Code that needs them cleared has to call
// ClearRunLineFlags.
TEST_F(DecoderBook, LinesOutsideTheBookAreEmptyAndKeepTheFlags) {
  AddLine("plain");
  uint16_t run = AddLine(B({27, 7, 'A', 1}));
  EXPECT_EQ(Text(run, false), "A");
  ASSERT_TRUE(decoder.isRunLine);
  EXPECT_EQ(Text(0, true), "");
  EXPECT_EQ(Text(run + 1, true), "");
  EXPECT_EQ(Text(0xFFFF, true), "");
  EXPECT_TRUE(decoder.isRunLine);
  EXPECT_TRUE(decoder.isAttrRunLine);
  ClearRunLineFlags();
  EXPECT_FALSE(decoder.isRunLine || decoder.isAttrRunLine || decoder.isCharRunLine);
}

// runBytes counts stored bytes, not fields: one for a raw field and three for an escape. Three
// escaped fields make 9, and an escaped character with a raw count makes 4. A raw CR in a later
// field counts as one byte although it changes no value.
TEST_F(DecoderBook, RunFieldsAndTheirByteCounts) {
  struct {
    const char* name;
    Bytes bytes;
    bool attrLine;
    uint8_t attr, ch, count, runBytes;
  } cases[] = {
      {"raw triplet", B({0x1E, 'A', 4}), true, 0x1E, 'A', 4, 3},
      {"all escapes", B({0, 0, '1', 0, 0, '2', 0, 0, '5'}), true, 9, 10, 27, 9},
      {"pair in normalAttr", B({'A', 4}), false, 0x07, 'A', 4, 2},
      {"pair, escaped character", B({0, 0, '4', 4}), false, 0x07, 26, 4, 4},
      {"raw CR fields keep their values", B({0x1E, kCR, kCR}), true, 0x1E, 'p', 9, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (size_t i = 0; i < c.bytes.size(); ++i) text->bytes[100 + i] = c.bytes[i];
    // The flag decides whether an attribute field is read at all. The character and count get
    // known values first, so that the raw CR case can show them unchanged.
    decoder.isAttrRunLine = c.attrLine;
    decoder.runChar = 'p';
    decoder.runCount = 9;
    TextPos p = 100;
    ReadRunTriplet(p);
    EXPECT_EQ(decoder.runAttr, c.attr);
    EXPECT_EQ(decoder.runChar, c.ch);
    EXPECT_EQ(decoder.runCount, c.count);
    EXPECT_EQ(decoder.runBytes, c.runBytes);
    EXPECT_EQ(p, 100 + c.bytes.size());
  }
}

// A CR where the first field would begin ends the line: the position stays, the three values are
// kept, and runBytes becomes 0, which tells this case from a triplet that was read.
TEST_F(DecoderBook, TripletAtALineEndReadsNothing) {
  text->bytes[10] = kCR;
  decoder.isAttrRunLine = true;
  decoder.runAttr = 1;
  decoder.runChar = 2;
  decoder.runCount = 3;
  decoder.runBytes = 7;
  TextPos p = 10;
  ReadRunTriplet(p);
  EXPECT_EQ(p, 10u);
  EXPECT_EQ(decoder.runBytes, 0);
  EXPECT_EQ(decoder.runAttr, 1);
  EXPECT_EQ(decoder.runChar, 2);
  EXPECT_EQ(decoder.runCount, 3);
}

TEST_F(DecoderBook, EscapesAndClassification) {
  const uint8_t bytes[] = {0, 0, '3', 0, 'x', 27, 1};
  for (size_t i = 0; i < sizeof bytes; ++i) text->bytes[i] = bytes[i];
  // An escape needs two zeros in a row. Position 1 holds a zero followed by '3', and position 3 a
  // zero followed by 'x', so neither starts one.
  EXPECT_TRUE(EscapeAt(0));
  EXPECT_FALSE(EscapeAt(1));
  EXPECT_FALSE(EscapeAt(3));
  TextPos p = 0;
  // The reader adds its three bytes to runBytes and does not set it, so 2 becomes 5.
  decoder.runBytes = 2;
  EXPECT_EQ(ReadEscapedByte(p), 13);
  EXPECT_EQ(p, 3u);
  EXPECT_EQ(decoder.runBytes, 5);

  ClassifyLine(0);
  EXPECT_TRUE(decoder.isCharRunLine && decoder.isRunLine && !decoder.isAttrRunLine);
  ClassifyLine(5);
  EXPECT_TRUE(decoder.isAttrRunLine && decoder.isRunLine && !decoder.isCharRunLine);
  // Byte 1 is neither 0 nor 27, so the flags left by the call before must be cleared.
  ClassifyLine(6);
  EXPECT_FALSE(decoder.isAttrRunLine || decoder.isCharRunLine || decoder.isRunLine);
  EXPECT_EQ(SelectTextBlock(1234), 1234);
}

// The book as the loader places it in the program image: the reader finds
// the blocks where the layout says they are.
TEST(BookInTheImage, LinesReadFromTheLoadedBlocks) {
  auto machine = pc::NewMachine(pc::MachineConfig{});
  pc::Bind(machine.get());
  screen::ScreenUnitInit();
  ViewerStateInit();
  LineDecoderInit();
  // The descriptor and the text lie back to back in one buffer, so the text starts
  // kDescriptorBytes into it.
  std::vector<uint8_t> blocks(kDescriptorBytes + kTextBytes, kUnusedFill);
  std::vector<uint8_t> table(sizeof(FragmentTable), 0);
  auto* info = reinterpret_cast<BookDescriptor*>(blocks.data());
  auto* bookText = reinterpret_cast<BookText*>(blocks.data() + kDescriptorBytes);
  auto* fragmentTable = reinterpret_cast<FragmentTable*>(table.data());
  for (int i = 0; i < kFragmentCount; ++i) SetSlot(fragmentTable->entries[i], MakeLen("ok"));
  std::fill_n(bookText->bytes, kTextBytes, ' ');
  const Bytes lines[] = {B({'A', 127, '!'}), B({0, 'z', 3})};
  uint32_t at = 0;
  for (int n = 1; n <= 2; ++n) {
    // Each offset is taken before the line is written. The first line fills bytes 0 to 3 with its
    // CR, so the second starts at 4.
    info->lineOffset[n - 1].Set(static_cast<uint16_t>(at));
    for (char c : lines[n - 1]) bookText->bytes[at++] = static_cast<uint8_t>(c);
    bookText->bytes[at++] = kCR;
  }
  info->lineCount.Set(2);
  info->packed = 1;
  pc::ProgramImage image;
  image.bookBlocks = blocks.data();
  image.fragmentTable = table.data();
  ASSERT_TRUE(pc::LoadProgram(image, {}));
  // The view is pointed at the places the layout gives in machine memory, not at the local
  // buffers, so the text read below comes from the loaded image.
  view.bookInfo = reinterpret_cast<BookDescriptor*>(pc::Host(pc::Layout().bookDescriptor));
  view.bookText = reinterpret_cast<BookText*>(pc::Host(pc::Layout().bookText));
  view.fragmentTable = reinterpret_cast<const FragmentTable*>(pc::Host(pc::Layout().fragmentTable));
  view.totalLines = view.bookInfo->lineCount.Get();
  EXPECT_EQ(ToStd(GetLineText(1, false)), "Aok!");
  EXPECT_EQ(ToStd(GetLineText(2, false)), "zzz");
  pc::Bind(nullptr);
}

TEST(PrintableChar, ControlsBecomeBlanks) {
  const struct {
    uint8_t in, out;
  } cases[] = {{0, ' '}, {13, ' '}, {31, ' '}, {32, ' '}, {'A', 'A'}, {127, 127}, {255, 255}};
  for (const auto& c : cases) EXPECT_EQ(PrintableChar(c.in), c.out) << int(c.in);
}

// The results follow from a search for the closing bracket that starts at the fourth character,
// counted from 1. In "[X]a]b" the bracket at 3 is passed over and the one at 5 is found. With none
// found the result is the length plus one, but at least 4: "[X]ab" gives 6 and "[X" gives 4. The
// text must begin with "[X", in upper case.
TEST(ProgramMarkerLength, HiddenPrefixOfProgramEntries) {
  const struct {
    const char* text;
    uint16_t expected;
  } cases[] = {
      {"[X:GO]label", 6}, {"[X]", 4},    {"[X:GO", 6}, {"plain text", 0}, {"", 0},
      {"[X", 4},          {"[X]]", 4},   {"[X]ab", 6}, {"[x:GO]", 0},     {"X[X]", 0},
      {"[X-S:run]", 9},   {"[X]a]b", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramMarkerLength(MakeLen(c.text)), c.expected) << c.text;
}

TEST_F(DecoderBook, InitClearsTheDecoderState) {
  decoder = {true, true, true, true, 1, 2, 3, 4};
  LineDecoderInit();
  EXPECT_FALSE(decoder.isAttrRunLine || decoder.isCharRunLine || decoder.isRunLine ||
               decoder.isVerbatimLine);
  // The values are joined by OR, so the result is 0 only when all four are 0.
  EXPECT_EQ(decoder.runAttr | decoder.runChar | decoder.runCount | decoder.runBytes, 0);
}

// Damaged books: no read leaves the blocks; what a line holds is shown, cut
// where it would leave the text block.
TEST_F(DecoderBook, OffsetOutsideTheBlockReadsAsAnEmptyLine) {
  // The first position past the block, the one after it, and the largest value an offset can hold.
  for (uint16_t offset : {uint16_t{kTextBytes}, uint16_t{kTextBytes + 1}, uint16_t{0xFFFF}}) {
    SetUp();
    uint16_t n = AddLine("x");
    info->lineOffset[n - 1].Set(offset);
    EXPECT_EQ(Text(n, true), "") << offset;
    EXPECT_FALSE(decoder.isRunLine);
  }
}

TEST_F(DecoderBook, MissingCrEndsAtTheBlockEnd) {
  uint16_t n = AddLine("x");
  text->bytes[kTextBytes - 2] = 'a';
  text->bytes[kTextBytes - 1] = 'b';
  info->lineOffset[n - 1].Set(kTextBytes - 2);
  EXPECT_EQ(Text(n, false), "ab");
  // A run line whose last pair is cut by the block's end: the count that
  // would lie past it reads as a CR, which keeps the previous count.
  const Bytes run = B({0, 'A', 5, 'B'});
  for (size_t i = 0; i < run.size(); ++i) text->bytes[kTextBytes - run.size() + i] = run[i];
  info->lineOffset[n - 1].Set(static_cast<uint16_t>(kTextBytes - run.size()));
  EXPECT_EQ(Text(n, false), "AAAAABBBBB");
  // An escape cut by the block's end.
  const Bytes esc = B({0, 'A', 0, 0});
  for (size_t i = 0; i < esc.size(); ++i) text->bytes[kTextBytes - esc.size() + i] = esc[i];
  info->lineOffset[n - 1].Set(static_cast<uint16_t>(kTextBytes - esc.size()));
  // The digit of the escaped count would lie past the block and reads as a CR. That is none of '1'
  // to '5', so the count is 0 and the A is not shown.
  EXPECT_EQ(Text(n, false), "");
  EXPECT_EQ(TextByteAt(kTextBytes), kCR);
  EXPECT_EQ(TextByteAt(0xFFFFFFFFu), kCR);
}

TEST_F(DecoderBook, LineCountAboveTheTableReadsEmptyLinesPastIt) {
  uint16_t n = AddLine("first");
  // The last table entry is pointed at offset 0, so the highest line that has an entry shows the
  // first line's text.
  info->lineOffset[kMaxLines - 1].Set(0);
  info->lineCount.Set(20000);
  view.totalLines = 20000;
  EXPECT_EQ(Text(n, false), "first");
  EXPECT_EQ(Text(kMaxLines, false), "first");
  EXPECT_EQ(Text(kMaxLines + 1, false), "");
  EXPECT_EQ(Text(20000, true), "");
  EXPECT_EQ(Text(20001, true), "");
  EXPECT_EQ(LineStart(kMaxLines + 1), kTextBytes);
  EXPECT_EQ(LineStart(0), kTextBytes);
}

TEST_F(DecoderBook, DamagedFragmentLengthIsReadAsAtMostSix) {
  fragments->entries[5].length = 200;
  for (int i = 0; i < 6; ++i) fragments->entries[5].text[i] = static_cast<uint8_t>('a' + i);
  // Code 127 is entry 0, so entry 5 is code 132. The codes 126 and 255 below lie just outside the
  // range on either side.
  EXPECT_EQ(ToStd(FragmentText(132)), "abcdef");
  EXPECT_EQ(Text(AddLine(B({'<', 132, '>'})), false), "<abcdef>");
  EXPECT_EQ(FragmentText(126).length, 0);
  EXPECT_EQ(FragmentText(255).length, 0);
}

}  // namespace
}  // namespace viewer
