// The colour scheme table's two rules (numbers above 18, scheme 0 without
// colour) and the prompt attribute that follows the book's scheme number.
#include "viewer/colour_schemes.h"

#include "viewer/startup_fixture_test_support.h"

namespace viewer::testing {
namespace {

TEST(ColourSchemeRowTest, NumbersAbove18GiveScheme18) {
  // 19 is the first number past the table and 255 the largest that fits the parameter.
  for (int scheme : {19, 50, 255}) {
    const ColourScheme row = ColourSchemeRow(static_cast<uint8_t>(scheme), true);
    EXPECT_EQ(row.normalAttr, 0x6E) << scheme;
    EXPECT_EQ(row.barAttr, 0x40) << scheme;
  }
}

// The display is passed in as a flag, so both cases run without a machine. Without colour, italic
// changes from 0x0A and underline from 0x0F to the bold 0x0E.
TEST(ColourSchemeRowTest, SchemeZeroWithoutColourShowsEmphasisInBold) {
  const ColourScheme mono = ColourSchemeRow(0, false);
  EXPECT_EQ(mono.normalAttr, 0x07);
  EXPECT_EQ(mono.boldAttr, 0x0E);
  EXPECT_EQ(mono.italicAttr, 0x0E);
  EXPECT_EQ(mono.underlineAttr, 0x0E);
  EXPECT_EQ(mono.barAttr, 0x70);
  const ColourScheme colour = ColourSchemeRow(0, true);
  EXPECT_EQ(colour.italicAttr, 0x0A);
  EXPECT_EQ(colour.underlineAttr, 0x0F);
  // Every other row is the same on every display.
  for (uint8_t s = 1; s <= 18; ++s) {
    const ColourScheme a = ColourSchemeRow(s, false), b = ColourSchemeRow(s, true);
    EXPECT_EQ(a.italicAttr, b.italicAttr) << int{s};
    EXPECT_EQ(a.underlineAttr, b.underlineAttr) << int{s};
  }
}

class SetColourSchemeTest : public ViewerTest {};

TEST_F(SetColourSchemeTest, SetsTheFiveAttributesOnly) {
  TestBook book;
  book.Lines(3);
  Boot(book, pc::Adapter::kMda);
  // Marker values for two attributes that no scheme row holds; they must still be there after both
  // calls.
  view.promptAttr = 0x55;
  view.matchAttr = 0x66;
  SetColourScheme(0);
  EXPECT_EQ(view.italicAttr, 0x0E);  // the monochrome rule
  // The five values of row 15 all differ, so an attribute copied into the wrong field would show.
  SetColourScheme(15);
  EXPECT_EQ(view.normalAttr, 0x9F);
  EXPECT_EQ(view.boldAttr, 0x9E);
  EXPECT_EQ(view.italicAttr, 0x9A);
  EXPECT_EQ(view.underlineAttr, 0x9B);
  EXPECT_EQ(view.barAttr, 0x70);
  EXPECT_EQ(view.promptAttr, 0x55);
  EXPECT_EQ(view.matchAttr, 0x66);
}

TEST_F(SetColourSchemeTest, PromptAttrGoesByTheBooksNumber) {
  TestBook book;
  book.Lines(3);
  Boot(book);
  // SetPromptAttr reads the number through this pointer, so the changes the loop makes to the
  // loaded descriptor reach it.
  view.bookInfo = &Loaded();
  struct Case {
    uint8_t bookScheme, promptAttr;
  };
  // The number is compared as stored, without the limit of 18: 30 matches neither 4 nor 7 and
  // gives 0x1F.
  for (const Case c : {Case{4, 0x0F}, Case{7, 0x0F}, Case{0, 0x1F}, Case{5, 0x1F}, Case{18, 0x1F},
                       Case{30, 0x1F}}) {
    Loaded().colourSchemeNumber = c.bookScheme;
    SetPromptAttr();
    EXPECT_EQ(view.promptAttr, c.promptAttr) << int{c.bookScheme};
  }
}

}  // namespace
}  // namespace viewer::testing
