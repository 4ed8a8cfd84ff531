// Tests of the last-row prompts: the message that waits for a plain Esc, the
// one-line entry and the yes/no question, with the keys each one drops.
#include "viewer/status_prompts.h"

#include "viewer/bars.h"
#include "viewer/search_book_test_support.h"

namespace viewer::search_testing {
namespace {

// Runs each last-row prompt on scripted keys and checks the row while it waits, the value it
// returns and the screen it leaves. A test first hands its keys to Script, then calls the prompt,
// and only afterwards reads the snapshots the front end took, one for each key waited for. The two
// parameterised classes add case tables for the yes/no question and the text entry, and their
// cases start from the same book and bars.
class PromptsTest : public RowPromptTest {
 protected:
  void SetUp() override {
    RowPromptTest::SetUp();
    MakeBook({"first line", "second line"});
    // The prompts write over the bottom bar, so it has to be on the screen before a test starts;
    // the message test also reads its tail.
    DrawBars();
  }
  // Every prompt starts writing at column 1, so leftovers of one that did not redraw the bars
  // would show in these first cells or in their attribute.
  void ExpectBarsBack() {
    EXPECT_EQ(Row(view.screenRows, 1, 4), " L: ");
    EXPECT_NE(Row(view.screenRows).find("<F>ind, <R>epeat"), std::string::npos);
    EXPECT_EQ(Attr(1, view.screenRows), view.barAttr);
  }
};

TEST_F(PromptsTest, MessageStandsUntilAPlainEsc) {
  // The message fills 34 columns: 2 blanks, 17 characters and the 15 of ".  Press Esc.  ". The bar
  // is therefore still visible from column 35 on.
  const std::string barTail = Row(view.screenRows, 35, 80);
  // Enter, a letter, an extended key whose scan code is 27, then Esc.
  Script({kEnterKey, Key('q'), kExtended27Key, kF1Key, kEscKey});
  // The message leaves the console's cursor and attribute alone.
  screen::MoveCursor(5, 3);
  pc::console::SetAttribute(0x4E);
  ShowMessageWaitEsc(L("Printer not ready"));
  // A loop that took one of the first four keys for Esc would return early and leave keys in the
  // script.
  EXPECT_TRUE(ScriptUsedUp());
  EXPECT_EQ(pc::console::CursorColumn(), 5);
  EXPECT_EQ(pc::console::CursorRow(), 3);
  EXPECT_EQ(pc::console::Attribute(), 0x4E);
  ASSERT_EQ(frontEnd_.result.snapshots.size(), 5u);
  for (const Snapshot& s : frontEnd_.result.snapshots) {
    // Nothing clears the row first: the bar's tail stays behind the text.
    EXPECT_EQ(s.LastRow(), "  Printer not ready.  Press Esc.  " + barTail);
    EXPECT_FALSE(s.cursorVisible);
  }
  ExpectBarsBack();
}

TEST_F(PromptsTest, LongMessageIsCutTo80Characters) {
  std::string message;
  // Each word adds 6 characters, 150 in all. The cut to 80 plus the blanks and the Esc hint still
  // makes 97, so the hint falls past column 80.
  for (int i = 0; i < 25; ++i) message += "word" + std::to_string(i % 10) + " ";
  ASSERT_GT(message.size(), 80u);
  Script({kEscKey});
  ShowMessageWaitEsc(L(message));
  ASSERT_EQ(frontEnd_.result.snapshots.size(), 1u);
  // The row shows the two blanks and the message's first 78 characters; the
  // rest of the text lies past the row's end.
  EXPECT_EQ(frontEnd_.result.snapshots[0].LastRow(), "  " + message.substr(0, 78));
  ExpectBarsBack();
}

TEST_F(PromptsTest, MessageCellsUsePromptAttrWhileShown) {
  Script({kEscKey});
  ShowMessageWaitEsc(L("File write error"));
  ASSERT_EQ(frontEnd_.result.snapshots.size(), 1u);
  const std::string& attrs = frontEnd_.result.snapshots[0].LastRowAttrs();
  EXPECT_EQ(attrs.substr(0, 33), std::string(33, static_cast<char>(view.promptAttr)));
  // The text is 2 + 16 + 15 = 33 characters long, so index 33 is the first cell that keeps the
  // bar's colour.
  EXPECT_EQ(attrs[33], static_cast<char>(view.barAttr));
  ExpectBarsBack();
}

// The last key must be one the question accepts and the earlier ones must not be, because the test
// expects a used-up script and one snapshot per key.
struct YesNoCase {
  const char* name;
  bool answerIn;
  std::vector<uint16_t> keys;
  bool answerOut;
};

// GoogleTest finds this overload by argument type and uses it to describe the case when a test
// fails.
void PrintTo(const YesNoCase& c, std::ostream* os) {
  *os << (c.answerIn ? "Y" : "N") << " then " << KeyNames(c.keys) << " gives "
      << (c.answerOut ? "Y" : "N");
}

class AskYesNoTest : public PromptsTest, public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(AskYesNoTest, AnswersAndDroppedKeys) {
  const YesNoCase& c = GetParam();
  Script(c.keys);
  bool answer = c.answerIn;
  AskYesNo(L("Pause after each page"), answer);
  EXPECT_TRUE(ScriptUsedUp());
  EXPECT_EQ(answer, c.answerOut);
  // Every key before the last one left the question standing.
  const std::string question =
      std::string(" Pause after each page ? (Y/N) ") + (c.answerIn ? "Y " : "N ");
  ASSERT_EQ(frontEnd_.result.snapshots.size(), c.keys.size());
  for (const Snapshot& s : frontEnd_.result.snapshots) {
    EXPECT_EQ(s.LastRow().substr(0, question.size()), question);
    EXPECT_TRUE(s.cursorVisible);
    // The text is 33 characters long and leaves the cursor at column 34; two columns back is 32,
    // where the default letter stands.
    EXPECT_EQ(s.cursorColumn, static_cast<int>(question.size()) - 1);  // on the Y or N
    EXPECT_EQ(s.cursorRow, view.screenRows);
    EXPECT_EQ(s.LastRowAttrs().substr(0, question.size()),
              std::string(question.size(), static_cast<char>(view.promptAttr)));
  }
  EXPECT_FALSE(pc::ViewScreen().cursorVisible);
  EXPECT_EQ(pc::console::Attribute(), view.normalAttr);
  ExpectBarsBack();
}

INSTANTIATE_TEST_SUITE_P(Keys, AskYesNoTest,
                         ::testing::Values(YesNoCase{"EnterKeepsYes", true, {kEnterKey}, true},
                                           YesNoCase{"EnterKeepsNo", false, {kEnterKey}, false},
                                           YesNoCase{"SmallNSaysNo", true, {Key('n')}, false},
                                           YesNoCase{"CapitalYSaysYes", false, {Key('Y')}, true},
                                           // Esc, other letters and extended keys (also one whose
                                           // scan code is "Y") are dropped.
                                           YesNoCase{
                                               "EscAndOthersIgnored",
                                               false,
                                               {kEscKey, Key('x'), kShiftF6Key, kF1Key, Key('y')},
                                               true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The field exitKey is compared with promptCancelled: the character code for Enter and Esc, the
// scan code for the arrow keys.
struct EntryCase {
  const char* name;
  std::vector<uint16_t> keys;
  const char* result;
  uint8_t exitKey;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << KeyNames(c.keys) << " gives " << c.result << " ending with " << int{c.exitKey};
}

class InputLineTest : public PromptsTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(InputLineTest, ResultAndExitKey) {
  const EntryCase& c = GetParam();
  Script(c.keys);
  const LenString result = InputLine(L("Text to find: "), L("old"));
  EXPECT_TRUE(ScriptUsedUp());
  EXPECT_EQ(ToStd(result), c.result);
  EXPECT_EQ(prompts.promptCancelled, c.exitKey);
  ASSERT_FALSE(frontEnd_.result.snapshots.empty());
  EXPECT_EQ(frontEnd_.result.snapshots[0].LastRow().substr(0, 18), " Text to find: old");
  // One blank, the 14-character prompt and "old" take 18 columns, so the cursor waits just behind
  // the default.
  EXPECT_EQ(frontEnd_.result.snapshots[0].cursorColumn, 19);
  // The prompt stands in white on the background of promptAttr.
  EXPECT_EQ(frontEnd_.result.snapshots[0].LastRowAttrs().substr(0, 15),
            std::string(15, static_cast<char>(screen::ComposeAttr(15, view.promptAttr >> 4))));
  EXPECT_FALSE(pc::ViewScreen().cursorVisible);
  EXPECT_EQ(pc::console::CursorColumn(), 1);
  EXPECT_EQ(pc::console::CursorRow(), 1);
  EXPECT_EQ(pc::console::Attribute(), view.normalAttr);
  ExpectBarsBack();
}

// Esc and an untouched Down both return "old", so only promptCancelled tells a cancelled entry
// from an accepted one.
INSTANTIATE_TEST_SUITE_P(
    Keys, InputLineTest,
    ::testing::Values(
        EntryCase{"TypedTextReplacesDefault", {Key('n'), Key('e'), Key('w'), kEnterKey}, "new", 13},
        EntryCase{"EscGivesTheDefaultBack", {Key('n'), Key('e'), kEscKey}, "old", 27},
        EntryCase{"UpAcceptsTheEdit", {Key('x'), kUpKey}, "x", 0x48},
        EntryCase{"DownAcceptsTheEdit", {kDownKey}, "old", 0x50}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit is kInputFieldWidth and covers the answer alone, not the prompt before it; of the 45
// typed characters, 8 do not reach the result.
TEST_F(PromptsTest, EntryTakesAtMost37Characters) {
  std::vector<uint16_t> keys = Typed(std::string(45, 'k'));
  keys.push_back(kEnterKey);
  Script(keys);
  EXPECT_EQ(InputLine(L("Text to find: "), L("")).length, 37);
}

}  // namespace
}  // namespace viewer::search_testing
