// Tests of the search: the questions and their Esc, case folding over the
// text form, the window's move and the recoloured cells, the repeat from the
// line after the last match, the keyboard poll and progress at every 80th
// line, and the failure messages.
#include "viewer/search.h"

#include "base/upper_case.h"
#include "viewer/bars.h"
#include "viewer/page_painter.h"
#include "viewer/search_book_test_support.h"

namespace viewer::search_testing {
namespace {

std::vector<Bytes> Numbered(int count) {
  std::vector<Bytes> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

std::vector<int> Span(int first, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(first + i);
  return v;
}

class SearchTest : public RowPromptTest {
 protected:
  void Book(std::vector<Bytes> lines, uint8_t margin = 0,
            const std::vector<uint16_t>& sections = {}, bool packed = false) {
    MakeBook(lines, margin, sections, packed);
    DrawPage();
    DrawBars();
  }
  // F: the text typed over the default, Enter, then the answer to the
  // global/local question, and keys that wait at the scan's polls.
  void NewSearch(const std::string& text, uint16_t answer = kEnterKey,
                 const std::vector<ScriptKey>& scanKeys = {}) {
    std::vector<uint16_t> keys = Typed(text);
    keys.push_back(kEnterKey);
    keys.push_back(answer);
    Script(keys, scanKeys);
    search.repeatSearch = false;
    SearchBook();
  }
  void Repeat(const std::vector<ScriptKey>& scanKeys = {}) {
    Script({}, scanKeys);
    search.repeatSearch = true;
    SearchBook();
    search.repeatSearch = false;
  }
  // A repeat as an earlier search leaves it: the text and its upper-cased
  // form, the line the repeat goes on from, the range.
  static void ArmRepeat(const std::string& text, uint16_t from, uint16_t first, uint16_t last) {
    search.searchText = L(text);
    search.searchTextUpper = UpperStr(search.searchText);
    search.nextSearchLine = from;
    outputRange.outputRangeFirst = first;
    outputRange.outputRangeLast = last;
  }
  // The row of the window that shows line n, 0 when it is not shown.
  static int RowOf(int n) {
    const int row = n - view.topLine + 1;
    return (row >= 2 && row <= view.screenRows - 1) ? row : 0;
  }
  static std::vector<int> Marked(int row) { return ColumnsInAttr(row, view.matchAttr); }
  void ExpectFailed(const std::string& message) {
    ASSERT_EQ(frontEnd_.result.delays, std::vector<unsigned>{1500});
    const Snapshot& s = frontEnd_.result.delayShots[0];
    const std::size_t at = (80 - message.size()) / 2;
    EXPECT_EQ(s.LastRow().substr(at, message.size()), message);
    EXPECT_EQ(s.LastRow().substr(0, at), std::string(at, ' '));
    EXPECT_EQ(s.LastRowAttrs()[at], '\x0E');        // yellow on black
    EXPECT_EQ(Row(view.screenRows, 1, 4), " L: ");  // the bars come back
  }
};

TEST_F(SearchTest, CaseOfAToZIsIgnored) {
  Book({"nothing", "a Hello there", "WORLD", "world wide", "mIxEd CaSe"});
  NewSearch("HELLO");
  EXPECT_EQ(search.nextSearchLine, 3);
  NewSearch("world");
  EXPECT_EQ(search.nextSearchLine, 4);
  NewSearch("MiXeD cAsE");
  EXPECT_EQ(search.nextSearchLine, 6);
}

TEST_F(SearchTest, AccentedLettersMatchOnlyThemselves) {
  // 84h and 8Eh are the small and capital a with diaeresis of code page 437.
  Book(
      {"b\x8e"
       "r",
       "b\x84"
       "r",
       "B\x84R"});
  ArmRepeat("b\x84r", 1, 1, 3);
  Repeat();
  EXPECT_EQ(search.nextSearchLine, 3);  // line 2; line 1's capital does not match
  Repeat();
  EXPECT_EQ(search.nextSearchLine, 4);  // "B" and "R" fold, 84h stays
}

TEST_F(SearchTest, ColourCodesInsideAWordAreSkipped) {
  Book({"first",
        "the w\x06or\x05"
        "d is split"},
       4);
  NewSearch("word");
  EXPECT_EQ(search.nextSearchLine, 3);
  // Codes take no column: the four letters stand on columns 9 to 12.
  EXPECT_EQ(Marked(3), Span(9, 4));
  EXPECT_EQ(Row(3, 9, 12), "word");
  EXPECT_EQ(Attr(9, 3), view.matchAttr);
}

TEST_F(SearchTest, TabsCountAsEightBlanks) {
  Book({"x\tend"}, 2);
  NewSearch("x        end");
  EXPECT_EQ(search.nextSearchLine, 2);
  EXPECT_EQ(Marked(2), Span(3, 12));
}

struct RowCase {
  int matchLine;
  uint16_t topLine;
  int row;
};

void PrintTo(const RowCase& c, std::ostream* os) {
  *os << "line " << c.matchLine << " on row " << c.row << ", line " << c.topLine + 1
      << " at the top";
}

class MatchRowTest : public SearchTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(MatchRowTest, MatchLineStandsOnItsRow) {
  const RowCase& c = GetParam();
  std::vector<Bytes> lines = Numbered(600);
  lines[c.matchLine - 1] = "here is the needle!";
  Book(lines, 3);
  NewSearch("needle");
  EXPECT_EQ(view.topLine, c.topLine);
  EXPECT_EQ(view.curLine, c.topLine + 1);
  EXPECT_EQ(search.nextSearchLine, c.matchLine + 1);
  EXPECT_EQ(search.searchLine, c.row);
  EXPECT_EQ(Row(c.row, 4, 22), "here is the needle!");
  // Column leftMargin + pos + i - 1 for the characters of the text.
  EXPECT_EQ(Marked(c.row), Span(3 + 13, 6));
  const std::string top = "line " + std::to_string(c.topLine + 1);
  EXPECT_EQ(Row(2, 4, 3 + static_cast<int>(top.size())), top);
}

INSTANTIATE_TEST_SUITE_P(Lines, MatchRowTest,
                         ::testing::Values(RowCase{5, 0, 6}, RowCase{10, 0, 11}, RowCase{11, 0, 12},
                                           RowCase{12, 1, 12}, RowCase{500, 489, 12},
                                           RowCase{600, 589, 12}),
                         [](const auto& info) {
                           return "Line" + std::to_string(info.param.matchLine);
                         });

TEST_F(SearchTest, MatchNearTheEndLeavesEmptyRowsBelow) {
  std::vector<Bytes> lines = Numbered(30);
  lines[29] = "last one";
  Book(lines);
  NewSearch("last");
  EXPECT_EQ(view.topLine, 19);
  EXPECT_EQ(Row(13), std::string(80, ' '));
}

TEST_F(SearchTest, HiddenPrefixesAreAllowedFor) {
  Book({"-C-screen only find", "[X:GO]find the entry", "[X]find", "plain -C- find"}, 2);
  NewSearch("find");
  EXPECT_EQ(search.nextSearchLine, 2);
  EXPECT_EQ(Row(2, 3, 18), "screen only find");
  EXPECT_EQ(Marked(2), Span(15, 4));
  Repeat();
  EXPECT_EQ(search.nextSearchLine, 3);
  EXPECT_EQ(Marked(3), Span(3, 4));
  Repeat();
  EXPECT_EQ(search.nextSearchLine, 4);
  EXPECT_EQ(Row(4, 3, 6), "find");
  EXPECT_EQ(Marked(4), Span(3, 4));
}

TEST_F(SearchTest, TextInsideAHiddenPrefixMarksOnlyWhatShows) {
  Book({"first", "-C-shown", "[X:GO]label"}, 0);
  NewSearch("-C-");  // screen-only lines can be found
  EXPECT_EQ(search.nextSearchLine, 3);
  EXPECT_TRUE(Marked(3).empty());
  NewSearch("GO]lab");  // starts in the prefix, ends in the shown text
  EXPECT_EQ(search.nextSearchLine, 4);
  EXPECT_EQ(Row(4, 1, 5), "label");
  EXPECT_EQ(Marked(4), Span(1, 3));
}

TEST_F(SearchTest, ScrolledPageMarksTheShiftedCells) {
  std::string longLine = std::string(60, '.') + "target" + std::string(30, '.');
  Book({"a", longLine}, 5);
  view.hOffset = 20;
  DrawPage();
  NewSearch("target");
  // The text form puts "target" at 61; on the page at 5 + 61 - 20.
  EXPECT_EQ(Marked(3), Span(46, 6));
  EXPECT_EQ(Row(3, 46, 51), "target");
  EXPECT_EQ(Ch(1, 3), 0xAE);
}

TEST_F(SearchTest, FoundCharactersPastColumn80AreNotMarked) {
  std::string longLine = std::string(76, '.') + "target" + std::string(10, '.');
  Book({longLine}, 0);
  NewSearch("target");
  // Columns 77 to 79 show "tar"; column 80 holds the continuation mark.
  EXPECT_EQ(Marked(2), Span(77, 3));
  EXPECT_EQ(Ch(80, 2), 0xAF);
  EXPECT_NE(Attr(80, 2), view.matchAttr);
}

TEST_F(SearchTest, RunLineMatchMarksTheRun) {
  Book({"text",
        "\x1b\x1f"
        "A\x02\x2e"
        "B\x03"},
       6);
  NewSearch("ab");
  EXPECT_EQ(search.nextSearchLine, 3);
  // Run lines start at column 1 without the margin: A A B B B.
  EXPECT_EQ(Marked(3), Span(2, 2));
  EXPECT_FALSE(decoder.isRunLine);
  EXPECT_FALSE(decoder.isAttrRunLine);
}

TEST_F(SearchTest, SecondOccurrenceOnALineIsNeverFound) {
  std::vector<Bytes> lines = Numbered(20);
  lines[2] = "foo and foo";
  lines[6] = "one foo";
  Book(lines, 0);
  NewSearch("foo");
  EXPECT_EQ(search.nextSearchLine, 4);
  EXPECT_EQ(Marked(4), Span(1, 3));  // the first occurrence
  Repeat();
  EXPECT_EQ(search.nextSearchLine, 8);
  frontEnd_.result.delays.clear();
  Repeat();
  ExpectFailed("- Repeat (global) search unsuccessful -");
  EXPECT_EQ(search.nextSearchLine, 8);
  EXPECT_EQ(view.topLine, 0);
}

TEST_F(SearchTest, EmptyTextScansTheRangeAndFails) {
  Book(Numbered(200));
  NewSearch("");
  // The question was asked, the whole range scanned with its progress.
  ASSERT_GE(frontEnd_.result.snapshots.size(), 2u);
  EXPECT_EQ(frontEnd_.result.snapshots[1].LastRow().substr(0, 31),
            " <G>lobal or <L>ocal search? G ");
  EXPECT_EQ(frontEnd_.result.polls, 2);  // lines 80 and 160
  ExpectFailed("- Global search unsuccessful -");
  EXPECT_TRUE(search.searchText.Empty());
  EXPECT_TRUE(search.enterRepeats);
}

TEST_F(SearchTest, EscAtTheTextLeavesEverything) {
  Book(Numbered(100));
  search.searchText = L("line 5");
  search.nextSearchLine = 7;
  outputRange.outputRangeFirst = 3;
  outputRange.outputRangeLast = 9;
  search.enterRepeats = true;
  Script({Key('z'), kEscKey});
  SearchBook();
  EXPECT_TRUE(ScriptUsedUp());
  EXPECT_EQ(ToStd(search.searchText), "line 5");
  EXPECT_FALSE(search.enterRepeats);
  EXPECT_EQ(search.nextSearchLine, 7);
  EXPECT_EQ(outputRange.outputRangeFirst, 3);
  EXPECT_EQ(outputRange.outputRangeLast, 9);
  EXPECT_EQ(frontEnd_.result.polls, 0);
  EXPECT_EQ(view.topLine, 0);
  EXPECT_EQ(Row(view.screenRows, 1, 4), " L: ");
}

TEST_F(SearchTest, EscAtTheQuestionKeepsTextAndRange) {
  std::vector<Bytes> lines = Numbered(300);
  lines[49] = "the goal";
  lines[149] = "the goal again";
  lines[249] = "the goal, outside";
  Book(lines, 0, {1, 100, 200});
  view.topLine = 119;
  view.curLine = 120;
  search.searchGlobal = false;
  decoder.isRunLine = decoder.isCharRunLine = true;  // as a run line decoded last leaves them
  NewSearch("goal", kEscKey);
  EXPECT_FALSE(decoder.isRunLine);
  EXPECT_FALSE(decoder.isCharRunLine);
  EXPECT_EQ(ToStd(search.searchText), "goal");
  EXPECT_EQ(ToStd(search.searchTextUpper), "GOAL");
  EXPECT_TRUE(search.enterRepeats);
  EXPECT_EQ(prompts.promptCancelled, 27);
  EXPECT_FALSE(search.searchGlobal);
  // The local range is set although nothing was searched.
  EXPECT_EQ(outputRange.outputRangeFirst, 100);
  EXPECT_EQ(outputRange.outputRangeLast, 199);
  EXPECT_EQ(view.topLine, 119);
  EXPECT_EQ(frontEnd_.result.polls, 0);
  EXPECT_FALSE(pc::ViewScreen().cursorVisible);
  // A repeat goes from nextSearchLine (0 before the first match, so from the
  // book's start) to the range's last line.
  Repeat();
  EXPECT_EQ(search.nextSearchLine, 51);
  Repeat();
  EXPECT_EQ(search.nextSearchLine, 151);
  frontEnd_.result.delays.clear();
  Repeat();
  ExpectFailed("- Repeat (local) search unsuccessful -");
}

struct QuestionCase {
  const char* name;
  bool globalIn;
  std::vector<uint16_t> keys;
  bool globalOut;
};

void PrintTo(const QuestionCase& c, std::ostream* os) {
  *os << (c.globalIn ? "G" : "L") << " then " << KeyNames(c.keys) << " gives "
      << (c.globalOut ? "G" : "L");
}

class GlobalLocalTest : public SearchTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(GlobalLocalTest, AnswerKeys) {
  const QuestionCase& c = GetParam();
  Book(Numbered(50), 0, {1, 20});
  search.searchGlobal = c.globalIn;
  std::vector<uint16_t> keys = Typed("line 3");
  keys.push_back(kEnterKey);
  keys.insert(keys.end(), c.keys.begin(), c.keys.end());
  Script(keys);
  SearchBook();
  EXPECT_TRUE(ScriptUsedUp());
  EXPECT_EQ(search.searchGlobal, c.globalOut);
  const std::string question =
      std::string(" <G>lobal or <L>ocal search? ") + (c.globalIn ? "G " : "L ");
  for (std::size_t i = 7; i < frontEnd_.result.snapshots.size(); ++i) {
    const Snapshot& s = frontEnd_.result.snapshots[i];
    EXPECT_EQ(s.LastRow().substr(0, question.size()), question);
    EXPECT_TRUE(s.cursorVisible);
    EXPECT_EQ(s.cursorColumn, 30);
    EXPECT_EQ(s.LastRowAttrs().substr(0, question.size()),
              std::string(question.size(), static_cast<char>(view.promptAttr)));
  }
  EXPECT_EQ(search.nextSearchLine, 4);
  EXPECT_EQ(outputRange.outputRangeLast, c.globalOut ? 50 : 19);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GlobalLocalTest,
    ::testing::Values(QuestionCase{"EnterKeepsGlobal", true, {kEnterKey}, true},
                      QuestionCase{"EnterKeepsLocal", false, {kEnterKey}, false},
                      QuestionCase{"SmallL", true, {Key('l')}, false},
                      QuestionCase{"CapitalG", false, {Key('G')}, true},
                      // Extended keys (47h reads as "G") and other letters are dropped.
                      QuestionCase{
                          "OthersDropped", true, {0x4700, Key('x'), kF1Key, Key('L')}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchTest, RepeatAfterSendingTheScreenEndsAtItsLastLine) {
  std::vector<Bytes> lines = Numbered(400);
  lines[99] = "mark one";
  lines[104] = "mark two";
  lines[129] = "mark three";
  Book(lines);
  NewSearch("mark");
  EXPECT_EQ(search.nextSearchLine, 101);
  EXPECT_EQ(view.topLine, 89);  // lines 90 to 112 on the screen
  // The range question of sending to a file, answered with C.
  Script({Key('c')});
  AskOutputRange();
  EXPECT_EQ(outputRange.outputRangeFirst, 90);
  EXPECT_EQ(outputRange.outputRangeLast, 112);
  Repeat();
  EXPECT_EQ(search.nextSearchLine, 106);
  frontEnd_.result.delays.clear();
  Repeat();  // line 130 lies past the screen's last line
  ExpectFailed("- Repeat (global) search unsuccessful -");
  EXPECT_EQ(search.nextSearchLine, 106);
}

TEST_F(SearchTest, RepeatPastTheRangeFailsAtOnce) {
  Book(Numbered(50));
  ArmRepeat("line", 51, 1, 50);
  prompts.promptCancelled = 27;  // left so by an earlier question
  Repeat();
  ExpectFailed("- Repeat (global) search unsuccessful -");
  EXPECT_EQ(prompts.promptCancelled, 0);
}

TEST_F(SearchTest, FirstLineThatIsAMultipleOf80PollsAndShowsZero) {
  std::vector<Bytes> lines = Numbered(400);
  Book(lines, 0, {1, 160, 300});
  view.topLine = 199;
  view.curLine = 200;
  NewSearch("nowhere", Key('L'));
  // Range 160 to 299: polls at 160 and 240.
  EXPECT_EQ(frontEnd_.result.polls, 2);
  ASSERT_EQ(frontEnd_.result.pollShots.size(), 2u);
  EXPECT_EQ(frontEnd_.result.pollShots[0].LastRow().substr(0, 18), " Searching (    ) ");
  EXPECT_EQ(frontEnd_.result.pollShots[1].LastRow().substr(0, 18), " Searching (  0%) ");
  ExpectFailed("- Local search unsuccessful -");
}

TEST_F(SearchTest, EscWaitingOnTheFirstLineStopsANewSearch) {
  std::vector<Bytes> lines = Numbered(400);
  lines[199] = "find me";
  Book(lines, 0, {1, 160, 300});
  view.topLine = 199;
  view.curLine = 200;
  NewSearch("find me", Key('l'), {{kEscKey, true}});
  EXPECT_TRUE(ScriptUsedUp());
  EXPECT_EQ(frontEnd_.result.polls, 1);
  EXPECT_EQ(view.topLine, 199);
  EXPECT_EQ(search.nextSearchLine, 0);
  EXPECT_TRUE(frontEnd_.result.delays.empty());
  EXPECT_EQ(Row(view.screenRows, 1, 4), " L: ");
}

TEST_F(SearchTest, RepeatDoesNotPollOnItsFirstLine) {
  std::vector<Bytes> lines = Numbered(400);
  lines[199] = "find me";
  Book(lines);
  ArmRepeat("find me", 160, 1, 400);
  // An Esc waits from the start; the first poll comes at line 240, after
  // the match on line 200.
  Repeat({{kEscKey, true}});
  EXPECT_EQ(frontEnd_.result.polls, 0);
  EXPECT_EQ(search.nextSearchLine, 201);
}

TEST_F(SearchTest, ProgressRoundsHalvesUp) {
  Book(Numbered(200));
  NewSearch("nowhere");
  // Line 80 of 1 to 200 is (80 - 1) / 200 = 39.5%, shown as 40% (the row
  // is seen at the next poll, line 160).
  ASSERT_EQ(frontEnd_.result.pollShots.size(), 2u);
  EXPECT_EQ(frontEnd_.result.pollShots[1].LastRow().substr(0, 18), " Searching ( 40%) ");
  EXPECT_EQ(frontEnd_.result.pollShots[1].LastRowAttrs().substr(0, 18), std::string(18, '\x1F'));
}

TEST_F(SearchTest, RepeatBeforeTheRangeShowsNoProgressThere) {
  // Printing or sending to a file set a range that begins after the line a
  // repeat starts from: the lines before it count as 0%.
  Book(Numbered(400));
  ArmRepeat("nowhere", 100, 200, 400);
  Repeat();
  // Polls at 160, 240, 320 and 400; each shows what the one before wrote.
  ASSERT_EQ(frontEnd_.result.pollShots.size(), 4u);
  EXPECT_EQ(frontEnd_.result.pollShots[1].LastRow().substr(0, 18), " Searching (  0%) ");
  // (240 - 200) / 201 is 19.9%.
  EXPECT_EQ(frontEnd_.result.pollShots[2].LastRow().substr(0, 18), " Searching ( 20%) ");
  ExpectFailed("- Repeat (global) search unsuccessful -");
}

TEST_F(SearchTest, EscDuringTheScanStopsAtTheOldPosition) {
  std::vector<Bytes> lines = Numbered(400);
  lines[299] = "target";
  Book(lines);
  view.topLine = 9;
  view.curLine = 10;
  DrawPage();
  // The first waiting key is dropped, the Esc at the next poll stops.
  NewSearch("target", kEnterKey, {{Key('x'), true}, {kEscKey, true}});
  EXPECT_TRUE(ScriptUsedUp());
  EXPECT_EQ(frontEnd_.result.polls, 2);
  EXPECT_EQ(view.topLine, 9);
  EXPECT_EQ(search.nextSearchLine, 0);
  EXPECT_TRUE(frontEnd_.result.delays.empty());
  EXPECT_EQ(Row(2, 1, 7), "line 10");
}

TEST_F(SearchTest, OtherKeysDuringTheScanAreDropped) {
  std::vector<Bytes> lines = Numbered(400);
  lines[299] = "target";
  Book(lines);
  NewSearch("target", kEnterKey, {{Key('x'), true}, {kF1Key, true}});
  EXPECT_TRUE(ScriptUsedUp());
  EXPECT_EQ(search.nextSearchLine, 301);
  EXPECT_FALSE(pc::console::KeyAvailable());
}

struct FailCase {
  bool repeat;
  bool global;
  const char* message;
};

void PrintTo(const FailCase& c, std::ostream* os) {
  *os << c.message;
}

class FailedMessageTest : public SearchTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailedMessageTest, Text) {
  const FailCase& c = GetParam();
  Book(Numbered(10));
  search.repeatSearch = c.repeat;
  search.searchGlobal = c.global;
  ShowSearchFailed();
  const std::string message = c.message;
  const std::size_t at = (80 - message.size()) / 2;
  EXPECT_EQ(Row(view.screenRows, static_cast<int>(at) + 1, static_cast<int>(at + message.size())),
            message);
  EXPECT_EQ(Attr(static_cast<int>(at) + 1, view.screenRows), 0x0E);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedMessageTest,
    ::testing::Values(FailCase{true, true, "- Repeat (global) search unsuccessful -"},
                      FailCase{true, false, "- Repeat (local) search unsuccessful -"},
                      FailCase{false, true, "- Global search unsuccessful -"},
                      FailCase{false, false, "- Local search unsuccessful -"}),
    [](const auto& info) {
      return std::string(info.param.repeat ? "Repeat" : "New") +
             (info.param.global ? "Global" : "Local");
    });

TEST_F(SearchTest, FailureKeepsTheWindowAndClearsTheRunFlags) {
  Book(
      {"\x1b\x1f"
       "A\x02",
       "line"});
  view.topLine = 1;
  view.curLine = 2;
  NewSearch("zzz");
  ExpectFailed("- Global search unsuccessful -");
  EXPECT_EQ(view.topLine, 1);
  EXPECT_FALSE(decoder.isRunLine);
  // The message row was cleared in normalAttr first.
  EXPECT_EQ(frontEnd_.result.delayShots[0].LastRowAttrs()[0], '\x07');
}

}  // namespace
}  // namespace viewer::search_testing
