// The section menu: name preparation, layouts, colours, shade bars, header
// and the moves of the highlight.
#include "viewer/section_menu.h"

#include "viewer/menu_layout_examples_test_support.h"
#include "viewer/startup_fixture_test_support.h"
#include "viewer/status_prompts.h"

namespace viewer::testing {
namespace {

// The shade bars' gradient at the left end of a bar, and at its right end.
std::string GradientLeft() {
  // The runs add up to 11 + 5 + 3 + 1 = 20 characters. The right end has 1 + 3 + 5 + 10 = 19, so
  // with 41 columns between them a header row fills the 80 of the screen.
  return std::string(11, '\xB0').append(5, '\xB1').append(3, '\xB2').append(1, '\xDB');
}
std::string GradientRight() {
  return std::string(1, '\xDB').append(3, '\xB2').append(5, '\xB1').append(10, '\xB0');
}

// Fixture for the menu tests. A test fills book_, boots it with BootWithNames and then either
// calls the name and bar functions directly or starts the viewer and plays a key script into the
// menu.
class SectionMenuTest : public ViewerTest {
 protected:
  // A book with the given section names, each section a few lines long.
  void BootWithNames(const std::vector<std::string>& names,
                     pc::Adapter adapter = pc::Adapter::kVgaColour, int rows = 25) {
    book_.Title("Menu");
    // Sections are added to whatever book_ already holds. Banners and a menu style set beforehand
    // therefore survive, and a test that boots several books in a loop has to assign a fresh
    // TestBook first.
    for (const std::string& name : names) book_.Section(name).Lines(3);
    book_.Lines(2);
    Boot(book_, adapter, rows);
  }
  // Entries count from 1 as in the menu, the table from 0.
  std::string Name(int k) { return ToStd(SlotText(Loaded().sectionNames[k - 1])); }

  // Opens the menu on a started viewer with the given highlighted entry and
  // keys; answers the entry highlighted at the end.
  int MenuAfter(int start, const std::vector<uint16_t>& keys) {
    // The highlight lives in view.selectedSection, which the menu reads at its opening and leaves
    // at the last entry even after Esc. The added Esc closes the menu without a jump, so the value
    // returned is the effect of the given keys alone.
    view.selectedSection = static_cast<uint8_t>(start);
    RunWithKeys(keys + std::vector<uint16_t>{keys::kEsc}, [] { ShowSectionMenu(); });
    return view.selectedSection;
  }
  // The viewer opens the menu by itself at the start, and the Esc closes it. Tests that want to
  // look at that first menu call StartAndType with no keys instead.
  void StartViewer() { StartAndType({keys::kEsc}); }

  // One key from a start entry, and the entry it highlights.
  struct Move {
    int start;
    uint16_t key;
    int end;
  };
  // A started viewer on a book of n sections, and each move tried on it.
  void ExpectMoves(int n, std::initializer_list<Move> moves) {
    BootWithNames(std::vector<std::string>(static_cast<std::size_t>(n), "Entry"));
    StartViewer();
    // MenuAfter sets the start entry anew for each move, so the moves do not build on one another
    // and their order is free.
    for (const Move& m : moves) {
      EXPECT_EQ(MenuAfter(m.start, {m.key}), m.end)
          << "n " << n << " from " << m.start << " key " << std::hex << m.key;
    }
  }

  TestBook book_;
};

// A book of one entry: the name trimmed is its prepared form.
TEST_F(SectionMenuTest, OnlyTrailingBlanksAreTrimmed) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case c : {Case{"", ""}, Case{"   ", ""}, Case{"abc  ", "abc"}, Case{" abc", " abc"},
                       Case{" a b ", " a b"}, Case{"abc", "abc"}}) {
    book_ = TestBook{};
    BootWithNames({c.in});
    view.bookInfo = &Loaded();
    PadSectionNames();
    EXPECT_EQ(Name(1), c.out) << '"' << c.in << '"';
    EXPECT_EQ(sectionMenu.sectionNameWidth, std::string_view(c.out).size()) << '"' << c.in << '"';
  }
}

TEST_F(SectionMenuTest, PadSectionNamesTrimsAndPadsToTheLongest) {
  // A leading blank, five letters and two trailing blanks; five letters.
  BootWithNames({" Alpha  ", "Gamma"});
  // PadSectionNames takes no argument and the viewer is not started here, so the descriptor is set
  // by hand.
  view.bookInfo = &Loaded();
  PadSectionNames();
  // The leading blank counts and the trailing ones do not: 1 + 5 = 6. "Gamma" with its five
  // letters then gains one blank.
  EXPECT_EQ(sectionMenu.sectionNameWidth, 6);
  EXPECT_EQ(Name(1), " Alpha");
  EXPECT_EQ(Name(2), "Gamma ");
}

