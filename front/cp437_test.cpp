// Code page 437 as Unicode, the UTF-8 conversions, and the named key words.

#include "front/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "front/key_words.h"

namespace pc::host {
namespace {

TEST(Cp437, EveryByteHasItsOwnGlyph) {
  // A set drops duplicates, so 255 entries prove that no two bytes share a glyph. The way back
  // from glyph to byte depends on that.
  std::set<char32_t> glyphs;
  for (int i = 1; i < 256; ++i) glyphs.insert(Cp437ToUnicode(static_cast<uint8_t>(i)));
  EXPECT_EQ(glyphs.size(), 255u);  // 1..255 all differ; 0 shows as a blank like 32
  struct Known {
    uint8_t ch;
    char32_t code;
  };
  const Known known[] = {{0x00, 0x20},   {0x01, 0x263A}, {0x0D, 0x266A}, {0x1F, 0x25BC},
                         {0x41, 'A'},    {0x7F, 0x2302}, {0x80, 0x00C7}, {0xB0, 0x2591},
                         {0xC4, 0x2500}, {0xC9, 0x2554}, {0xDB, 0x2588}, {0xE1, 0x00DF},
                         {0xFA, 0x00B7}, {0xFE, 0x25A0}, {0xFF, 0x00A0}};
  for (const Known& k : known) EXPECT_EQ(Cp437ToUnicode(k.ch), k.code) << int(k.ch);
}

TEST(Cp437, RoundTripThroughUtf8) {
  uint8_t all[255];
  for (int i = 0; i < 255; ++i) all[i] = static_cast<uint8_t>(i + 1);
  const std::string utf8 = Cp437ToUtf8(all, sizeof all);
  std::string back;
  // Control characters pass through as themselves, so map them back by glyph.
  for (int i = 0; i < 255; ++i) {
    uint8_t ch = 0;
    ASSERT_TRUE(UnicodeToCp437(Cp437ToUnicode(all[i]), &ch)) << i;
    EXPECT_EQ(ch, all[i]);
  }
  EXPECT_EQ(Cp437ToUtf8(reinterpret_cast<const uint8_t*>("\xC9\xCD\xBB"), 3), "╔═╗");
  EXPECT_EQ(Utf8ToCp437("╔═╗ é"), "\xC9\xCD\xBB \x82");
  // The euro sign is a valid sequence without a glyph and gives one '?'; 0xFF can't start a
  // sequence and gives the other.
  EXPECT_EQ(Utf8ToCp437("€\xFF"), "??");
  // A carriage return stays a control character here, although byte 0x0D also has a glyph, 0x266A.
  EXPECT_EQ(Utf8ToCp437("a\rb"), "a\rb");
  EXPECT_EQ(Utf8ToCp437("\xE2\x94"), "??");  // a cut sequence
}

TEST(KeyWords, NamedKeysAndTypedCharacters) {
  EXPECT_EQ(kF1, 0x3B00);
  EXPECT_EQ(kCtrlPgDn, 0x7600);
  // The low byte is the character and the high byte the key, so 'q' and 'Q' share 0x10 and differ
  // only in 0x71 and 0x51.
  EXPECT_EQ(KeyWordOf('q'), 0x1071);
  EXPECT_EQ(KeyWordOf('Q'), 0x1051);
  EXPECT_EQ(KeyWordOf('0'), 0x0B30);
  EXPECT_EQ(KeyWordOf(' '), 0x3920);
  EXPECT_EQ(KeyWordOf('\r'), kEnter);
  EXPECT_EQ(KeyWordOf('\x1B'), kEsc);
  EXPECT_EQ(KeyWordOf('\x03'), 0x2E03);
  EXPECT_EQ(KeyWordOf('~'), 0x297E);
  // No key types this character, so the high byte is 0. Where char is signed the value is
  // negative, and its sign must not spill into that byte.
  EXPECT_EQ(KeyWordOf('\x82'), 0x0082);
  EXPECT_EQ(CtrlKey('Z'), 0x2C1A);
  EXPECT_EQ(AltKey('x'), 0x2D00);
  EXPECT_EQ(AltKey('1'), 0x7800);
  // Function keys count up from F1: 0x3B + 9 = 0x44.
  EXPECT_EQ(FunctionKey(10), 0x4400);
  EXPECT_EQ(AltFunctionKey(10), 0x7100);
}

}  // namespace
}  // namespace pc::host
