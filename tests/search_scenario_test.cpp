// Whole-program scenarios of the search on the headless front end: F, the
// text and the range answer from the main loop, the match rows and the
// recoloured cells behind colour codes and hidden prefixes, the rule by which
// Enter repeats a search (F10 keeps it, another key ends it), Esc at the text
// and at the range question, and Esc while a whole-book search of the largest
// book runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/headless/headless.h"
#include "front/key_words.h"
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
  const host::Script script = Search("apple")            // snapshot 8: line 30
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
  const host::ScenarioRun run =
      Play(Search("pear") + host::Key(host::KeyWordOf('r')) + host::Key(host::KeyWordOf('q')));
  ASSERT_TRUE(run.result.Exited(0));
  EXPECT_EQ(run.result.delayedMs, 3000u);  // the search and its repeat
  const auto& shots = run.result.snapshots;
  EXPECT_EQ(shots.back().FindRow("line 1 "), 2);
  EXPECT_EQ(shots.back().Text(1, 25, 4), " L: ");
}

TEST_F(SearchScenarioTest, EmptyTextFailsAndThenRDoesNothing) {
  Build(AppleBook());
  const host::ScenarioRun run = Play(Search("") + host::Key(host::KeyWordOf('r')) +
                                     host::Key(host::kEnter) + host::Key(host::KeyWordOf('q')));
  ASSERT_TRUE(run.result.Exited(0));
  // Only the search itself waited out its failure message.
  EXPECT_EQ(run.result.delayedMs, 1500u);
  EXPECT_EQ(run.result.snapshots.back().FindRow("line 1 "), 2);
}

// A packed book whose "great" stands on line 5 with a bold code inside the
// word, on line 11 behind a program entry's hidden prefix, on line 500 behind
// a screen-only line's hidden marker, and twice on line 600.
bookmake::Book GreatBook() {
  bookmake::Book book;
  bookmake::SetTitle(book, "Great");
  book.leftMargin = 2;
  for (int i = 1; i <= 620; ++i) {
    std::string text = "line " + std::to_string(i);
    if (i == 5)
      text =
          "the Gr\x06"
          "ea\x05"
          "t hall";
    if (i == 11) text = "[X:GO]run the great program";
    if (i == 500) text = "-C-GREAT on screen only";
    if (i == 600) text = "great and great";
    bookmake::AddPlainLine(book, text);
  }
  return book;
}

TEST_F(SearchScenarioTest, MatchRowsAndFoundCellsBehindCodesAndHiddenPrefixes) {
  Build(GreatBook());
  const host::Script script = Search("gReAt", host::KeyWordOf('g'))  // 8: line 5
                              + host::Key(host::kEnter)              // 9: line 11
                              + host::Key(host::kEnter)              // 10: line 500
                              + host::Key(host::kEnter)              // 11: line 600
                              + host::Key(host::kEnter)              // 12: no second match
                              + host::Key(host::KeyWordOf('q'));
  const host::ScenarioRun run = Play(script);
  ASSERT_TRUE(run.result.Exited(0));
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 13u);
  // Line 5 on row 6 below line 1; the code takes no column.
  EXPECT_EQ(shots[8].Text(3, 2, 6), "line 1");
  EXPECT_EQ(shots[8].Text(3, 6, 14), "the Great hall");
  EXPECT_EQ(Marked(shots[8], 6), Span(7, 5));
  // Line 11 on row 12 below line 1; the entry's "[X:GO]" is not shown.
  EXPECT_EQ(shots[9].Text(3, 2, 6), "line 1");
  EXPECT_EQ(shots[9].Text(3, 12, 21), "run the great program");
  EXPECT_EQ(Marked(shots[9], 12), Span(11, 5));
  // Line 500 on row 12 below line 490; "-C-" is not shown.
  EXPECT_EQ(shots[10].Text(3, 2, 8), "line 490");
  EXPECT_EQ(shots[10].Text(3, 12, 20), "GREAT on screen only");
  EXPECT_EQ(Marked(shots[10], 12), Span(3, 5));
  // Line 600: only the first of its two.
  EXPECT_EQ(shots[11].Text(3, 12, 15), "great and great");
  EXPECT_EQ(Marked(shots[11], 12), Span(3, 5));
  // The next repeat starts at line 601 and fails; the page is not drawn
  // again, so the window and its marked cells stay.
  EXPECT_EQ(run.result.delayedMs, 1500u);
  EXPECT_EQ(shots[12].Text(3, 12, 15), "great and great");
  EXPECT_EQ(Marked(shots[12], 12), Span(3, 5));
  EXPECT_EQ(shots[12].Text(1, 25, 4), " L: ");
}

TEST_F(SearchScenarioTest, EscAtTheTextChangesNothingAndEnterThenDoesNothing) {
  Build(AppleBook());
  const host::Script script = Search("apple")  // 8: line 30
                              + host::Key(host::KeyWordOf('f')) + host::Keys("line 7") +
                              host::Key(host::kEsc)              // 16: Esc
                              + host::Key(host::kEnter)          // 17: nothing
                              + host::Key(host::KeyWordOf('r'))  // 18: line 60
                              + host::Key(host::KeyWordOf('q'));
  const host::ScenarioRun run = Play(script);
  ASSERT_TRUE(run.result.Exited(0));
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 19u);
  EXPECT_EQ(shots[8].FindRow("an Apple on line 30"), 12);
  EXPECT_EQ(shots[16].FindRow("an Apple on line 30"), 12);
  EXPECT_EQ(shots[16].Text(1, 25, 4), " L: ");
  EXPECT_EQ(shots[17].FindRow("an Apple on line 30"), 12);
  // The text stayed "apple": R goes on from line 31.
  EXPECT_EQ(shots[18].FindRow("an Apple on line 60"), 12);
  EXPECT_EQ(run.result.delayedMs, 0u);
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