TEST_F(SectionMenuTest, BlankNamesAreFilledBackAndNoEntriesChangeNothing) {
  BootWithNames({"    ", "Four"});
  view.bookInfo = &Loaded();
  PadSectionNames();
  // The name is trimmed to nothing and then padded to the longest, "Four", which gives four blanks
  // again.
  EXPECT_EQ(Name(1), "    ");
  EXPECT_EQ(Name(2), "Four");

  book_ = TestBook{};
  book_.Lines(3);
  // The slot is filled directly, without a section, so the entry count stays 0. Its trailing
  // blanks must survive, as no entry is there to be trimmed.
  SetSlot(book_.D().sectionNames[0], L("stays  "));
  Boot(book_);
  view.bookInfo = &Loaded();
  PadSectionNames();
  EXPECT_EQ(sectionMenu.sectionNameWidth, 0);
  EXPECT_EQ(Name(1), "stays  ");
}

TEST_F(SectionMenuTest, MoreThan56EntriesAreTakenAs56) {
  book_.Lines(3);
  for (int k = 0; k < kMaxMenuEntries; ++k) SetSlot(book_.D().sectionNames[k], L("n  "));
  book_.D().menuEntryCount = 200;
  Boot(book_);
  view.bookInfo = &Loaded();
  // The bytes behind the last slot.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&Loaded());
  // A copy of the 14 bytes from 0x998 up to 0x9A6, taken before the call. The later comparison
  // reads the live descriptor, so a write for an entry past the 56th would show.
  const std::vector<uint8_t> behind(bytes + 0x998, bytes + 0x9A6);
  PadSectionNames();
  EXPECT_EQ(sectionMenu.sectionNameWidth, 1);
  EXPECT_EQ(Name(56), "n");
  EXPECT_TRUE(std::equal(behind.begin(), behind.end(), bytes + 0x998));
}

// The bars of the header's first row; a monochrome display keeps every menu
// style as the book gives it.
TEST_F(SectionMenuTest, ShadeBarsByMenuStyle) {
  const std::string left = GradientLeft();
  const std::string right = GradientRight();
  struct Case {
    uint8_t style;
    char fill;  // 0: the gradient
  };
  for (const Case c :
       {Case{0, 0}, Case{1, 0}, Case{10, 0}, Case{11, '\xB0'}, Case{20, '\xB0'}, Case{21, '\xB1'},
        Case{30, '\xB1'}, Case{31, '\xB2'}, Case{40, '\xB2'}, Case{41, '\xDB'}, Case{57, '\xDB'}}) {
    book_ = TestBook{};
    book_.D().menuStyle = c.style;
    book_.Banner("Banner");
    BootWithNames({"a", "b"}, pc::Adapter::kMda);
    StartAndType({});  // the script ends in the first menu
    const std::string l = Text(1, 20, 1), r = Text(62, 80, 1);
    EXPECT_EQ(l, c.fill ? std::string(20, c.fill) : left) << int{c.style};
    EXPECT_EQ(r, c.fill ? std::string(19, c.fill) : right) << int{c.style};
  }
}

// Names of 20 characters for every entry count of the table of examples:
// entries per column, the first row, and the columns at which names begin.
TEST_F(SectionMenuTest, LayoutsByEntryCount) {
  for (const menu_examples::LayoutCase& c : menu_examples::LayoutCases()) {
    book_ = TestBook{};
    std::vector<std::string> names;
    for (int k = 1; k <= c.n; ++k)
      names.push_back("Section " + std::to_string(k) + std::string(k < 10 ? 11 : 10, '.'));
    BootWithNames(names);
    StartViewer();
    ASSERT_EQ(sectionMenu.sectionNameWidth, 20);
    RunWithKeys({}, [] { ShowSectionMenu(); });  // the script ends inside the menu
    int k = 1;
    for (std::size_t col = 0; col < c.perColumn.size(); ++col) {
      for (int place = 1; place <= c.perColumn[col]; ++place, ++k) {
        const int x = menu_examples::NameColumn(c.perColumn.size(), col);
        const int row = c.firstRow + place - 1;
        EXPECT_EQ(Text(x, x + 19, row), Name(k)) << "n " << c.n << " entry " << k;
        EXPECT_EQ(At(x - 1, row).ch, ' ') << "n " << c.n << " entry " << k;
      }
    }
    EXPECT_EQ(k, c.n + 1);
  }
}

