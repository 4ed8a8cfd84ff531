// Whole-program scenarios of the section menu and the info window: every
// layout of the table of examples, the moves across columns, the cutting of
// long names, styles and shade bars, banners, the jump, and the info window
// on 25, 43 and 50 rows.
#include "tests/startup_scenario_test_support.h"
#include "viewer/menu_layout_examples_test_support.h"
#include "viewer/section_menu.h"

namespace scenario {
namespace {

// Names of exactly 20 characters: "Section k" and dots.
std::string Name20(int k) {
  std::string s = "Section " + std::to_string(k);
  return s + std::string(20 - s.size(), '.');
}

// The number of the highlighted entry: the name shown in the highlight
// attribute, read back from its digits.
int Highlighted(const Snapshot& s, uint8_t selectAttr = 0x30) {
  for (int y = 2; y < s.rows; ++y) {
    for (int x = 1; x <= 80; ++x) {
      if (s.Attr(x, y) == selectAttr && s.Text(x, y, 8) == "Section ") {
        return std::atoi(s.Text(x + 8, y, 3).c_str());
      }
    }
  }
  return 0;
}

TEST(SectionMenuScenario, LayoutsOfTheTableOfExamples) {
  for (const viewer::menu_examples::LayoutCase& c : viewer::menu_examples::LayoutCases()) {
    ScenarioRun run = RunBook(SectionBook(c.n, Name20), Script{});
    const Snapshot& s = run.result.Last();
    int k = 1;
    for (std::size_t col = 0; col < c.perColumn.size(); ++col) {
      const int x = viewer::menu_examples::NameColumn(c.perColumn.size(), col);
      EXPECT_EQ(s.Text(x, c.firstRow - 1, 20), Blanks(20)) << "n " << c.n << " column " << col;
      for (int place = 1; place <= c.perColumn[col]; ++place, ++k) {
        EXPECT_EQ(s.Text(x, c.firstRow + place - 1, 20), Name20(k))
            << "n " << c.n << " entry " << k;
      }
      if (c.firstRow + c.perColumn[col] < 25) {
        EXPECT_EQ(s.Text(x, c.firstRow + c.perColumn[col], 20), Blanks(20))
            << "n " << c.n << " column " << col;
      }
    }
    EXPECT_EQ(Highlighted(s), 1) << c.n;
  }
}

TEST(SectionMenuScenario, MovesAcrossColumns) {
  struct Case {
    int n;
    int start;
    uint16_t key;
    int end;
  };
  const Case cases[] = {
      // two columns, odd n: column 1 one longer (F = 9)
      {17, 9, kRight, 17},
      {17, 9, kLeft, 17},
      {17, 3, kRight, 12},
      {17, 12, kLeft, 3},
      // three columns of 12, 11 and 11 (F = 12, E = 23)
      {34, 12, kRight, 24},
      {34, 12, kLeft, 34},
      {34, 24, kLeft, 13},
      {34, 24, kRight, 1},
      // one column: nothing
      {5, 3, kLeft, 3},
      {5, 3, kRight, 3},
      // wrap-around, Home and End in every layout
      {34, 1, kUp, 34},
      {34, 34, kDown, 1},
      {17, 1, kUp, 17},
      {5, 5, kDown, 1},
      {34, 20, kHome, 1},
      {34, 20, kEnd, 34},
      {17, 5, kEnd, 17},
      // upper-cased scan codes
      {5, 3, CtrlFunctionKey(10), 1},
      {5, 3, AltFunctionKey(1), 2},
      {17, 3, AltFunctionKey(4), 12},
      {17, 3, AltFunctionKey(6), 12},
      {5, 3, AltFunctionKey(8), 5},
      {5, 3, AltFunctionKey(9), 4},
  };
  for (const Case& c : cases) {
    ScenarioRun run =
        RunBook(SectionBook(c.n, Name20), Key(kHome) + Times(kDown, c.start - 1) + Key(c.key));
    const auto& shots = run.result.snapshots;
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(Highlighted(shots[shots.size() - 2]), c.start) << "n " << c.n;
    EXPECT_EQ(Highlighted(shots.back()), c.end)
        << "n " << c.n << " from " << c.start << " key " << std::hex << c.key;
  }
}

TEST(SectionMenuScenario, ThreeColumnsCutLongNames) {
  auto longName = [](int k) { return "A rather long name for section " + std::to_string(k); };
  ScenarioRun run = RunBook(SectionBook(40, longName), Keys({kDown, kEnter}));
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 3u);
  // 22 characters from columns 6, 30 and 54 (14 entries in columns 1 and 2).
  EXPECT_EQ(shots[0].Text(6, 8, 22), "A rather long name for");
  EXPECT_EQ(shots[0].Text(28, 8, 2), "  ");
  EXPECT_EQ(shots[0].Text(30, 8, 22), "A rather long name for");
  EXPECT_EQ(shots[0].Text(54, 8, 22), "A rather long name for");
  EXPECT_EQ(shots[0].Text(76, 8, 5),
            "    "
            "\u2502");
  // The top bar names the section by its cut name from then on.
  EXPECT_NE(shots[2].Row(1).find("\u00A7-A rather long name for"), std::string::npos);
  EXPECT_EQ(shots[2].Row(1).find("section 2"), std::string::npos);
}

// Long names around the width that two columns hold (38: the 40 columns
// between the column starts, less 2). Name k is "Section k " and letters up
// to its length; entry 4 (column 1) has the longest name, entry 15 (column
// 2) one character less, the others are short.
TEST(SectionMenuScenario, TwoColumnsOfLongNamesKeepTheFrameAndTheirGap) {
  struct Case {
    int n;
    int longest;
    std::vector<int> columns;  // where the names of each column begin
    int width;                 // the common width of the names shown
    int firstRow;              // the row of entry 1
  };
  const Case cases[] = {
      // names of 37 and 36 characters fit: as before, 3 blanks between
      {21, 37, {3, 43}, 37, 10},
      // 38 fits exactly: nothing cut, 2 blanks between
      {21, 38, {2, 42}, 38, 10},
      {21, 39, {2, 42}, 38, 10},  // names of 39 and 38 characters: cut to 38
      {21, 40, {2, 42}, 38, 10},  // names of 40 and 39 characters: cut to 38
      {16, 40, {21}, 40, 8},      // one column: nothing cut
  };
  for (const Case& c : cases) {
    auto name = [&c](int k) {
      const int length = k == 4 ? c.longest : k == 15 ? c.longest - 1 : 14 + k % 5;
      const std::string s = "Section " + std::to_string(k) + " ";
      return s + std::string("abcdefghijklmnopqrstuvwxyz0123456789").substr(0, length - s.size());
    };
    // The name as the menu shows it: cut to the width, padded to it.
    auto shown = [&](int k) {
      const std::string s = name(k).substr(0, static_cast<std::size_t>(c.width));
      return s + Blanks(c.width - static_cast<int>(s.size()));
    };
    const int f = c.columns.size() == 2 ? c.n - c.n / 2 : c.n;  // entries in column 1
    ScenarioRun run =
        RunBook(SectionBook(c.n, name), Keys({kRight, kLeft, kDown, kDown, kDown, kRight, kEnter}));
    const auto& shots = run.result.snapshots;
    ASSERT_EQ(shots.size(), 8u) << c.longest;
    const Snapshot& s = shots[0];
    EXPECT_EQ(viewer::sectionMenu.sectionNameWidth, c.width) << c.longest;
    // The frame stays whole on both sides.
    for (int y = 2; y < 25; ++y) {
      EXPECT_EQ(s.Text(1, y, 1), "\u2502")
          << "n " << c.n << " longest " << c.longest << " row " << y;
      EXPECT_EQ(s.Text(80, y, 1), "\u2502")
          << "n " << c.n << " longest " << c.longest << " row " << y;
    }
    const int baseRow = c.firstRow - 1;
    for (int k = 1; k <= c.n; ++k) {
      const bool second = c.columns.size() == 2 && k > f;
      const int x = c.columns[second ? 1 : 0];
      const int y = baseRow + (second ? k - f : k);
      EXPECT_EQ(s.Text(x, y, c.width), shown(k)) << "longest " << c.longest << " entry " << k;
      if (c.columns.size() == 2 && !second) {
        // Column 1's names end at least one blank before column 2 begins:
        // the columns between them are blank.
        const int gap = c.columns[1] - x - c.width;
        EXPECT_EQ(s.Text(x + c.width, y, gap), Blanks(gap)) << c.longest << " entry " << k;
      }
    }
    if (c.columns.size() == 1) continue;
    // The moves across the columns and the highlight over the whole entry:
    // 1, Right 12, Left 1, Down 2, 3, 4, Right 15.
    const int highlighted[] = {1, 12, 1, 2, 3, 4, 15};
    for (int i = 0; i < 7; ++i) {
      const int k = highlighted[i];
      EXPECT_EQ(Highlighted(shots[static_cast<std::size_t>(i)]), k) << c.longest << " key " << i;
      const bool second = k > f;
      const int x = c.columns[second ? 1 : 0];
      const int y = baseRow + (second ? k - f : k);
      EXPECT_EQ(shots[static_cast<std::size_t>(i)].Attr(x + c.width - 1, y), 0x30) << c.longest;
      EXPECT_EQ(shots[static_cast<std::size_t>(i)].Attr(x + c.width, y), 0x1F) << c.longest;
    }
    // Enter opens section 15; the top bar names it as the menu showed it.
    EXPECT_EQ(viewer::view.selectedSection, 15);
    EXPECT_NE(shots[7].Row(1).find("\u00A7-" + shown(15)), std::string::npos) << c.longest;
  }
}

TEST(SectionMenuScenario, StylesAndShadeBars) {
  const std::string gradientLeft =
      "\u2591\u2591\u2591\u2591\u2591\u2591\u2591\u2591\u2591\u2591\u2591"
      "\u2592\u2592\u2592\u2592\u2592\u2593\u2593\u2593\u2588";
  const std::string gradientRight =
      "\u2588\u2593\u2593\u2593\u2592\u2592\u2592\u2592\u2592"
      "\u2591\u2591\u2591\u2591\u2591\u2591\u2591\u2591\u2591\u2591";
  auto same = [](const char* glyph, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += glyph;
    return s;
  };
  struct Case {
    pc::Adapter adapter;
    int style;
    std::string left, right;
    uint8_t attr, selectAttr;
  };
  const Case cases[] = {
      {pc::Adapter::kVgaColour, 1, gradientLeft, gradientRight, 0x1F, 0x30},
      {pc::Adapter::kVgaColour, 10, gradientLeft, gradientRight, 0x9F, 0xF0},
      {pc::Adapter::kVgaColour, 15, same("\u2591", 20), same("\u2591", 19), 0x2F, 0x02},
      {pc::Adapter::kVgaColour, 28, same("\u2592", 20), same("\u2592", 19), 0x6F, 0xE0},
      {pc::Adapter::kVgaColour, 36, same("\u2593", 20), same("\u2593", 19), 0x02, 0x70},
      {pc::Adapter::kVgaColour, 44, same("\u2588", 20), same("\u2588", 19), 0x4F, 0x30},
      {pc::Adapter::kVgaColour, 57, gradientLeft, gradientRight, 0x1F, 0x30},  // reset to 1
      {pc::Adapter::kMda, 57, same("\u2588", 20), same("\u2588", 19), 0x0F, 0x70},
      {pc::Adapter::kMda, 3, gradientLeft, gradientRight, 0x0F, 0x70},
  };
  for (const Case& c : cases) {
    bookmake::Book book = SectionBook(3, Name20);
    bookmake::AddBannerLine(book, "Banner");
    const int style = c.style;
    ScenarioRun run =
        RunBook(book, Key(kDown), {c.adapter, 25, {}},
                [style](viewer::BookDescriptor& d) { d.menuStyle = static_cast<uint8_t>(style); });
    const Snapshot& s = run.result.snapshots[0];
    EXPECT_EQ(s.Text(1, 1, 20), c.left) << c.style;
    EXPECT_EQ(s.Text(62, 1, 19), c.right) << c.style;
    EXPECT_EQ(s.Attr(1, 1), c.attr) << c.style;
    EXPECT_EQ(s.Attr(40, 20), c.attr) << c.style;
    EXPECT_EQ(Highlighted(s, c.selectAttr), 1) << c.style;
    EXPECT_EQ(Highlighted(run.result.snapshots[1], c.selectAttr), 2) << c.style;
    EXPECT_EQ(s.attribute, c.attr) << c.style;
  }
}

TEST(SectionMenuScenario, BannersInTheHeader) {
  for (int banners : {0, 1, 3}) {
    bookmake::Book book = SectionBook(56, Name20);
    for (int i = 1; i <= banners; ++i)
      bookmake::AddBannerLine(book, "Banner line " + std::to_string(i));
    ScenarioRun run = RunBook(book, Script{});
    const Snapshot& s = run.result.Last();
    if (banners == 0) {
      EXPECT_EQ(s.Text(1, 1, 3), "\u250C\u2500\u2500");  // the frame's top line
      continue;
    }
    std::string upper, lower;
    for (int i = 0; i < 41; ++i) upper += "\u2580", lower += "\u2584";
    EXPECT_EQ(s.Text(21, 1, 41), upper) << banners;
    EXPECT_EQ(s.Text(21, banners + 2, 41), lower) << banners;
    for (int i = 1; i <= banners; ++i) {
      // "Banner line i" (13 characters) centred in 80 columns, yellow on blue.
      EXPECT_EQ(s.Text(34, i + 1, 13), "Banner line " + std::to_string(i));
      EXPECT_EQ(s.Attr(34, i + 1), 0x1E);
      EXPECT_EQ(s.Text(21, i + 1, 13), Blanks(13));
    }
    // 56 entries begin on row 6, directly below three banner lines.
    EXPECT_EQ(s.Text(7, 6, 20), Name20(1));
  }
}

TEST(SectionMenuScenario, EnterJumpsEscKeepsAndTheSelectionStays) {
  bookmake::Book book = NumberedBook(4);
  for (int k = 1; k <= 3; ++k) {
    bookmake::AddSection(book, "Part " + std::to_string(k));
    AddNumberedLines(book, 30);
  }
  // Esc after moving: the page stays; the next opening highlights entry 3;
  // Up, Enter jumps to section 2 (its first line after the mark, line 37).
  ScenarioRun run = RunBook(book, Keys({kDown, kDown, kEsc, kPgDn, KeyWordOf('m'), kUp, kEnter}));
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 8u);
  EXPECT_EQ(FirstLineShown(shots[3]), 1);
  EXPECT_EQ(shots[3].Text(1, 25, 4), " L: ");
  EXPECT_EQ(FirstLineShown(shots[4]), 23);
  EXPECT_EQ(Highlighted(shots[5]), 0);     // names "Part k": look for the highlight itself
  EXPECT_EQ(shots[5].Attr(38, 15), 0x30);  // entry 3 of rows 13 to 15
  EXPECT_EQ(FirstLineShown(shots[7]), 37);
  EXPECT_EQ(viewer::view.curLine, 37);
  EXPECT_EQ(viewer::view.selectedSection, 2);
}

