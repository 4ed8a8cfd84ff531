// The look of attribute bytes on terminals with 256, 8 and no colours, and on
// the monochrome adapter.

#include "front/terminal/colours.h"

#include <gtest/gtest.h>

#include <set>

namespace pc::host {
namespace {

constexpr TerminalPalette k256{256, 65536};
constexpr TerminalPalette k16Tight{16, 256};
constexpr TerminalPalette k8{8, 64};
constexpr TerminalPalette kNone{0, 0};

TEST(TerminalColours, PcOrderMapsToTerminalOrder) {
  // PC: black blue green cyan red magenta brown grey; terminal: black red green yellow blue magenta
  // cyan white.
  const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColour(pc), expected[pc]) << pc;
}

TEST(TerminalColours, EveryCombinationHasItsOwnSettablePair) {
  for (const TerminalPalette& palette : {k256, k16Tight, k8}) {
    const int n = PairColours(palette);
    std::set<int> seen;
    for (int bg = 0; bg < n; ++bg) {
      for (int fg = 0; fg < n; ++fg) {
        const int pair = PairNumber(palette, fg, bg);
        EXPECT_LT(pair, palette.pairs);
        if (fg == 0 && bg == 0 && palette.pairs <= n * n) {
          EXPECT_EQ(pair, 0);  // the one combination a tight palette cannot hold
        } else {
          EXPECT_GT(pair, 0) << fg << "," << bg;
        }
        seen.insert(pair);
      }
    }
    EXPECT_EQ(static_cast<int>(seen.size()), n * n);
  }
  EXPECT_EQ(PairColours(kNone), 0);
  EXPECT_EQ(PairColours(TerminalPalette{256, 64}), 8);
}

struct ColourCase {
  uint8_t attr;
  bool blinkEnabled;
  TerminalPalette palette;
  short foreground, background;
  bool bold, blink, blank;
};

TEST(TerminalColours, ColourAdapterLooks) {
  const ColourCase cases[] = {
      // 16 or more colours: bright backgrounds while blinking is off, blinking while on.
      {0x1F, false, k256, 15, 4, false, false, false},
      {0x9F, false, k256, 15, 12, false, false, false},
      {0x9F, true, k256, 15, 4, false, true, false},
      {0x4E, true, k256, 11, 1, false, false, false},
      {0x70, false, k256, 0, 7, false, false, false},
      {0xF0, false, k256, 0, 15, false, false, false},
      {0x00, false, k256, 0, 0, false, false, false},  // a spare pair holds black on black
      {0x00, false, k16Tight, 7, 0, false, false, true},
      // 8 colours: bright foreground by bold, bright background as its dark colour.
      {0x1E, false, k8, 3, 4, true, false, false},
      {0xC7, false, k8, 7, 1, false, false, false},
      {0xC7, true, k8, 7, 1, false, true, false},
      {0x08, false, k8, 7, 0, false, false, false},  // dark grey: no pair for bold black
      {0x00, false, k8, 7, 0, false, false, true},
  };
  for (const ColourCase& c : cases) {
    const CellLook look = LookOf(c.attr, false, c.blinkEnabled, c.palette);
    SCOPED_TRACE(testing::Message() << "attr " << std::hex << int{c.attr} << " colours " << std::dec
                                    << c.palette.colours << " blink " << c.blinkEnabled);
    EXPECT_EQ(look.foreground, c.foreground);
    EXPECT_EQ(look.background, c.background);
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_EQ(look.blink, c.blink);
    EXPECT_EQ(look.blank, c.blank);
    EXPECT_FALSE(look.reverse);
    EXPECT_FALSE(look.underline);
    EXPECT_EQ(look.pair, PairNumber(c.palette, look.foreground, look.background));
    EXPECT_GT(look.pair, 0);
  }
}

TEST(TerminalColours, NoColoursShowsBrightAsBoldAndBackgroundsAsReverse) {
  EXPECT_TRUE(LookOf(0x0F, false, false, kNone).bold);
  EXPECT_TRUE(LookOf(0x1F, false, false, kNone).reverse);
  EXPECT_FALSE(LookOf(0x07, false, false, kNone).reverse);
  EXPECT_TRUE(LookOf(0x00, false, false, kNone).blank);
  EXPECT_EQ(LookOf(0x1F, false, false, kNone).pair, 0);
}

struct MonoCase {
  uint8_t attr;
  bool blinkEnabled;
  bool bold, blink, reverse, underline, blank;
};

TEST(TerminalColours, MonochromeAdapterMeanings) {
  const MonoCase cases[] = {
      {0x07, true, false, false, false, false, false},
      {0x0F, true, true, false, false, false, false},
      {0x01, true, false, false, false, true, false},
      {0x09, true, true, false, false, true, false},
      {0x70, true, false, false, true, false, false},
      {0xF0, true, false, true, true, false, false},
      {0xF0, false, false, false, true, false, false},
      {0x00, true, false, false, false, false, true},
      {0x87, true, false, true, false, false, false},
      {0x87, false, false, false, false, false, false},
      {0x1F, true, true, false, false, false, false},  // colours mean nothing here
      // Invisible whatever the bright and blink bits say.
      {0x08, true, false, false, false, false, true},
      {0x80, true, false, false, false, false, true},
      {0x80, false, false, false, false, false, true},
      {0x88, true, false, false, false, false, true},
      {0x88, false, false, false, false, false, true},
      // Reverse: the bright bit does not brighten black; bit 7 blinks or not.
      {0x78, true, false, false, true, false, false},
      {0xF8, true, false, true, true, false, false},
      {0xF8, false, false, false, true, false, false},
      // Underline is foreground 1 on any background.
      {0x71, true, false, false, false, true, false},
      {0x81, true, false, true, false, true, false},
      {0x89, true, true, true, false, true, false},
      // Every other combination is normal or bright.
      {0x10, true, false, false, false, false, false},
      {0x77, true, false, false, false, false, false},
      {0x7F, true, true, false, false, false, false},
      {0x02, true, false, false, false, false, false},
      {0x0E, true, true, false, false, false, false},
  };
  for (const TerminalPalette& palette : {k256, k8, kNone}) {
    for (const MonoCase& c : cases) {
      const CellLook look = LookOf(c.attr, true, c.blinkEnabled, palette);
      SCOPED_TRACE(testing::Message() << "attr " << std::hex << int{c.attr} << " colours "
                                      << std::dec << palette.colours);
      EXPECT_EQ(look.bold, c.bold);
      EXPECT_EQ(look.blink, c.blink);
      EXPECT_EQ(look.reverse, c.reverse);
      EXPECT_EQ(look.underline, c.underline);
      EXPECT_EQ(look.blank, c.blank);
      EXPECT_EQ(look.pair, PairNumber(palette, 7, 0));
    }
  }
}

}  // namespace
}  // namespace pc::host