TEST_F(SectionMenuTest, OneEntryStandsOnRow14) {
  BootWithNames({"Only"});
  StartViewer();
  RunWithKeys({}, [] { ShowSectionMenu(); });
  EXPECT_EQ(Text(38, 43, 14), " Only ");
}

TEST_F(SectionMenuTest, ThreeColumnsCutLongNamesTo22) {
  std::vector<std::string> names;
  for (int k = 1; k <= 40; ++k) names.push_back("A long section name, number " + std::to_string(k));
  BootWithNames(names);
  StartViewer();  // the first opening cuts the names
  EXPECT_EQ(sectionMenu.sectionNameWidth, 22);
  for (int k = 1; k <= 40; ++k) EXPECT_EQ(Name(k), "A long section name, n") << k;
  // The top bar shows the cut names from then on.
  EXPECT_NE(Row(1).find("\x15-A long section name, n"), std::string::npos);
  // Columns of 14, 13 and 13 entries from row 8: entries 1, 15 and 28
  // begin in columns 6, 30 and 54.
  RunWithKeys({}, [] { ShowSectionMenu(); });
  for (const int x : {6, 30, 54}) {
    EXPECT_EQ(Text(x - 1, x + 22, 8), " A long section name, n ") << x;
  }
}

TEST_F(SectionMenuTest, ShortNamesInThreeColumnsKeepTheirWidth) {
  std::vector<std::string> names;
  for (int k = 1; k <= 40; ++k) names.push_back("Name " + std::to_string(k) + "    ");
  BootWithNames(names);
  StartViewer();
  // The width is that of "Name 40" without its trailing blanks. It is below 22, so nothing is cut
  // and "Name 1" gains one blank.
  EXPECT_EQ(sectionMenu.sectionNameWidth, 7);
  EXPECT_EQ(Name(1), "Name 1 ");
}

TEST_F(SectionMenuTest, MovesInOneColumn) {
  // Up and Down wrap at the ends, while Left and Right have no other column to go to. The function
  // keys work because the scan code is upper-cased like a letter: Alt-F1 is 68h, the letter h, and
  // becomes 48h, which is Up.
  ExpectMoves(5, {{1, keys::kUp, 5},
                  {5, keys::kDown, 1},
                  {3, keys::kUp, 2},
                  {3, keys::kDown, 4},
                  {3, keys::kHome, 1},
                  {3, keys::kEnd, 5},
                  {3, keys::kLeft, 3},
                  {3, keys::kRight, 3},
                  {3, keys::kCtrlPgUp, 3},
                  // upper-cased scan codes: Ctrl-F10 as Home, Alt-F1 as Up,
                  // Alt-F8 as End, Alt-F9 as Down
                  {3, keys::CtrlFunctionKey(10), 1},
                  {3, keys::AltFunctionKey(1), 2},
                  {3, keys::AltFunctionKey(8), 5},
                  {3, keys::AltFunctionKey(9), 4}});
}

TEST_F(SectionMenuTest, MovesAcrossTwoColumns) {
  // Columns of 11 and 10.
  ExpectMoves(21, {{1, keys::kRight, 12},
                   {12, keys::kLeft, 1},
                   {5, keys::kLeft, 16},
                   {16, keys::kRight, 5},
                   {11, keys::kRight, 21},
                   {11, keys::kLeft, 21},
                   {11, keys::kDown, 12},
                   {21, keys::kDown, 1},
                   {3, keys::AltFunctionKey(4), 14},
                   {14, keys::AltFunctionKey(6), 3}});
}

TEST_F(SectionMenuTest, MovesAcrossThreeColumns) {
  // Columns of 12, 11 and 11: F = 12, E = 23.
  ExpectMoves(34, {{12, keys::kRight, 24},
                   {12, keys::kLeft, 34},
                   {24, keys::kLeft, 13},
                   {24, keys::kRight, 1},
                   {1, keys::kRight, 13},
                   {13, keys::kRight, 24},
                   {1, keys::kLeft, 24},
                   {13, keys::kLeft, 1},
                   {34, keys::kRight, 11},
                   {23, keys::kRight, 34},
                   {1, keys::kUp, 34},
                   {34, keys::kDown, 1},
                   {20, keys::kHome, 1},
                   {20, keys::kEnd, 34}});
}

