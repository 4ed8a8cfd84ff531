// Change detection: which cells a presentation must send.

#include "front/terminal/shadow.h"

#include <gtest/gtest.h>

#include <vector>

namespace pc::host {
namespace {

// Runs the change detection on a made-up text screen of 25 rows by 80 columns. Every test starts
// with a fresh fixture whose shadow knows nothing, so its first Find marks all the cells asked
// for. Set then alters the cells behind the view, and the next Find reports what differs from the
// one before. The buffer has room for 50 rows, which lets a test enlarge the view without new
// storage.
struct ShadowFixture : testing::Test {
  static constexpr int kStride = ScreenShadow::kMaxColumns;
  std::vector<uint8_t> cells = std::vector<uint8_t>(50 * 80 * 2, 0);
  ScreenView view;
  ScreenShadow shadow;
  bool changed[ScreenShadow::kMaxRows * ScreenShadow::kMaxColumns] = {};

  void SetUp() override {
    for (size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = 'a' + static_cast<uint8_t>(i % 26);
      cells[i + 1] = 0x07;
    }
    view.cells = cells.data();
    view.rows = 25;
    view.columns = 80;
    view.blinkEnabled = false;
    ShadowInit(shadow);
  }
  void Set(int row, int column, uint8_t ch, uint8_t attr) {
    cells[(row * 80 + column) * 2] = ch;
    cells[(row * 80 + column) * 2 + 1] = attr;
  }
  int Find(int rows = 25, int columns = 80) {
    return FindChangedCells(shadow, view, rows, columns, changed);
  }
};

TEST_F(ShadowFixture, FirstPresentationSendsEverythingThenNothing) {
  EXPECT_EQ(Find(), 25 * 80);
  EXPECT_EQ(Find(), 0);
}

TEST_F(ShadowFixture, OnlyChangedCharactersAndAttributesAreSent) {
  Find();
  Set(0, 0, 'X', 0x07);
  // The character is written back as it was, so only the attribute differs, 1Fh against 07h.
  Set(24, 79, cells[(24 * 80 + 79) * 2], 0x1F);  // attribute alone
  Set(10, 40, 'Y', 0x70);
  EXPECT_EQ(Find(), 3);
  EXPECT_TRUE(changed[0]);
  EXPECT_TRUE(changed[24 * kStride + 79]);
  EXPECT_TRUE(changed[10 * kStride + 40]);
  EXPECT_FALSE(changed[1]);
  EXPECT_EQ(Find(), 0);
}

TEST_F(ShadowFixture, ASmallTerminalComparesItsTopLeftPartOnly) {
  EXPECT_EQ(Find(10, 30), 10 * 30);
  Set(20, 5, 'Z', 0x07);  // below what is shown
  Set(2, 50, 'Z', 0x07);  // right of it
  // Neither change lies in the top left 10 x 30, so nothing is counted. The next call asks for
  // another size, which marks all 2000 cells whatever they hold.
  EXPECT_EQ(Find(10, 30), 0);
  // Grown back: everything is sent again.
  EXPECT_EQ(Find(), 25 * 80);
}

TEST_F(ShadowFixture, NewMeaningsOrSizeOrInvalidationSendEverything) {
  Find();
  // No cell is altered in this test: each full count comes from the one setting changed just
  // before it.
  view.blinkEnabled = true;
  EXPECT_EQ(Find(), 25 * 80);
  view.mono = true;
  EXPECT_EQ(Find(), 25 * 80);
  view.rows = 50;
  EXPECT_EQ(Find(50, 80), 50 * 80);
  ShadowInvalidate(shadow);
  EXPECT_EQ(Find(50, 80), 50 * 80);
  EXPECT_EQ(Find(50, 80), 0);
}

}  // namespace
}  // namespace pc::host
