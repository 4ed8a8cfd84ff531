// Tests of the output range: the current section's first and last line for
// the edge cases of the section table, and the range question's answers.
#include "viewer/output_range.h"

#include "viewer/bars.h"
#include "viewer/search_book_test_support.h"

namespace viewer::search_testing {
namespace {

// Numbers the texts from 1, as the book numbers its lines, so the count passed in is also the
// book's last line.
std::vector<Bytes> Lines(int count) {
  std::vector<Bytes> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// One row of the section table test: sections holds the 1-based first lines in rising order, and
// first and last are the range expected. curLine must be at least 1, since the test subtracts 1
// from it in 16 bits.
struct SectionCase {
  const char* name;
  std::vector<uint16_t> sections;
  uint16_t curLine;
  uint16_t first, last;
};

// GoogleTest finds this by the argument's type and prints a failing case in words instead of raw
// bytes.
void PrintTo(const SectionCase& c, std::ostream* os) {
  *os << "sections " << LineNumbers(c.sections) << ", line " << c.curLine << ", lines " << c.first
      << " to " << c.last;
}

class CurrentSectionTest : public RowPromptTest,
                           public ::testing::WithParamInterface<SectionCase> {};

TEST_P(CurrentSectionTest, FirstAndLastLine) {
  const SectionCase& c = GetParam();
  MakeBook(Lines(100), 0, c.sections);
  SetTopLine(static_cast<uint16_t>(c.curLine - 1));
  EXPECT_EQ(CurrentSectionFirstLine(), c.first);
  EXPECT_EQ(CurrentSectionLastLine(), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurrentSectionTest,
    ::testing::Values(SectionCase{"NoSections", {}, 50, 1, 100},
                      SectionCase{"OneSectionAfterItsStart", {5}, 5, 5, 100},
                      SectionCase{"OneSectionBeforeItsStart", {5}, 2, 5, 100},
                      // A line before the first section counts as section 1 but lies
                      // outside its range.
                      SectionCase{"BeforeTheFirstOfThree", {5, 20, 40}, 1, 5, 19},
                      SectionCase{"FirstLineOfTheFirst", {5, 20, 40}, 5, 5, 19},
                      SectionCase{"LastLineOfTheFirst", {5, 20, 40}, 19, 5, 19},
                      SectionCase{"FirstLineOfTheSecond", {5, 20, 40}, 20, 20, 39},
                      SectionCase{"InTheLast", {5, 20, 40}, 77, 40, 100},
                      SectionCase{"FirstLineOfTheLast", {5, 20, 40}, 40, 40, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs once outside the table, so it has no parameter and must not call GetParam.
TEST_F(CurrentSectionTest, NoSectionsReadsNoTableEntry) {
  MakeBook(Lines(30));
  // Entries past sectionCount hold the fill bytes; a read of one would give
  // 4949h.
  view.bookInfo->sectionStart[0].Set(7);
  view.bookInfo->sectionCount = 0;
  view.curLine = 12;
  EXPECT_EQ(CurrentSectionFirstLine(), 1);
  EXPECT_EQ(CurrentSectionLastLine(), 30);
}

struct RangeCase {
  const char* name;
  std::vector<uint16_t> sections;
  uint16_t topLine;
  std::vector<uint16_t> keys;
  uint16_t first, last;
  uint8_t cancelled;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << "sections " << LineNumbers(c.sections) << ", top " << c.topLine << ", keys "
      << KeyNames(c.keys) << ", lines " << c.first << " to " << c.last << ", cancelled "
      << int{c.cancelled};
}

class AskOutputRangeTest : public RowPromptTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(AskOutputRangeTest, Answers) {
  const RangeCase& c = GetParam();
  MakeBook(Lines(100), 0, c.sections);
  SetTopLine(c.topLine);
  DrawBars();
  // Marks that no answer can give in a 100-line book, so unchanged words show up; 99 likewise
  // proves that promptCancelled is written on both paths.
  outputRange.outputRangeFirst = 1111;
  outputRange.outputRangeLast = 2222;
  prompts.promptCancelled = 99;
  Script(c.keys);
  AskOutputRange();
  EXPECT_TRUE(ScriptUsedUp());
  EXPECT_EQ(outputRange.outputRangeFirst, c.first);
  EXPECT_EQ(outputRange.outputRangeLast, c.last);
  EXPECT_EQ(prompts.promptCancelled, c.cancelled);
  // The question covers the whole bar; keys that answer nothing leave it.
  const std::string question =
      " <W>hole manuscript, <S>ection only, or s<C>reen only ? (or Esc) S ";
  // One snapshot per scripted key, so the loop also checks the screen at keys that are ignored.
  ASSERT_EQ(frontEnd_.result.snapshots.size(), c.keys.size());
  for (const Snapshot& s : frontEnd_.result.snapshots) {
    EXPECT_EQ(s.LastRow(), question + std::string(80 - question.size(), ' '));
    EXPECT_EQ(s.LastRowAttrs(), std::string(80, static_cast<char>(view.promptAttr)));
    EXPECT_TRUE(s.cursorVisible);
    // The question is 67 characters long and column 66 is its closing S, the answer that Enter
    // stands for.
    EXPECT_EQ(s.cursorColumn, 66);
  }
  // These hold after Esc as well, since the bars and the normal attribute come back whatever the
  // answer.
  EXPECT_FALSE(pc::ViewScreen().cursorVisible);
  EXPECT_EQ(pc::console::Attribute(), view.normalAttr);
  EXPECT_EQ(Row(view.screenRows, 1, 4), " L: ");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AskOutputRangeTest,
    ::testing::Values(
        RangeCase{"WholeBook", {10, 60}, 30, {Key('w')}, 1, 100, 0},
        RangeCase{"Section", {10, 60}, 30, {Key('S')}, 10, 59, 0},
        RangeCase{"EnterMeansSection", {10, 60}, 70, {kEnterKey}, 60, 100, 0},
        RangeCase{"SectionWithoutSectionsIsWhole", {}, 30, {Key('s')}, 1, 100, 0},
        RangeCase{"Screen", {10, 60}, 30, {Key('c')}, 31, 53, 0},
        RangeCase{"ScreenPastTheEnd", {}, 90, {Key('C')}, 91, 100, 0},
        RangeCase{
            "EscKeepsTheWords", {10, 60}, 30, {kF1Key, kUpKey, Key('x'), kEscKey}, 1111, 2222, 27},
        // An extended key whose scan code reads as "S" (53h, Del) answers nothing.
        RangeCase{"ExtendedKeysIgnored", {10, 60}, 30, {0x5300, 0x1F00, Key('W')}, 1, 100, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace viewer::search_testing