TEST_F(SectionMenuTest, OnlyTheOldAndNewEntriesChangeColour) {
  BootWithNames({"One", "Two", "Thr"});
  StartViewer();
  view.selectedSection = 1;
  RunWithKeys({keys::kDown}, [] { ShowSectionMenu(); });  // the script ends inside the menu
  const uint8_t plain = 0x1F, selected = 0x30;            // menu style 1
  EXPECT_EQ(At(40, 13).attr, plain);                      // entry 1, rows 13 to 15
  EXPECT_EQ(At(40, 14).attr, selected);                   // entry 2
  EXPECT_EQ(At(40, 15).attr, plain);
  EXPECT_EQ(Text(40, 42, 14), "Two");
}

TEST_F(SectionMenuTest, EnterJumpsToTheSectionEscKeepsThePage) {
  BootWithNames({"One", "Two", "Three"});
  StartViewer();
  SetTopLine(2);
  view.selectedSection = 1;
  RunWithKeys({keys::kDown, keys::kDown, keys::kEsc}, [] { ShowSectionMenu(); });
  // 27 is the code of Esc. The page stays where SetTopLine put it, but the highlight keeps its
  // move to entry 3.
  EXPECT_EQ(prompts.promptCancelled, 27);
  EXPECT_EQ(view.curLine, 3);
  EXPECT_EQ(view.selectedSection, 3);
  EXPECT_EQ(Row(25).substr(0, 4), " L: ");  // bars and page back
  // This opening starts at entry 3, where the last one ended, so Up reaches entry 2, whose start
  // is sectionStart[1].
  RunWithKeys({keys::kUp, keys::kEnter}, [] { ShowSectionMenu(); });
  EXPECT_EQ(prompts.promptCancelled, 0);
  EXPECT_EQ(view.curLine, book_.D().sectionStart[1].Get());
  EXPECT_EQ(view.topLine, view.curLine - 1);
}

TEST_F(SectionMenuTest, QEndsTheProgramButAnExtendedQDoesNot) {
  BootWithNames({"One", "Two"});
  StartViewer();
  // Alt-F10 has scan code 71h, the letter q, and upper-casing makes it Q. Only its extended form
  // tells it from the typed letter, so it must not end the program.
  RunWithKeys({keys::AltFunctionKey(10)}, [] { ShowSectionMenu(); });
  EXPECT_FALSE(ended_);
  RunWithKeys({keys::KeyWordOf('q')}, [] { ShowSectionMenu(); });
  EXPECT_TRUE(ended_);
  EXPECT_EQ(exitCode_, 0);
  EXPECT_TRUE(pc::ViewScreen().blinkEnabled);
}

TEST_F(SectionMenuTest, ColoursByMenuStyle) {
  struct Case {
    uint8_t style;
    uint8_t fill, selected, styleAfter;
  };
  // Above 10 the last digit picks the colours: 23 looks like 3, and 50 like 10, as does 0. The
  // stored style stays as it was. Style 57 is the exception, taking the colours of 1 and being
  // rewritten to 1.
  for (const Case c : {Case{1, 0x1F, 0x30, 1}, Case{2, 0x07, 0x30, 2}, Case{3, 0x07, 0x40, 3},
                       Case{4, 0x4F, 0x30, 4}, Case{5, 0x2F, 0x02, 5}, Case{6, 0x02, 0x70, 6},
                       Case{7, 0x02, 0x20, 7}, Case{8, 0x6F, 0xE0, 8}, Case{9, 0x9F, 0x0F, 9},
                       Case{10, 0x9F, 0xF0, 10}, Case{0, 0x9F, 0xF0, 0}, Case{23, 0x07, 0x40, 23},
                       Case{50, 0x9F, 0xF0, 50}, Case{57, 0x1F, 0x30, 1}}) {
    book_ = TestBook{};
    book_.D().menuStyle = c.style;
    BootWithNames({"One", "Two"});
    StartAndType({});  // the script ends in the first menu
    // Two entries stand on rows 13 and 14, so row 20 shows the plain background and row 13 the
    // highlighted first entry.
    EXPECT_EQ(At(40, 20).attr, c.fill) << int{c.style};
    EXPECT_EQ(At(40, 13).attr, c.selected) << int{c.style};
    EXPECT_EQ(Loaded().menuStyle, c.styleAfter) << int{c.style};
    // With blinking off, the top attribute bit selects a bright background, which values such as
    // 0x9F and 0xE0 need.
    EXPECT_FALSE(pc::ViewScreen().blinkEnabled);
  }
}