TEST(SectionMenuScenario, EnterOnASectionThatStartsOnTheLastLine) {
  bookmake::Book book = NumberedBook(30);
  bookmake::AddSection(book, "Start");
  AddNumberedLines(book, 30);
  bookmake::AddSection(book, "Last");
  bookmake::AddPlainLine(book, "The very last line");
  ScenarioRun run = RunBook(book, Keys({kDown, kEnter}));
  const Snapshot& s = run.result.Last();
  EXPECT_EQ(s.Text(1, 2, 18), "The very last line");
  for (int y = 3; y <= 24; ++y) EXPECT_EQ(s.Row(y), Blanks(80)) << y;
  EXPECT_EQ(PositionField(s), "   63 100%");
}

TEST(SectionMenuScenario, ADamagedSectionStartOfZeroGoesToTheFirstLine) {
  ScenarioRun run = RunBook(SectionBook(3, Name20, 30), Keys({kDown, kEnter, kPgUp, kUp}), {},
                            [](viewer::BookDescriptor& d) { d.sectionStart[1].Set(0); });
  // Line 1 is section 1's mark, shown empty.
  EXPECT_EQ(run.result.snapshots[2].Row(2), Blanks(80));
  EXPECT_EQ(run.result.snapshots[2].Text(1, 3, 6), "Line 2");
  EXPECT_EQ(viewer::view.curLine, 1);
  EXPECT_EQ(viewer::view.topLine, 0);
}

