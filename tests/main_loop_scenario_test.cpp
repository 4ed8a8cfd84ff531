// Whole-program scenarios of the key loop: page and line moves with their
// limits, sideways limits, the keys that arrive as others, the Enter rule of
// search, the bars' live fields, the colour cycle and the quit question.
#include "tests/startup_scenario_test_support.h"

namespace scenario {
namespace {

// The first line of the window after each key.
std::vector<int> FirstLines(const RunResult& r) {
  // Element 0 is the opening screen and element i the screen after the i-th key, because a
  // snapshot is taken whenever the program waits for a key. A script of n keys therefore gives n +
  // 1 entries, unless a key ends the program.
  std::vector<int> lines;
  for (const Snapshot& s : r.snapshots) lines.push_back(FirstLineShown(s));
  return lines;
}

TEST(MainLoopScenario, PageMovesIn654Lines) {
  const bookmake::Book book = NumberedBook(654);
  // End shows lines 632 to 654; PgDn from 632 does nothing; Up, then PgDn
  // from 631 goes to 653.
  ScenarioRun run = RunBook(book, Keys({kEnd, kPgDn, kUp, kPgDn, kPgDn}));
  const auto lines = FirstLines(run.result);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], 632);
  EXPECT_EQ(run.result.snapshots[1].Text(1, 24, 8), "Line 654");
  EXPECT_EQ(lines[2], 632);
  EXPECT_EQ(lines[3], 631);
  EXPECT_EQ(lines[4], 653);
  EXPECT_EQ(lines[5], 653);  // 653 + 22 is past the end
  EXPECT_EQ(run.result.snapshots[4].Text(1, 3, 8), "Line 654");
  // With 653 on row 2 and 654 on row 3, the book is used up and the rest of the window must be
  // cleared, not left with old text.
  EXPECT_EQ(run.result.snapshots[4].Row(4), Blanks(80));
  // The view outlives the run, so it can be read here. curLine is the last book line shown, 654,
  // just one below topLine, although the window has room for 23.
  EXPECT_EQ(viewer::view.curLine, viewer::view.topLine + 1);
}

TEST(MainLoopScenario, PageUpFromLines10And30) {
  const bookmake::Book book = NumberedBook(654);
  ScenarioRun run = RunBook(
      book, Times(kDown, 9) + Key(kPgUp) + Times(kDown, 29) + Key(kPgUp) + Key(kPgUp) + Key(kPgUp));
  const auto lines = FirstLines(run.result);
  ASSERT_EQ(lines.size(), 43u);
  EXPECT_EQ(lines[9], 10);
  EXPECT_EQ(lines[10], 1);
  EXPECT_EQ(lines[39], 30);
  EXPECT_EQ(lines[40], 8);
  EXPECT_EQ(lines[41], 1);
  EXPECT_EQ(lines[42], 1);  // PgUp at the top does nothing
}

// Two rows go to the bars and one line is kept from the page before, so the step is rows - 3. That
// gives 22 lines on 25 rows (1, 23, 45) and 47 on 50 rows (1, 48, 95).
TEST(MainLoopScenario, PageDownByScreenRows) {
  for (int rows : {25, 50}) {
    ScenarioRun run = RunBook(NumberedBook(654), Keys({kPgDn, kPgDn, kHome}),
                              OnDisplay(pc::Adapter::kVgaColour, rows));
    const auto lines = FirstLines(run.result);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], 1 + (rows - 3)) << rows;
    EXPECT_EQ(lines[2], 1 + 2 * (rows - 3)) << rows;
    EXPECT_EQ(lines[3], 1);
  }
}

TEST(MainLoopScenario, ShortBooksDoNotMove) {
  // 23 lines fill the window: End and PgDn do nothing, nor Down.
  ScenarioRun run = RunBook(NumberedBook(23), Keys({kEnd, kPgDn, kDown, kSpace, kUp, kPgUp}));
  for (int line : FirstLines(run.result)) EXPECT_EQ(line, 1);
  EXPECT_EQ(PositionField(run.result.Last()), "   23 100%");
  // One line more than the window holds is the smallest book that can move: End goes to 24 - 22 =
  // 2.
  ScenarioRun longer = RunBook(NumberedBook(24), Keys({kEnd}));
  EXPECT_EQ(FirstLines(longer.result).back(), 2);
}