TEST_F(SectionMenuTest, EveryOpeningSwitchesBlinkingOff) {
  for (pc::Adapter adapter : {pc::Adapter::kVgaColour, pc::Adapter::kCga}) {
    book_ = TestBook{};
    BootWithNames({"One", "Two"}, adapter);
    StartViewer();
    // Blinking back on, as a child program's run leaves it.
    screen::BrightBackgroundOff(view.DisplayKind);
    // Without this check the expectation below could pass although the menu had switched nothing.
    ASSERT_TRUE(pc::ViewScreen().blinkEnabled);
    RunWithKeys({keys::kEsc}, [] { ShowSectionMenu(); });
    EXPECT_FALSE(pc::ViewScreen().blinkEnabled) << static_cast<int>(adapter);
  }
}

TEST_F(SectionMenuTest, MonochromeColoursKeepTheStyle) {
  book_.D().menuStyle = 57;
  book_.Banner("Banner");
  BootWithNames({"One", "Two"}, pc::Adapter::kMda);
  StartAndType({});
  EXPECT_EQ(At(40, 20).attr, 0x0F);
  EXPECT_EQ(At(40, 13).attr, 0x70);
  // On a colour adapter the same style would now read 1.
  EXPECT_EQ(Loaded().menuStyle, 57);
  EXPECT_EQ(Text(1, 20, 1), std::string(20, '\xDB'));
}

TEST_F(SectionMenuTest, FrameHeaderAndStatusText) {
  book_.Banner("First banner").Banner("Second").Banner("Third one");
  BootWithNames({"One", "Two"}, pc::Adapter::kVgaColour, 50);
  StartAndType({});
  const std::string left = GradientLeft();
  const std::string right = GradientRight();
  EXPECT_EQ(Row(1), left + std::string(41, '\xDF') + right);
  EXPECT_EQ(Row(5), left + std::string(41, '\xDC') + right);
  EXPECT_EQ(Text(35, 46, 2), "First banner");
  EXPECT_EQ(At(35, 2).attr, 0x1E);  // yellow on the menu background
  EXPECT_EQ(At(1, 2).attr, 0x1F);
  EXPECT_EQ(Text(38, 43, 3), "Second");
  EXPECT_EQ(Text(36, 44, 4), "Third one");
  EXPECT_EQ(Text(21, 30, 3), std::string(10, ' '));
  // The frame follows the last row; entries stand where they do on 25 rows.
  EXPECT_EQ(At(1, 6).ch, 0xB3);
  EXPECT_EQ(At(80, 49).ch, 0xB3);
  EXPECT_EQ(At(1, 50).ch, 0xC0);
  EXPECT_EQ(Text(40, 42, 13), "One");
  EXPECT_EQ(Text(7, 73, 50), " Select with arrow keys, Enter to accept, Esc to cancel, Q to quit ");
  EXPECT_EQ(At(7, 50).attr, 0x1F);
  EXPECT_EQ(pc::console::Attribute(), 0x1F);
}

TEST_F(SectionMenuTest, NoBannerLinesLeaveTheFrameOnRow1) {
  BootWithNames({"One", "Two"});
  StartAndType({});
  // Without banners the frame has its own top line with corners; under a header, the header's last
  // row takes that place.
  EXPECT_EQ(At(1, 1).ch, 0xDA);
  EXPECT_EQ(At(40, 1).ch, 0xC4);
  EXPECT_EQ(At(80, 1).ch, 0xBF);
}

TEST_F(SectionMenuTest, ThreeBannersAnd56EntriesMeetOnRow6) {
  book_.Banner("A").Banner("B").Banner("C");
  std::vector<std::string> names(56, "Entry");
  BootWithNames(names);
  StartAndType({});
  EXPECT_EQ(Row(5).substr(20, 41), std::string(41, '\xDC'));
  // The 56 entries need three columns, the longest of 19 names, which fill rows 6 to 24. That is
  // exactly the space between the header's last row 5 and the frame's bottom line on row 25.
  EXPECT_EQ(Text(15, 19, 6), "Entry");
  EXPECT_EQ(Text(15, 19, 24), "Entry");
}

}  // namespace
}  // namespace viewer::testing