TEST(SectionMenuScenario, ADamagedDescriptorReadsNothingOutsideItsTables) {
  // Every count, style and length at 255 and section starts past the book's
  // end: the menu takes 56 entries, the header 3 banner lines, the info
  // window 10 credit lines, each slot at most its own size.
  bookmake::Book book = SectionBook(3, Name20, 10);
  for (int i = 1; i <= 3; ++i) bookmake::AddBannerLine(book, "Banner " + std::to_string(i));
  bookmake::AddCreditLine(book, "Credit");
  const Patch damage = [](viewer::BookDescriptor& d) {
    d.menuEntryCount = 255;
    d.bannerLineCount = 255;
    d.creditLineCount = 255;
    d.menuStyle = 255;
    d.colourSchemeNumber = 255;
    d.leftMargin = 255;
    d.title.length = 255;
    for (auto& name : d.sectionNames) name.length = 255;
    for (int k = 3; k < 56; ++k) d.sectionStart[k].Set(60000);
  };
  ScenarioRun run =
      RunBook(book,
              Keys({kEnd, kRight, kEnter, kUp, kPgUp, kDown, kPgDn, kEnd}) + Keys("i") + Key(kEsc) +
                  Key(kAltC) + Key(kEsc) + Keys({kHome, kLeft, kEsc}) + Keys("q"),
              {}, damage);
  EXPECT_TRUE(run.result.Exited(0));
  const auto& shots = run.result.snapshots;
  ASSERT_EQ(shots.size(), 16u);
  // 56 entries, names cut to 22 characters, in three columns below the
  // header of three banner lines.
  EXPECT_EQ(shots[0].Text(6, 6, 20), Name20(1));
  std::string lowerPanel;
  for (int i = 0; i < 41; ++i) lowerPanel += "\u2584";
  EXPECT_EQ(shots[0].Text(21, 5, 41), lowerPanel);
  EXPECT_EQ(viewer::sectionMenu.sectionNameWidth, 22);
  // End, then Right: entry 18 of column 3, which starts past the book's
  // end. The window shows blank rows, the position field the book's last
  // line; Up and PgUp move back over lines that no book has.
  const std::string last = std::to_string(viewer::view.totalLines);
  const std::string lastField = Blanks(5 - static_cast<int>(last.size())) + last + " 100%";
  EXPECT_EQ(shots[3].Row(2), Blanks(80));
  EXPECT_EQ(PositionField(shots[3]), lastField);
  EXPECT_EQ(PositionField(shots[5]), lastField);
  EXPECT_TRUE(shots[9].Contains("Credit"));
  EXPECT_EQ(shots[10].Screen(), shots[8].Screen());
  EXPECT_EQ(viewer::view.selectedSection, 39);  // Home, then Left: 1 + E
}

