// Whole-program scenarios of the search on the headless front end: F, the
// text and the range answer from the main loop, the recoloured match, the
// rule by which Enter repeats a search (F10 keeps it, another key ends it),
// Esc at the range question, and Esc while a whole-book search of the largest
// book runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/host/headless.h"
#include "pc/host/key_words.h"
#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/book_model.h"
#include "viewer/book_carrier.h"
#include "viewer/startup.h"

namespace {

namespace host = pc::host;

constexpr uint8_t kMatchAttr = 0x30;  // black on cyan on a colour display

class SearchScenarioTest : public ::testing::Test {
 protected:
  // Builds the blocks of the book; the test fails when they do not build.
  void Build(const bookmake::Book& book) {
    bookmake::Problem problem;
    ASSERT_TRUE(bookmake::BuildBlocks(book, viewer::CarrierFragmentTable(), blocks_, problem))
        << bookmake::Describe(problem);
  }
  host::ScenarioRun Play(const host::Script& script) {
    host::Scenario scenario;
    scenario.image = viewer::CarrierImage();
    scenario.image.bookBlocks = blocks_.data();
    return host::RunScenario(scenario, script, viewer::ProgramMain);
  }
  static host::Script Search(const std::string& text, uint16_t rangeAnswer = host::kEnter) {
    return host::Key(host::KeyWordOf('f')) + host::Keys(text) + host::Key(host::kEnter) +
           host::Key(rangeAnswer);
  }
  // The columns of row y shown in the match attribute.
  static std::vector<int> Marked(const host::Snapshot& s, int y) {
    std::vector<int> columns;
    for (int x = 1; x <= 80; ++x)
      if (s.Attr(x, y) == kMatchAttr) columns.push_back(x);
    return columns;
  }
  static std::vector<int> Span(int first, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(first + i);
    return v;
  }

  std::vector<uint8_t> blocks_;
};

// A book of numbered lines with "an apple" on lines 30, 60, 90 and 120.
bookmake::Book AppleBook() {
  bookmake::Book book;
  bookmake::SetTitle(book, "Orchard");
  book.leftMargin = 2;
  for (int i = 1; i <= 200; ++i) {
    const bool apple = i % 30 == 0 && i <= 120;
    bookmake::AddPlainLine(book, (apple ? "an Apple on line " : "line ") + std::to_string(i));
  }
  return book;
}

TEST_F(SearchScenarioTest, FindMovesToTheMatchAndRecoloursIt) {
  Build(AppleBook());
  const host::ScenarioRun run = Play(Search("apple") + host::Key(host::KeyWordOf('q')));
  ASSERT_TRUE(run.loaded);
  ASSERT_TRUE(run.result.Exited(0));
  const host::Snapshot& s = run.result.snapshots[run.result.snapshots.size() - 1];
  // Line 30 on row 12; the text form's "Apple" at position 4, on columns
  // margin + 4 to margin + 8.
  EXPECT_EQ(s.Text(3, 12, 20), "an Apple on line 30 ");
  EXPECT_EQ(s.Text(3, 2, 7), "line 20");
  EXPECT_EQ(Marked(s, 12), Span(6, 5));
  EXPECT_EQ(s.Text(1, 25, 4), " L: ");
  EXPECT_FALSE(s.cursorVisible);
}

TEST_F(SearchScenarioTest, EnterRepeatsUntilAnotherKeyButF10) {
  Build(AppleBook());
  const host::Script script = Search("apple")           // snapshot 8: line 30
                              + host::Key(host::kEnter)  // 9: line 60
                              + host::Key(host::kF10)    // 10: nothing (no menu)
                              + host::Key(host::kEnter)  // 11: line 90
                              + host::Key(host::kSpace)  // 12: one line down
                              + host::Key(host::kEnter)  // 13: nothing
                              + host::Key(host::KeyWordOf('q'));
  const host::ScenarioRun run = Play(script);
  ASSERT_TRUE(run.result.Exited(0));
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 14u);
  EXPECT_EQ(shots[8].FindRow("an Apple on line 30"), 12);
  EXPECT_EQ(shots[9].FindRow("an Apple on line 60"), 12);
  EXPECT_EQ(Marked(shots[9], 12), Span(6, 5));
  EXPECT_EQ(shots[10].FindRow("an Apple on line 60"), 12);
  EXPECT_EQ(shots[11].FindRow("an Apple on line 90"), 12);
  EXPECT_EQ(shots[12].FindRow("an Apple on line 90"), 11);
  // The blank ended the rule: Enter did nothing.
  EXPECT_EQ(shots[13].FindRow("an Apple on line 90"), 11);
  EXPECT_EQ(run.result.delayedMs, 0u);
}

