// Whole-program scenarios of the start-up: the command-line colour number,
// the colour schemes on colour and monochrome displays, the row counts, the
// first screen and the ends of the program.
#include "tests/startup_scenario_test_support.h"

namespace scenario {
namespace {

// A book whose third line shows bold, italic and underlined words.
bookmake::Book EmphasisBook(int scheme) {
  bookmake::Book book = NumberedBook(2);
  book.colourScheme = scheme;
  bookmake::AddPlainLine(book, std::string("N \x06") + "B\x05 \x10I\x11 \x03U\x04");
  AddNumberedLines(book, 40);
  return book;
}

struct Attrs {
  uint8_t normal, bold, italic, underline, bar;
};

Attrs ShownAttrs(const Snapshot& s) {
  return {s.Attr(1, 4), s.Attr(3, 4), s.Attr(5, 4), s.Attr(7, 4), s.Attr(1, 1)};
}

void ExpectAttrs(const Snapshot& s, Attrs want, const std::string& what) {
  const Attrs got = ShownAttrs(s);
  EXPECT_EQ(got.normal, want.normal) << what;
  EXPECT_EQ(got.bold, want.bold) << what;
  EXPECT_EQ(got.italic, want.italic) << what;
  EXPECT_EQ(got.underline, want.underline) << what;
  EXPECT_EQ(got.bar, want.bar) << what;
}

TEST(StartupScenario, ColourNumberOnTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    Attrs attrs;
  };
  const Case cases[] = {
      {{}, {0x07, 0x0E, 0x0F, 0x03, 0x80}},  // the book's scheme 3
      {{"7"}, {0x0E, 0x0F, 0x0A, 0x0B, 0x1F}},
      {{"0"}, {0x07, 0x0E, 0x0A, 0x0F, 0x70}},
      {{"0000012"}, {0x07, 0x0C, 0x0A, 0x0E, 0x80}},  // read as 000001
      {{"$12"}, {0x6E, 0x6F, 0x6A, 0x6B, 0x40}},      // hexadecimal 18
      {{"+18"}, {0x6E, 0x6F, 0x6A, 0x6B, 0x40}},
      {{"19", "20"}, {0x07, 0x0E, 0x0F, 0x03, 0x80}},  // two arguments: none is read
  };
  for (const Case& c : cases) {
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    ScenarioRun run = RunBook(EmphasisBook(3), Keys("q"), WithArgs(c.args));
    ASSERT_FALSE(run.result.snapshots.empty()) << what;
    ExpectAttrs(run.result.snapshots[0], c.attrs, what);
    EXPECT_TRUE(run.result.Exited(0)) << what;
  }
}

TEST(StartupScenario, AnInvalidNumberListsTheValidOnesAndEndsWithZero) {
  for (const char* arg : {"19", "-1", "274", "abc", "$", "1x"}) {
    ScenarioRun run = RunBook(EmphasisBook(3), Keys("q"), WithArgs({arg}));
    EXPECT_TRUE(run.result.Exited(0)) << arg;
    EXPECT_TRUE(run.result.snapshots.empty()) << arg;  // the viewer never waited for a key
    const Snapshot& s = run.result.final;
    EXPECT_EQ(s.Row(1), Blanks(80)) << arg;
    EXPECT_EQ(s.Row(2), "Valid colours 0..18" + Blanks(61)) << arg;
    EXPECT_EQ(s.cursorRow, 3) << arg;
    EXPECT_TRUE(s.blinkEnabled) << arg;
    EXPECT_TRUE(s.cursorVisible) << arg;
  }
}

TEST(StartupScenario, MonochromeDisplayUsesSchemeZeroWithEmphasisInBold) {
  ScenarioRun run = RunBook(EmphasisBook(12), Keys("q"), OnDisplay(pc::Adapter::kMda));
  ASSERT_FALSE(run.result.snapshots.empty());
  ExpectAttrs(run.result.snapshots[0], {0x07, 0x0E, 0x0E, 0x0E, 0x70}, "mda");
  EXPECT_EQ(run.result.snapshots[0].rows, 25);  // no row count in this BIOS: 25
}

TEST(StartupScenario, MonochromeDisplayTakesAColourNumberButKeepsItsPromptColours) {
  bookmake::Book book = EmphasisBook(12);
  bookmake::AddPlainLine(book, "a needle here");
  // F: the prompt; then the text, Enter, Enter for the whole book.
  ScenarioRun run =
      RunBook(book, Keys("f") + Keys("needle\r\r"), OnDisplay(pc::Adapter::kMda, 25, {"7"}));
  const auto& shots = run.result.snapshots;
  ASSERT_GE(shots.size(), 9u);
  ExpectAttrs(shots[0], {0x0E, 0x0F, 0x0A, 0x0B, 0x1F}, "mda 7");
  const std::size_t prompt = shots[1].Row(25).find("Text to find:");
  ASSERT_NE(prompt, std::string::npos);
  EXPECT_EQ(shots[1].Attr(static_cast<int>(prompt) + 1, 25), 0x0F);  // promptAttr
  const Snapshot& found = shots.back();
  const int row = found.FindRow("a needle here");
  ASSERT_GT(row, 0);
  EXPECT_EQ(found.Attr(3, row), 0x70);  // matchAttr
  EXPECT_EQ(found.Attr(1, row), 0x0E);
}

TEST(StartupScenario, TheBooksNumberDecidesThePromptAndTheFirstAltC) {
  // Scheme 18 in the book, 4 on the command line: scheme 4 shows, prompts
  // are white on blue (the book's 18), Alt-C goes to scheme 0.
  ScenarioRun run = RunBook(EmphasisBook(18), Keys("f") + Key(kEsc) + Key(kAltC), WithArgs({"4"}));
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 4u);
  ExpectAttrs(shots[0], {0x07, 0x0F, 0x0E, 0x03, 0x1E}, "start");
  EXPECT_EQ(shots[1].Attr(2, 25), 0x1F);
  ExpectAttrs(shots[3], {0x07, 0x0E, 0x0A, 0x0F, 0x70}, "after Alt-C");
}