TEST(MainLoopScenario, LineMovesStopAtBothEnds) {
  ScenarioRun run =
      RunBook(NumberedBook(30), Keys({kUp, kDown}) + Keys(" ") + Times(kDown, 10) + Keys({kUp}));
  const auto lines = FirstLines(run.result);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[1], 1);   // Up on the first line
  EXPECT_EQ(lines[2], 2);   // Down
  EXPECT_EQ(lines[3], 3);   // the blank key
  EXPECT_EQ(lines[13], 8);  // line 30 on the last text row: Down does nothing more
  EXPECT_EQ(run.result.snapshots[13].Text(1, 24, 7), "Line 30");
  EXPECT_EQ(lines[14], 7);
}

// In the PC's extended key codes many of these pairs lie 20h apart, as lower-case and upper-case
// letters do: Alt-F9 is 70h and Down 50h, Alt-F1 is 68h and Up 48h. Treating such a code like a
// letter therefore turns one key into another, and these cases pin the results.
TEST(MainLoopScenario, KeysThatArriveAsOthers) {
  struct Case {
    const char* what;
    Script keys;
    int firstLine;
  };
  const Case cases[] = {
      {"Ctrl-F10 as Home", Keys({kPgDn, CtrlFunctionKey(10)}), 1},
      {"Ctrl-PgUp as Home", Keys({kPgDn, kCtrlPgUp}), 1},
      {"Alt-F9 as Down", Keys({AltFunctionKey(9)}), 2},
      {"Alt-F1 as Up", Keys({kDown, kDown, AltFunctionKey(1)}), 2},
      {"Alt-F10 as PgDn", Keys({AltFunctionKey(10)}), 23},
      {"Alt-F2 as PgUp", Keys({kPgDn, kPgDn, AltFunctionKey(2)}), 23},
      {"Alt-F8 as End", Keys({AltFunctionKey(8)}), 78},
      {"Ctrl-PgDn as End", Keys({kCtrlPgDn}), 78},
      {"Shift-F3 as End", Keys({ShiftFunctionKey(3)}), 78},
      {"lower-case letters", Keys("x"), 1},
  };
  for (const Case& c : cases) {
    ScenarioRun run = RunBook(NumberedBook(100), c.keys);
    EXPECT_EQ(FirstLines(run.result).back(), c.firstLine) << c.what;
    // A script that runs out also stops the run, but not as kExit; that end would mean a key had
    // been taken for a quit command.
    EXPECT_FALSE(run.result.end == RunEnd::kExit) << c.what;
  }
}

// Right stops at 186, yet a jump of 8 that starts below this limit is taken whole: 185 + 8 = 193.
// From there neither Right nor Tab moves. To the left the offset is cut at 0, so 5 - 8 gives 0.
TEST(MainLoopScenario, SidewaysLimits) {
  struct Case {
    const char* what;
    Script keys;
    // The value of view.hOffset left behind at the end of the run, in columns.
    int offset;
  };
  const Case cases[] = {
      {"Right stops at 186", Times(kRight, 200), 186},
      {"Tab from 185 gives 193", Times(kRight, 185) + Keys("\t"), 193},
      {"then Right and Tab do nothing", Times(kRight, 185) + Keys("\t\t") + Key(kRight), 193},
      {"Shift-Tab from 5 gives 0", Times(kRight, 5) + Key(kShiftTab), 0},
      {"Del moves 8 left", Keys("\t\t") + Key(kDel), 8},
      {"Ctrl-Left moves 8 left", Keys("\t\t") + Key(kCtrlLeft), 8},
      {"Ctrl-Right moves 8 right", Key(kCtrlRight), 8},
      {"Shift-F1 moves 8 right", Key(kShiftF1), 8},
      {"Alt-F6 as Right", Key(AltFunctionKey(6)), 1},
      {"Alt-F4 as Left", Keys("\t") + Key(AltFunctionKey(4)), 7},
      {"Left at 0", Key(kLeft), 0},
  };
  bookmake::Book book = NumberedBook(0);
  std::string wide;
  for (int i = 0; i < 250; ++i) wide += static_cast<char>('A' + i % 26);
  bookmake::AddPlainLine(book, wide);
  AddNumberedLines(book, 30);
  for (const Case& c : cases) {
    ScenarioRun run = RunBook(book, c.keys);
    EXPECT_EQ(viewer::view.hOffset, c.offset) << c.what;
  }
  // The page follows the offset: scrolled 8 columns, column 2 shows the
  // 10th character (column 1 holds the page's mark of text to the left).
  ScenarioRun run = RunBook(book, Keys("\t"));
  EXPECT_EQ(run.result.Last().Text(2, 2, 7), "JKLMNOP");
}

