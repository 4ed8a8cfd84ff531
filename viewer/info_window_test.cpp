// The info window: frame, credit lines, colours and the screen given back.
#include "viewer/info_window.h"

#include "viewer/startup_fixture_test_support.h"

namespace viewer::testing {
namespace {

class InfoWindowTest : public ViewerTest {
 protected:
  // The screen's cells, to compare before and after.
  static std::vector<Cell> Screen(int rows) {
    std::vector<Cell> cells;
    for (int y = 1; y <= rows; ++y) {
      for (int x = 1; x <= 80; ++x) cells.push_back(At(x, y));
    }
    return cells;
  }
};

TEST_F(InfoWindowTest, CreditLinesCentredInAFramedBox) {
  for (int rows : {25, 43, 50}) {
    TestBook book;
    book.Lines(60);
    for (int i = 1; i <= 10; ++i) book.Credit("Credit " + std::to_string(i));
    Boot(book, pc::Adapter::kVgaColour, rows);
    StartAndType({});
    RunWithKeys({}, [] { ShowInfoWindow(); });  // the script ends while the window waits
    // The box clears columns 8 to 72 and is framed one column in.
    EXPECT_EQ(At(8, 6), (Cell{' ', 0x1F})) << rows;
    EXPECT_EQ(At(72, 20), (Cell{' ', 0x1F}));
    EXPECT_EQ(At(9, 6), (Cell{0xDA, 0x1F}));
    EXPECT_EQ(At(71, 6).ch, 0xBF);
    EXPECT_EQ(At(9, 20).ch, 0xC0);
    EXPECT_EQ(At(71, 20).ch, 0xD9);
    EXPECT_EQ(At(9, 13).ch, 0xB3);
    // "Credit 1" (8 characters) centred in columns 10 to 70: from column 36.
    EXPECT_EQ(Text(36, 43, 8), "Credit 1");
    EXPECT_EQ(At(36, 8).attr, 0x1F);
    EXPECT_EQ(Text(36, 44, 17), "Credit 10");
    EXPECT_EQ(Text(10, 70, 18), std::string(61, ' '));
    EXPECT_EQ(pc::console::Attribute(), 0x1F);
    EXPECT_EQ(At(7, 6).ch, ' ');  // nothing drawn outside the box
  }
}

TEST_F(InfoWindowTest, AnyKeyClosesAndGivesTheScreenBack) {
  for (uint16_t key : {keys::kEsc, keys::kF1, keys::KeyWordOf('x')}) {
    TestBook book;
    book.Lines(60).Credit("Thanks");
    book.D().colourSchemeNumber = 10;
    Boot(book);
    StartAndType({});
    const std::vector<Cell> before = Screen(25);
    RunWithKeys({key, keys::kDown}, [] { ShowInfoWindow(); });
    EXPECT_EQ(Screen(25), before) << std::hex << key;
    EXPECT_EQ(pc::console::Attribute(), view.normalAttr);
    EXPECT_EQ(frontEnd_.result.stepsDelivered, 1);  // the one key only
    EXPECT_EQ(view.curLine, 1);
  }
}

TEST_F(InfoWindowTest, MonochromeAndNoCreditLines) {
  TestBook book;
  book.Lines(60);
  Boot(book, pc::Adapter::kMda);
  StartAndType({});
  RunWithKeys({}, [] { ShowInfoWindow(); });
  EXPECT_EQ(At(9, 6), (Cell{0xDA, 0x07}));
  for (int y = 7; y <= 19; ++y) EXPECT_EQ(Text(10, 70, y), std::string(61, ' ')) << y;
}

TEST_F(InfoWindowTest, MoreThanTenCreditLinesShowTen) {
  TestBook book;
  book.Lines(60);
  for (int i = 1; i <= 10; ++i) book.Credit("Credit " + std::to_string(i));
  book.D().creditLineCount = 40;  // a damaged count
  Boot(book);
  StartAndType({});
  RunWithKeys({}, [] { ShowInfoWindow(); });
  EXPECT_EQ(Text(36, 44, 17), "Credit 10");
  EXPECT_EQ(Text(10, 70, 18), std::string(61, ' '));
}

}  // namespace
}  // namespace viewer::testing