TEST(SectionMenuScenario, QEndsTheProgramFromTheMenu) {
  for (const char* key : {"q", "Q"}) {
    ScenarioRun run =
        RunBook(SectionBook(3, Name20), Key(AltFunctionKey(10)) + Key(kF1) + Keys(key));
    EXPECT_TRUE(run.result.Exited(0)) << key;
    EXPECT_EQ(run.result.snapshots.size(), 3u);  // Alt-F10 and F1 did not end the menu
    EXPECT_TRUE(run.result.final.blinkEnabled);
    EXPECT_TRUE(run.result.final.cursorVisible);
    EXPECT_EQ(run.result.final.Row(25), Blanks(80));
  }
}

TEST(SectionMenuScenario, TallScreensKeepTheEntriesInPlace) {
  for (const RunSetup& setup :
       {OnDisplay(pc::Adapter::kEgaColour, 43), OnDisplay(pc::Adapter::kVgaColour, 50)}) {
    bookmake::Book book = SectionBook(17, Name20);
    bookmake::AddBannerLine(book, "Banner");
    ScenarioRun run = RunBook(book, Script{}, setup);
    const Snapshot& s = run.result.Last();
    const int last = setup.rows;
    EXPECT_EQ(s.Text(11, 11, 20), Name20(1)) << last;
    EXPECT_EQ(s.Text(51, 18, 20), Name20(17)) << last;
    EXPECT_EQ(s.Text(7, last, 67),
              " Select with arrow keys, Enter to accept, Esc to cancel, Q to quit ")
        << last;
    EXPECT_EQ(s.Text(1, last, 1), "\u2514") << last;
    EXPECT_EQ(s.Text(1, last - 1, 1), "\u2502") << last;
    EXPECT_EQ(s.Attr(40, last - 1), 0x1F) << last;
  }
}