TEST(MainLoopScenario, PositionField) {
  ScenarioRun run = RunBook(NumberedBook(400), Times(kDown, 27) + Key(kEnd) + Key(kHome));
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 30u);
  EXPECT_EQ(PositionField(shots[0]), "   23   6%");
  EXPECT_EQ(FirstLineShown(shots[27]), 28);
  EXPECT_EQ(PositionField(shots[27]), "   50  13%");  // 12.5% rounds up
  EXPECT_EQ(PositionField(shots[28]), "  400 100%");
  EXPECT_EQ(PositionField(shots[29]), "   23   6%");
  EXPECT_EQ(shots[27].Attr(4, 25), shots[27].Attr(1, 25));
}

TEST(MainLoopScenario, SectionFieldFollowsTheWindow) {
  bookmake::Book book = NumberedBook(5);  // lines before section 1
  bookmake::AddSection(book, "Alpha");
  AddNumberedLines(book, 40);
  bookmake::AddSection(book, "Beta section");
  AddNumberedLines(book, 40);
  // Leave the menu; Esc in a book with a menu opens the menu again.
  ScenarioRun run = RunBook(book, Keys({kEsc, kPgDn, kPgDn, kEnd, kHome}));
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 6u);
  // The shorter name is filled with blanks to 12 columns, the length of "Beta section", so no
  // letters of a longer name stay behind.
  const std::string alpha = std::string("\u00A7-") + "Alpha       ";
  const std::string beta = std::string("\u00A7-") + "Beta section";
  EXPECT_NE(shots[1].Row(1).find(alpha), std::string::npos);  // line 1 is before section 1
  EXPECT_NE(shots[2].Row(1).find(alpha), std::string::npos);  // first line 23
  EXPECT_NE(shots[3].Row(1).find(alpha), std::string::npos);  // first line 45: still Alpha
  EXPECT_NE(shots[4].Row(1).find(beta), std::string::npos);
  EXPECT_NE(shots[5].Row(1).find(alpha), std::string::npos);
  EXPECT_EQ(shots[1].Text(65, 1, 16), " <I>nfo, <M>enu ");
}

// A single section puts the menu hint in the bar, but no menu opens: not at the start, so the
// script needs no Esc first, and not by M or F10. Esc then asks the quit question at once.
TEST(MainLoopScenario, OneMenuEntryAndNone) {
  bookmake::Book one = NumberedBook(2);
  bookmake::AddSection(one, "The only one");
  AddNumberedLines(one, 60);
  ScenarioRun run = RunBook(one, Keys({kEnd}) + Keys("m") + Key(kF10));
  const Snapshot& s = run.result.Last();
  EXPECT_EQ(s.Text(65, 1, 16), " <I>nfo, <M>enu ");
  EXPECT_NE(s.Row(1).find("\u00A7-The only one"), std::string::npos);
  EXPECT_FALSE(s.Contains("Select with arrow keys"));  // M and F10 do nothing
  ScenarioRun quit = RunBook(one, Key(kEsc));
  EXPECT_TRUE(quit.result.Last().Contains("Quit? (Y/N)"));

  ScenarioRun none = RunBook(NumberedBook(60, "No sections"), Keys({kEnd}));
  const Snapshot& n = none.result.Last();
  EXPECT_EQ(n.Text(65, 1, 16), "         <I>nfo ");
  // The whole top row is compared: 11 columns of title, 53 blanks and 16 of hint make 80.
  EXPECT_EQ(n.Row(1), "No sections" + Blanks(53) + "         <I>nfo ");
}