TEST(StartupScenario, ABookSchemeAbove18ShowsScheme18) {
  ScenarioRun run = RunBook(EmphasisBook(0), Keys("f") + Key(kEsc) + Key(kAltC), {},
                            [](viewer::BookDescriptor& d) { d.colourSchemeNumber = 40; });
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 4u);
  ExpectAttrs(shots[0], {0x6E, 0x6F, 0x6A, 0x6B, 0x40}, "start");
  EXPECT_EQ(shots[1].Attr(2, 25), 0x1F);
  ExpectAttrs(shots[3], {0x07, 0x0E, 0x0A, 0x0F, 0x70}, "after Alt-C");
}

TEST(StartupScenario, RowCounts) {
  struct Case {
    pc::Adapter adapter;
    int rows;
    int shownRows;
  };
  // The 8x8 font gives 43 rows on the EGA and 50 on the VGA.
  for (const Case c : {Case{pc::Adapter::kVgaColour, 25, 25}, Case{pc::Adapter::kVgaColour, 50, 50},
                       Case{pc::Adapter::kEgaColour, 43, 43}, Case{pc::Adapter::kEgaColour, 25, 25},
                       Case{pc::Adapter::kCga, 25, 25}, Case{pc::Adapter::kMda, 25, 25}}) {
    ScenarioRun run = RunBook(NumberedBook(100), Keys("q"), OnDisplay(c.adapter, c.rows));
    ASSERT_FALSE(run.result.snapshots.empty());
    const Snapshot& s = run.result.snapshots[0];
    EXPECT_EQ(viewer::view.screenRows, c.shownRows);
    EXPECT_EQ(s.Text(1, c.shownRows, 4), " L: ") << c.rows;
    EXPECT_EQ(s.Text(1, c.shownRows - 1, 7), "Line " + std::to_string(c.shownRows - 2));
    EXPECT_EQ(PositionField(s), "   " + std::to_string(c.shownRows - 2) + "  " +
                                    std::to_string(((c.shownRows - 2) * 200 + 100) / 200) + "%");
    EXPECT_FALSE(s.cursorVisible);
    // Blinking is switched off on colour displays only.
    EXPECT_EQ(s.blinkEnabled, c.adapter == pc::Adapter::kMda) << static_cast<int>(c.adapter);
  }
}

TEST(StartupScenario, FirstScreenByMenuEntries) {
  for (int entries : {0, 1, 2}) {
    bookmake::Book book = SectionBook(entries, [](int k) { return "Part " + std::to_string(k); });
    AddNumberedLines(book, 30);
    ScenarioRun run = RunBook(book, Keys("q"));
    ASSERT_FALSE(run.result.snapshots.empty());
    const Snapshot& s = run.result.snapshots[0];
    EXPECT_EQ(s.Contains("Select with arrow keys"), entries >= 2) << entries;
    EXPECT_EQ(s.Text(1, 25, 4) == " L: ", entries < 2) << entries;
  }
}

TEST(StartupScenario, QuitEndsWithTheScreenGivenBack) {
  // Blinking comes back on by each display's own switch: the BIOS on the
  // EGA and VGA, the mode control port on the CGA.
  for (pc::Adapter adapter :
       {pc::Adapter::kVgaColour, pc::Adapter::kCga, pc::Adapter::kEgaColour, pc::Adapter::kMda}) {
    ScenarioRun run = RunBook(NumberedBook(100), Keys("q"), OnDisplay(adapter));
    const int what = static_cast<int>(adapter);
    ASSERT_FALSE(run.result.snapshots.empty()) << what;
    EXPECT_FALSE(run.result.snapshots[0].cursorVisible) << what;
    EXPECT_TRUE(run.result.Exited(0)) << what;
    const Snapshot& s = run.result.final;
    EXPECT_TRUE(s.blinkEnabled) << what;
    EXPECT_TRUE(s.cursorVisible) << what;
    EXPECT_EQ(s.Row(1), Blanks(80)) << what;
    EXPECT_EQ(s.Row(25), Blanks(80)) << what;
    EXPECT_EQ(s.cursorRow, 1) << what;
    EXPECT_EQ(s.cursorColumn, 1) << what;
  }
}

}  // namespace
}  // namespace scenario
