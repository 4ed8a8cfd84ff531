// The search's line test against its definition: for every book and search
// text below, MatchLines over a range answers the first line whose text form
// (GetLineText without codes, upper-cased) holds the text, at the position
// Find gives, and leaves the decoder's state as decoding the same lines one
// by one leaves it; the stretches that it passes over undecoded change
// nothing of that.
#include "viewer/search_match.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/upper_case.h"
#include "viewer/hand_made_book_test_support.h"

namespace viewer {
namespace {

struct Expected {
  uint16_t line = 0;
  int pos = 0;
};

bool SameState(const LineDecoderState& a, const LineDecoderState& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A decoder state that no line leaves, so that an untouched field shows.
LineDecoderState Stale() {
  LineDecoderState s;
  std::memset(&s, 0, sizeof s);
  s.isAttrRunLine = s.isRunLine = true;
  s.isVerbatimLine = true;
  s.runAttr = 0x5A;
  s.runChar = '#';
  s.runCount = 77;
  s.runBytes = 5;
  return s;
}

class SearchMatchTest : public ::testing::Test, protected HandMadeBook {
 protected:
  void SetUp() override { StartBook(25); }

  // The definition: lines first..last tested one by one.
  Expected Reference(const LenString& needle, uint16_t first, uint16_t last) {
    for (uint32_t n = first; n <= last; ++n) {
      const int pos = Find(needle, UpperStr(GetLineText(static_cast<uint16_t>(n), false)));
      if (pos > 0) return {static_cast<uint16_t>(n), pos};
    }
    return {};
  }

  // MatchLines and the reference agree on the answer and the decoder state.
  void ExpectAsDefined(const std::string& text, uint16_t first, uint16_t last) {
    SCOPED_TRACE("needle \"" + text + "\", lines " + std::to_string(first) + ".." +
                 std::to_string(last));
    const LenString needle = UpperStr(MakeLen(text));
    decoder = Stale();
    const Expected expected = Reference(needle, first, last);
    const LineDecoderState expectedState = decoder;

    decoder = Stale();
    SearchMatcher matcher;
    PrepareMatcher(needle, matcher);
    const LineMatch got = MatchLines(matcher, first, last);
    EXPECT_EQ(got.line, expected.line);
    EXPECT_EQ(got.pos, expected.pos);
    EXPECT_TRUE(SameState(decoder, expectedState));
  }

  // Every needle over the whole book, from line 0 and past its end, and
  // over each single line.
  void ExpectAllAsDefined(const std::vector<std::string>& needles) {
    const uint16_t total = view.totalLines;
    for (const std::string& needle : needles) {
      ExpectAsDefined(needle, 1, total);
      ExpectAsDefined(needle, 0, static_cast<uint16_t>(total + 2));
      ExpectAsDefined(needle, 3, static_cast<uint16_t>(total - 1));
      for (uint16_t n = 1; n <= total; ++n) ExpectAsDefined(needle, n, n);
    }
  }

  // Lines of filler that hold none of the needles' rarer letters.
  void AddFiller(int count) {
    for (int i = 0; i < count; ++i) AddLine(i % 3 == 0 ? B({127, 'e', 128}) : "an old tale");
  }
};

// Fragments, tabs, colour codes inside a word, case, blanks, the "~" of a
// section mark, a form feed: plain lines of a packed book, far apart so that
// long stretches around them are passed over.
TEST_F(SearchMatchTest, PlainLinesOfAPackedBook) {
  AddFiller(40);
  AddLine(B({'Q', 'u', 'e', 's', 't', 129, ' ', 'o', 'f', ' ', 127, 'e', ' ', 'z', 'o', 'o'}));
  AddFiller(30);
  AddLine(
      "w\x06iz\x05"
      "ard\tjinx ~marks\x0c"
      "the spot");
  AddFiller(50);
  AddLine("-C-quiz [X:run]");
  AddFiller(20);
  ExpectAllAsDefined({"question of the", "QUESTION", "zoo", "wizard", "d  ", "jinx ~", "\x0c",
                      "-c-QUIZ", "tHe", "xyzzy", " ", "an old tale", "",
                      "wiz\x06"
                      "ard"});
}

// Verbatim lines keep their bytes 127..254 as characters; run lines give
// their runs, escapes and raw bytes included.
TEST_F(SearchMatchTest, VerbatimAndRunLines) {
  AddFiller(20);
  AddLine(B({1, 'j', 129, 'x'}));  // verbatim: j, the character 129, x
  AddLine(B({1, 27, 'q', 'z'}));   // verbatim: a plain line beginning with 27
  AddFiller(20);
  AddLine(B({27, 0x1F, 'Q', 3, 0x4E, 'z', 2}));   // run line: QQQzz
  AddLine(B({0, 'j', 4, 0, 0, '1', 9, 'x', 2}));  // character runs: jjjj, 9 blanks, xx
  AddFiller(20);
  ExpectAllAsDefined({std::string("J\x81X"), "JTIONX", "\x1bQZ", "QQQZZ", "JJJJ", "J X",
                      "JJJJ         XX", "XYZ"});
}

// In a book that is not packed every byte is itself.
TEST_F(SearchMatchTest, UnpackedBook) {
  info->packed = 0;
  AddFiller(30);
  AddLine(B({'v', 129, 'q', 1, 'k'}));
  AddFiller(30);
  ExpectAllAsDefined({std::string("V\x81Q\x01K"), "VTIONQ", "Q\x01", "AN"});
}

// A text form is cut at 255 characters: a match that would end past it is
// no match; one that ends on the 255th character is.
TEST_F(SearchMatchTest, TextFormsCutAt255) {
  AddFiller(20);
  AddLine(std::string(250, 'y') + "jazzquiz");
  AddLine(std::string(31, '\t') + "zq");  // 248 blanks, then z q
  AddFiller(20);
  ExpectAllAsDefined({"JAZZQ", "JAZZQU", "  ZQ", "Y", "ZQ"});
}

// Damaged books: a line table that falls back, an offset past the text
// block, a line count above the table, a last line without its CR.
TEST_F(SearchMatchTest, DamagedLineTables) {
  AddFiller(20);
  const uint16_t quiz = AddLine("quiz");
  AddFiller(20);
  const uint16_t back = AddLine("x");
  info->lineOffset[back - 1].Set(info->lineOffset[quiz - 1].Get());  // falls back to "quiz"
  AddFiller(20);
  const uint16_t outside = AddLine("y");
  info->lineOffset[outside - 1].Set(kTextBytes + 10);
  AddFiller(20);
  ExpectAllAsDefined({"QUIZ", "Y", "AN OLD"});
  ExpectAsDefined("QUIZ", static_cast<uint16_t>(quiz + 1),
                  view.totalLines);  // only the fallen line

  // The last line runs to the block's end without a CR.
  for (uint32_t i = next; i < kTextBytes; ++i) text->bytes[i] = 'z';
  text->bytes[kTextBytes - 1] = 'q';
  const uint16_t last = static_cast<uint16_t>(info->lineCount.Get() + 1);
  info->lineOffset[last - 1].Set(static_cast<uint16_t>(next));
  info->lineCount.Set(last);
  view.totalLines = last;
  ExpectAllAsDefined({"ZQ", "QUIZ", "ZZZ"});

  // More lines than the table holds read as empty lines.
  view.totalLines = kMaxLines + 3;
  ExpectAsDefined("ZQ", kMaxLines - 1, kMaxLines + 3);
}

}  // namespace
}  // namespace viewer