TEST(MainLoopScenario, OutputHintAndOptionsThatTheBookDoesNotOffer) {
  bookmake::Book book = NumberedBook(60);
  ScenarioRun run = RunBook(book, Keys("ptPT"));
  const auto& shots = run.result.snapshots;
  EXPECT_EQ(shots[0].Text(54, 25, 19), Blanks(19));
  // Comparing whole screens with the opening one shows that neither case of P or T asks a
  // question, prints a message or moves the text.
  for (const Snapshot& s : shots) EXPECT_EQ(s.Screen(), shots[0].Screen());
}

TEST(MainLoopScenario, MenuKeysInABookWithSections) {
  bookmake::Book book = SectionBook(
      3, [](int k) { return "Part " + std::to_string(k); }, 30);
  // Leave the first menu, then F10, Ctrl-F7, M and Esc each open it.
  for (uint16_t key : {kF10, CtrlFunctionKey(7), KeyWordOf('m'), kEsc}) {
    ScenarioRun run = RunBook(book, Keys({kEsc, key}));
    ASSERT_EQ(run.result.snapshots.size(), 3u);
    EXPECT_FALSE(run.result.snapshots[1].Contains("Select with arrow keys"));
    EXPECT_TRUE(run.result.snapshots[2].Contains("Select with arrow keys")) << std::hex << key;
  }
}

// After a search Enter means "find the next one", and opening and leaving the menu keeps that
// meaning, while a line move ends it. The matches stand 40 lines apart, so the number in the text
// tells how many searches ran.
TEST(MainLoopScenario, EnterRepeatsASearchUntilAnotherKey) {
  bookmake::Book book = SectionBook(
      2, [](int k) { return "Part " + std::to_string(k); }, 0);
  for (int i = 1; i <= 200; ++i) {
    bookmake::AddPlainLine(
        book, i % 40 == 0 ? "needle " + std::to_string(i) : "hay " + std::to_string(i));
  }
  // Esc leaves the opening menu. Both Enters are needed to reach the first match, needle 40, so
  // the two more in "Enter repeats" go on to 80 and 120.
  const Script search = Key(kEsc) + Keys("f") + Keys("needle\r\r");
  struct Case {
    const char* what;
    Script keys;
    const char* found;  // the match shown last
  };
  const Case cases[] = {
      {"first match", search, "needle 40"},
      {"Enter repeats", search + Keys("\r\r"), "needle 120"},
      {"F10 keeps the rule", search + Key(kF10) + Key(kEsc) + Keys("\r"), "needle 80"},
      {"R repeats", search + Keys("r"), "needle 80"},
  };
  for (const Case& c : cases) {
    ScenarioRun run = RunBook(book, c.keys);
    const Snapshot& s = run.result.Last();
    // The match stands on row 12, recoloured.
    EXPECT_EQ(s.Text(1, 12, 10).substr(0, std::string(c.found).size()), c.found) << c.what;
    EXPECT_EQ(s.Attr(1, 12), 0x30) << c.what;
  }
  // A blank in between moves one line down and ends the rule: Enter then
  // does nothing.
  ScenarioRun run = RunBook(book, search + Keys(" \r\r"));
  const auto& shots = run.result.snapshots;
  ASSERT_GE(shots.size(), 3u);
  EXPECT_EQ(shots.back().Text(1, 11, 9), "needle 40");
  // The third snapshot from the end is the one after the blank, and the last two follow the
  // Enters. Equal screens mean that neither Enter searched or moved.
  EXPECT_EQ(shots.back().Screen(), shots[shots.size() - 3].Screen());
}

// The book's own scheme sets where the cycle starts, so one Alt-C per run tests one step of it.
// shots[1] is the screen after Alt-C; F then opens a prompt on the bottom row, and shots[2] shows
// that the prompt takes its colour from the new scheme too.
TEST(MainLoopScenario, AltCCyclesTheColourSchemes) {
  struct Case {
    int bookScheme;
    uint8_t barAfter;
    uint8_t promptAfter;
  };
  for (const Case c : {Case{0, 0x80, 0x1F}, Case{3, 0x1E, 0x0F}, Case{6, 0x1F, 0x0F},
                       Case{17, 0x40, 0x1F}, Case{18, 0x70, 0x1F}}) {
    bookmake::Book book = NumberedBook(60);
    book.colourScheme = c.bookScheme;
    ScenarioRun run = RunBook(book, Key(kAltC) + Keys("f"));
    const auto& shots = run.result.snapshots;
    ASSERT_GE(shots.size(), 3u);
    EXPECT_EQ(shots[1].Attr(1, 1), c.barAfter) << c.bookScheme;
    EXPECT_EQ(shots[1].Attr(1, 25), c.barAfter) << c.bookScheme;
    EXPECT_EQ(shots[2].Attr(2, 25), c.promptAfter) << c.bookScheme;
  }
  // On a monochrome display Alt-C does nothing.
  ScenarioRun mono = RunBook(NumberedBook(60), Key(kAltC), OnDisplay(pc::Adapter::kMda));
  EXPECT_EQ(mono.result.Last().Attr(1, 1), 0x70);
}