TEST(SectionMenuScenario, InfoWindowOn25_43And50Rows) {
  for (const RunSetup& setup :
       {OnDisplay(pc::Adapter::kVgaColour, 25), OnDisplay(pc::Adapter::kEgaColour, 43),
        OnDisplay(pc::Adapter::kVgaColour, 50), OnDisplay(pc::Adapter::kMda, 25)}) {
    bookmake::Book book = NumberedBook(80);
    for (int i = 1; i <= 10; ++i) bookmake::AddCreditLine(book, "Credit line " + std::to_string(i));
    ScenarioRun run = RunBook(book, Keys("i") + Key(kEsc), setup);
    const auto& shots = run.result.snapshots;
    ASSERT_EQ(shots.size(), 3u);
    const Snapshot& w = shots[1];
    const uint8_t attr = setup.adapter == pc::Adapter::kMda ? 0x07 : 0x1F;
    EXPECT_EQ(w.Text(9, 6, 1), "\u250C") << setup.rows;
    EXPECT_EQ(w.Text(71, 20, 1), "\u2518") << setup.rows;
    EXPECT_EQ(w.Attr(8, 6), attr);
    for (int i = 1; i <= 10; ++i) {
      // "Credit line i" centred between columns 10 and 70, on rows 8 to 17.
      const std::string text = "Credit line " + std::to_string(i);
      const int x = 10 + (61 - static_cast<int>(text.size())) / 2;
      EXPECT_EQ(w.Text(x, 7 + i, static_cast<int>(text.size())), text) << setup.rows;
      EXPECT_EQ(w.Attr(x, 7 + i), attr);
    }
    EXPECT_EQ(w.Text(1, 21, 7), "Line 20");
    EXPECT_EQ(w.Text(1, setup.rows, 4), " L: ");
    EXPECT_EQ(shots[2].Screen(), shots[0].Screen()) << setup.rows;
  }
}

}  // namespace
}  // namespace scenario
