// The bars and their live fields, and the small writers of the prompts.
#include "viewer/bars.h"

#include "screen/cursor_control.h"
#include "viewer/startup_fixture_test_support.h"

namespace viewer::testing {
namespace {

// The width is a minimum and not a limit: 50 in width 5 gets three blanks in front, while 65535 in
// width 3 keeps all five digits.
TEST(NumberToTextTest, RightAlignedOrAllDigits) {
  struct Case {
    uint16_t value;
    uint8_t width;
    const char* text;
  };
  for (const Case c : {Case{0, 1, "0"}, Case{50, 5, "   50"}, Case{13, 4, "  13"},
                       Case{100, 4, " 100"}, Case{65535, 5, "65535"}, Case{65535, 3, "65535"},
                       Case{7, 0, "7"}, Case{42, 8, "      42"}}) {
    EXPECT_EQ(NumberToText(c.value, c.width), std::string_view(c.text)) << c.value;
  }
}

class BarsTest : public ViewerTest {
 protected:
  // A started viewer on a book of count lines, with the given sections.
  void Start(int count, uint8_t outputOptions = 0, int entries = 0) {
    book_.Title("Bars");
    for (int i = 1; i <= entries; ++i) book_.Section("Chapter " + std::to_string(i)).Lines(10);
    // Plain lines fill the book up to count after the sections, so count must not be below what
    // the sections already take.
    book_.Lines(count - static_cast<int>(book_.lines.size()));
    book_.D().outputOptions = outputOptions;
    Boot(book_);
    StartAndType(entries >= 2 ? std::vector<uint16_t>{keys::kEsc} : std::vector<uint16_t>{});
  }
  // Start adds to this book, so a test that calls it in a loop resets book_ first; otherwise the
  // sections of the round before would stay in it.
  TestBook book_;
};

TEST_F(BarsTest, CentreOnRowCentresShortTextsAndStartsLongOnesAtLeft) {
  Start(30);
  CentreOnRow(11, 20, 5, 0x4E, L("abcd"));  // span 10: column 11 + 3
  EXPECT_EQ(Text(11, 20, 5), "   abcd   ");
  EXPECT_EQ(At(14, 5).attr, 0x4E);
  CentreOnRow(11, 20, 6, 0x4E, L("abcde"));  // odd remainder: 11 + 2
  EXPECT_EQ(Text(11, 20, 6), "  abcde   ");
  CentreOnRow(11, 14, 7, 0x4E, L("abcdef"));  // longer: from the left, past the right
  EXPECT_EQ(Text(11, 16, 7), "abcdef");
}

TEST_F(BarsTest, BottomBarFieldsAndOutputHints) {
  struct Case {
    uint8_t options;
    const char* hint;
  };
  // Every hint, also the blank one for the unlisted option 9, is 19 characters wide. The row is
  // thus 4 + 10 + 3 + 2 + 34 + 19 + 8 = 80 characters and starts at column 1.
  for (const Case c : {Case{0, "                   "}, Case{1, "<P>rint,           "},
                       Case{2, "<T>o file,         "}, Case{3, "<P>rint, <T>o file,"},
                       Case{9, "                   "}}) {
    book_ = TestBook{};
    Start(30, c.options);
    const std::string row = Row(25);
    // The fourth character is already the first cell of the position field, blank because a short
    // line number is padded to 5 places.
    EXPECT_EQ(row.substr(0, 4), " L: ");
    EXPECT_EQ(row.substr(14, 5), std::string("\x18/\x19, "));
    EXPECT_EQ(row.substr(19, 34), "PgUp/Dn,Hm,End, <F>ind, <R>epeat, ");
    EXPECT_EQ(row.substr(53, 19), c.hint) << int{c.options};
    EXPECT_EQ(row.substr(72, 8), " <Q>uit ");
    EXPECT_TRUE(AttrRun(1, 80, 25, view.barAttr));
  }
}

TEST_F(BarsTest, TopBarByMenuEntries) {
  for (int entries : {0, 1}) {
    book_ = TestBook{};
    Start(30, 0, entries);
    const std::string row = Row(1);
    EXPECT_EQ(row.substr(64), entries >= 1 ? " <I>nfo, <M>enu " : "         <I>nfo ");
    EXPECT_TRUE(AttrRun(1, 80, 1, view.barAttr));
    // With an entry the section field is written into columns 23 to 64, so the title's blank
    // padding is compared only without one.
    if (entries == 0) {
      EXPECT_EQ(row.substr(0, 64), "Bars" + std::string(60, ' '));
    }
  }
}

TEST_F(BarsTest, PositionFieldIsTheLastLineAndItsRoundedPercentage) {
  Start(400);
  struct Case {
    uint16_t topLine;
    const char* field;
  };
  // Lines 28 to 50 of 400: 12.5% rounds up to 13%; a window that reaches
  // the book's end shows the line count and 100%.
  for (const Case c : {Case{27, "   50  13%"}, Case{0, "   23   6%"}, Case{377, "  400 100%"},
                       Case{390, "  400 100%"}, Case{1, "   24   6%"}, Case{3, "   26   7%"}}) {
    SetTopLine(c.topLine);
    ShowPositionAndSection();
    // For topLine 27 the last line is 27 + 25 - 2 = 50 and its share (50 * 200 + 400) / 800 = 13.
    // For topLine 390 the sum 413 is cut to 400.
    EXPECT_EQ(Text(4, 13, 25), c.field) << c.topLine;
    EXPECT_EQ(At(14, 25).ch, ' ');
    EXPECT_TRUE(AttrRun(4, 13, 25, view.barAttr));
  }
}

TEST_F(BarsTest, SectionFieldNamesTheSectionHoldingTheFirstLine) {
  book_ = TestBook{};
  book_.Title("Sections").Lines(3);  // lines before section 1
  book_.Section("Alpha").Lines(10).Section("Beta").Lines(10).Section("Gamma").Lines(30);
  Boot(book_);
  StartAndType({keys::kEsc});  // leave the menu
  const uint16_t betaStart = book_.D().sectionStart[1].Get();
  struct Case {
    uint16_t curLine;
    const char* name;
  };
  for (const Case c : {Case{1, "Alpha"}, Case{static_cast<uint16_t>(betaStart - 1), "Alpha"},
                       Case{betaStart, "Beta "},
                       Case{static_cast<uint16_t>(betaStart + 11), "Gamma"}, Case{60, "Gamma"}}) {
    SetTopLine(static_cast<uint16_t>(c.curLine - 1));
    ShowPositionAndSection();
    // "\x15-" and a padded name of 5 characters, centred in columns 23 to 64.
    const std::string expected = std::string("\x15-") + c.name;
    // The 7 characters start at 23 + (42 - 7) / 2 = 40.
    EXPECT_EQ(Text(40, 46, 1), expected) << c.curLine;
  }
}

// With one entry the search loop has no start to compare, so the section stays 1 wherever the
// window stands.
TEST_F(BarsTest, OneMenuEntryAlwaysNamesSectionOne) {
  Start(50, 0, 1);
  SetTopLine(39);
  ShowPositionAndSection();
  EXPECT_NE(Row(1).find("\x15-Chapter 1"), std::string::npos);
}

TEST_F(BarsTest, WriteAtCursorWritesInTheConsoleAttributeAndMovesTheCursor) {
  Start(30);
  screen::MoveCursor(5, 25);
  pc::console::SetAttribute(0x2E);
  WriteAtCursor(L("Hello"));
  EXPECT_EQ(Text(5, 9, 25), "Hello");
  EXPECT_TRUE(AttrRun(5, 9, 25, 0x2E));
  EXPECT_EQ(screen::CursorColumn(), 10);
  EXPECT_EQ(screen::CursorRow(), 25);
}

TEST_F(BarsTest, ClearBottomRowBlanksInNormalAttr) {
  Start(30);
  ClearBottomRow();
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_TRUE(AttrRun(1, 80, 25, view.normalAttr));
  // If both attributes were equal, the check above could not tell the cleared row's attribute from
  // the bar's.
  EXPECT_NE(view.normalAttr, view.barAttr);
}

}  // namespace
}  // namespace viewer::testing