// The book has no sections, so the first Esc asks the question directly. The extended codes of two
// function keys match letters here: Shift-F6 is 59h, the code of Y, and Alt-F7 is 6Eh, the code of
// n.
TEST(MainLoopScenario, QuitQuestion) {
  struct Case {
    const char* what;
    Script answer;
    bool ends;
  };
  const Case cases[] = {
      {"y", Keys("y"), true},
      {"Y", Keys("Y"), true},
      {"Enter", Keys("\r"), true},
      {"Shift-F6 answers Y", Key(ShiftFunctionKey(6)), true},
      {"n", Keys("n"), false},
      {"Esc", Key(kEsc), false},
      {"Alt-F7 answers N", Key(AltFunctionKey(7)), false},
  };
  for (const Case& c : cases) {
    // Other keys first: they are ignored.
    ScenarioRun run = RunBook(NumberedBook(60), Key(kEsc) + Keys("xq") + Key(kDown) + c.answer);
    const auto& shots = run.result.snapshots;
    ASSERT_GE(shots.size(), 5u) << c.what;
    const Snapshot& asked = shots[1];
    EXPECT_EQ(asked.Text(1, 25, 17), "  Quit? (Y/N) Y  ") << c.what;
    EXPECT_EQ(asked.Attr(1, 25), 0x07);
    EXPECT_EQ(asked.Text(20, 25, 7), "PgUp/Dn");  // the rest of the bar stays
    // Column 15 is the offered Y, after 14 columns of question; Enter accepts it.
    EXPECT_EQ(asked.cursorColumn, 15);
    EXPECT_EQ(asked.cursorRow, 25);
    EXPECT_TRUE(asked.cursorVisible);
    EXPECT_EQ(shots[4].Screen(), asked.Screen()) << c.what;  // x, q and Down ignored
    if (c.ends) {
      EXPECT_TRUE(run.result.Exited(0)) << c.what;
      // Leaving must hand back the display with blinking on and the bottom bar wiped.
      EXPECT_TRUE(run.result.final.blinkEnabled);
      EXPECT_EQ(run.result.final.Row(25), Blanks(80));
    } else {
      EXPECT_FALSE(run.result.end == RunEnd::kExit) << c.what;
      const Snapshot& after = run.result.Last();
      // A refusal has to undo what the question changed: the start of the bar is drawn again and
      // the cursor hidden.
      EXPECT_EQ(after.Text(1, 25, 4), " L: ") << c.what;
      EXPECT_FALSE(after.cursorVisible);
      EXPECT_EQ(after.attribute, 0x07);
    }
  }
}

// Alt-F10 has the extended code 71h, which is also the letter q, so it must page down and not
// quit. Three snapshots, one before each key, prove that the run reached the plain q and read
// nothing after it.
TEST(MainLoopScenario, QEndsButAnExtendedQDoesNot) {
  ScenarioRun run = RunBook(NumberedBook(60), Key(AltFunctionKey(10)) + Key(kHome) + Keys("q"));
  EXPECT_TRUE(run.result.Exited(0));
  EXPECT_EQ(run.result.snapshots.size(), 3u);
}

TEST(MainLoopScenario, InfoWindowOpensAndCloses) {
  bookmake::Book book = NumberedBook(60);
  bookmake::AddCreditLine(book, "Made with care");
  ScenarioRun run = RunBook(book, Keys("i") + Key(kDown) + Key(kDown));
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(shots[1].Contains("Made with care"));
  EXPECT_EQ(shots[2].Screen(), shots[0].Screen());  // the key that closed it was dropped
  EXPECT_EQ(FirstLineShown(shots[3]), 2);
}

}  // namespace
}  // namespace scenario