TEST_F(SearchScenarioTest, EscAtTheRangeQuestionThenEnterRepeatsTheNewText) {
  Build(AppleBook());
  const host::Script script = Search("line 150", host::kEsc)  // 11 steps: nothing searched
                              + host::Key(host::kEnter)       // repeats from line 0
                              + host::Key(host::KeyWordOf('q'));
  const host::ScenarioRun run = Play(script);
  ASSERT_TRUE(run.result.Exited(0));
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 13u);
  EXPECT_EQ(shots[11].FindRow("line 1 "), 2);
  EXPECT_TRUE(Marked(shots[11], 12).empty());
  EXPECT_EQ(shots[12].FindRow("line 150"), 12);
  EXPECT_EQ(Marked(shots[12], 12), Span(3, 8));
}

TEST_F(SearchScenarioTest, TextNotFoundShowsTheMessageForOneAndAHalfSeconds) {
  Build(AppleBook());
  const host::ScenarioRun run = Play(Search("pear") + host::Key(host::KeyWordOf('r')) +
                                     host::Key(host::KeyWordOf('q')));
  ASSERT_TRUE(run.result.Exited(0));
  EXPECT_EQ(run.result.delayedMs, 3000u);  // the search and its repeat
  const auto& shots = run.result.snapshots;
  EXPECT_EQ(shots.back().FindRow("line 1 "), 2);
  EXPECT_EQ(shots.back().Text(1, 25, 4), " L: ");
}

TEST_F(SearchScenarioTest, EmptyTextFailsAndThenRDoesNothing) {
  Build(AppleBook());
  const host::ScenarioRun run =
      Play(Search("") + host::Key(host::KeyWordOf('r')) + host::Key(host::kEnter) +
           host::Key(host::KeyWordOf('q')));
  ASSERT_TRUE(run.result.Exited(0));
  // Only the search itself waited out its failure message.
  EXPECT_EQ(run.result.delayedMs, 1500u);
  EXPECT_EQ(run.result.snapshots.back().FindRow("line 1 "), 2);
}

// The largest book: 16,800 lines. The answer to the range question and an
// Esc come together, so the Esc waits when the scan polls at line 80.
bookmake::Book LargestBook() {
  bookmake::Book book;
  bookmake::SetTitle(book, "Largest");
  book.packed = false;
  for (int i = 1; i <= 16800; ++i) bookmake::AddPlainLine(book, i == 16800 ? "needle" : "ab");
  return book;
}

TEST_F(SearchScenarioTest, EscStopsAWholeBookSearchOfTheLargestBook) {
  Build(LargestBook());
  const host::Script script = host::Key(host::KeyWordOf('f')) + host::Keys("needle") +
                              host::Key(host::kEnter) + host::Together({host::kEnter, host::kEsc}) +
                              host::Key(host::KeyWordOf('q'));
  const host::ScenarioRun run = Play(script);
  ASSERT_TRUE(run.result.Exited(0));
  EXPECT_EQ(run.result.delayedMs, 0u);
  const host::Snapshot& s = run.result.snapshots.back();
  EXPECT_EQ(s.Text(1, 2, 2), "ab");
  EXPECT_EQ(s.FindRow("needle"), 0);
  EXPECT_EQ(s.Text(1, 25, 4), " L: ");
}

TEST_F(SearchScenarioTest, WholeBookSearchOfTheLargestBookFindsItsLastLine) {
  Build(LargestBook());
  const host::ScenarioRun run = Play(Search("NEEDLE") + host::Key(host::KeyWordOf('q')));
  ASSERT_TRUE(run.result.Exited(0));
  const host::Snapshot& s = run.result.snapshots.back();
  EXPECT_EQ(s.FindRow("needle"), 12);
  EXPECT_EQ(Marked(s, 12), Span(1, 6));
  EXPECT_EQ(s.Text(1, 25, 14), " L:16800 100% ");
}

}  // namespace
