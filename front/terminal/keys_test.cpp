// Decoding what the terminal sends into BIOS key words: function keys with
// Shift, Ctrl and Alt, the cursor block, typing keys, Esc prefixes and
// sequences that must be dropped rather than typed.

#include "front/terminal/keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <vector>

#include "front/key_words.h"

namespace pc::host {
namespace {

// Run-time codes as ncurses might assign them to a terminal's extended keys.
constexpr TerminalKeyCodes kCodes{600, 601, 602, 603, 604, 605};

// KEY_ codes lie in a range that Unicode characters use too, so the number alone cannot tell a key
// from a character. The flag set here keeps them apart.
TerminalInput K(int code) {
  return TerminalInput{true, code};
}
TerminalInput C(int ch) {
  return TerminalInput{false, ch};
}

// One batch and what it must give. The words must match in order and number, so an empty list
// means that the whole batch is dropped, and name identifies the row when a check fails.
struct KeyCase {
  const char* name;
  std::vector<TerminalInput> inputs;
  std::vector<uint16_t> words;
};

TEST(TerminalKeys, KeysBecomeBiosKeyWords) {
  // A word holds the scan code in its high byte and the character in its low one: 'a' gives 0x1E61
  // from scan code 1Eh and character 61h. Function keys count on by twelve for each modifier, so
  // KEY_F(13) is Shift-F1, KEY_F(25) Ctrl-F1, KEY_F(37) Ctrl-Shift-F1 and KEY_F(49) Alt-F1.
  // Character 27 is Esc and takes in what follows it, which is why a row that expects the Esc key
  // has it last or before another Esc.
  const KeyCase cases[] = {
      {"F1", {K(KEY_F(1))}, {0x3B00}},
      {"F10", {K(KEY_F(10))}, {0x4400}},
      {"Shift-F1", {K(KEY_F(13))}, {0x5400}},
      {"Shift-F3", {K(KEY_F(15))}, {0x5600}},
      {"Ctrl-F1", {K(KEY_F(25))}, {0x5E00}},
      {"Ctrl-F10", {K(KEY_F(34))}, {0x6700}},
      {"Alt-F1", {K(KEY_F(49))}, {0x6800}},
      {"Alt-F10", {K(KEY_F(58))}, {0x7100}},
      {"Alt-F1 by Esc prefix", {C(27), K(KEY_F(1))}, {0x6800}},
      {"F11 has no word", {K(KEY_F(11))}, {}},
      {"Ctrl-Shift-F1 has no word", {K(KEY_F(37))}, {}},
      {"Ctrl-Left", {K(600)}, {0x7300}},
      {"Ctrl-Right", {K(601)}, {0x7400}},
      {"Ctrl-PgUp", {K(602)}, {0x8400}},
      {"Ctrl-PgDn", {K(603)}, {0x7600}},
      {"Ctrl-Home", {K(604)}, {0x7700}},
      {"Ctrl-End", {K(605)}, {0x7500}},
      {"Shift-Tab", {K(KEY_BTAB)}, {0x0F00}},
      {"cursor block",
       {K(KEY_UP), K(KEY_DOWN), K(KEY_LEFT), K(KEY_RIGHT), K(KEY_HOME), K(KEY_END), K(KEY_PPAGE),
        K(KEY_NPAGE), K(KEY_IC), K(KEY_DC)},
       {0x4800, 0x5000, 0x4B00, 0x4D00, 0x4700, 0x4F00, 0x4900, 0x5100, 0x5200, 0x5300}},
      {"shifted cursor keys as plain",
       {K(KEY_SLEFT), K(KEY_SRIGHT), K(KEY_SR), K(KEY_SF), K(KEY_SDC)},
       {0x4B00, 0x4D00, 0x4800, 0x5000, 0x5300}},
      {"Enter, Esc, Tab, Backspace",
       {C('\r'), C('\t'), C(127), C(8), K(KEY_BACKSPACE), K(KEY_ENTER), C(27)},
       {0x1C0D, 0x0F09, 0x0E08, 0x0E08, 0x0E08, 0x1C0D, 0x011B}},
      {"letters with scan codes",
       {C('a'), C('Q'), C('z'), C('1'), C(' '), C('?')},
       {0x1E61, 0x1051, 0x2C7A, 0x0231, 0x3920, 0x353F}},
      {"Ctrl-C is the character 3", {C(3)}, {0x2E03}},
      {"Alt-C", {C(27), C('c')}, {0x2E00}},
      {"Alt-Shift-C", {C(27), C('C')}, {0x2E00}},
      {"Alt-1, Alt-0, Alt-minus",
       {C(27), C('1'), C(27), C('0'), C(27), C('-')},
       {0x7800, 0x8100, 0x8200}},
      {"Alt with punctuation has no word", {C(27), C(';'), C('a')}, {0x1E61}},
      {"Esc Esc is two Esc keys", {C(27), C(27)}, {0x011B, 0x011B}},
      {"a lone Esc at the end", {C('x'), C(27)}, {0x2D78, 0x011B}},
      {"unknown CSI sequence dropped whole",
       {C(27), C('['), C('1'), C(';'), C('9'), C('Z'), C('x')},
       {0x2D78}},
      {"unknown CSI with tilde", {C(27), C('['), C('2'), C('5'), C('~')}, {}},
      {"unknown SS3 sequence dropped", {C(27), C('O'), C('X'), C('y')}, {0x1579}},
      {"Alt-O alone", {C(27), C('O')}, {0x1800}},
      {"Esc before an unknown key code", {C(27), K(KEY_UP)}, {}},
      {"unknown key code", {K(KEY_MOUSE)}, {}},
      {"code page 437 letters typed", {C(0xE9), C(0x2591)}, {0x0082, 0x00B0}},
      {"a character without a glyph", {C(0x4E2D)}, {}},
  };
  for (const KeyCase& c : cases) {
    // Each row is a batch of its own, so an Esc at the end of one cannot become the Alt prefix of
    // the next.
    const DecodedKeys keys = DecodeKeys(c.inputs.data(), static_cast<int>(c.inputs.size()), kCodes);
    // Only the first count entries are compared; the rest of the fixed array carries no keys.
    EXPECT_EQ(std::vector<uint16_t>(keys.keys, keys.keys + keys.count), c.words) << c.name;
    EXPECT_FALSE(keys.resized) << c.name;
  }
}

// The resize stands between two letters, which shows that it neither takes a place among the keys
// nor ends the decoding of the batch.
TEST(TerminalKeys, ResizeIsReportedNotTyped) {
  const TerminalInput in[] = {C('a'), K(KEY_RESIZE), C('b')};
  const DecodedKeys keys = DecodeKeys(in, 3, kCodes);
  EXPECT_TRUE(keys.resized);
  ASSERT_EQ(keys.count, 2);
  // Scan code 30h with 'b' (62h): the key after the resize has moved up to index 1.
  EXPECT_EQ(keys.keys[1], 0x3062);
}

// A terminal without the extended keys leaves all six codes at 0. Key code 0 must not then be
// taken for Ctrl-Left or another of them, while the fixed codes such as KEY_LEFT still work.
TEST(TerminalKeys, MissingExtendedCapabilitiesMatchNothing) {
  const TerminalKeyCodes none{};
  EXPECT_EQ(KeyWordOfKeyCode(0, none), 0);
  EXPECT_EQ(KeyWordOfKeyCode(KEY_LEFT, none), kLeft);
}

TEST(TerminalKeys, EveryControlCharacterHasTheBiosWord) {
  for (int ch = 1; ch <= 26; ++ch) {
    // These four bytes are also what Backspace, Tab, line feed and Enter send. They carry the scan
    // codes of those keys and not of H, I, J and M, so the rule for control letters does not hold
    // for them.
    if (ch == 8 || ch == 9 || ch == 10 || ch == 13) continue;
    // Control characters count from 1 at 'a', so 3 gives 'a' + 3 - 1 = 'c' and is compared with
    // the word for Ctrl-C.
    EXPECT_EQ(KeyWordOfCharacter(ch), CtrlKey(static_cast<char>('a' + ch - 1))) << ch;
  }
  // A line feed keeps its own character, 0Ah, but has Enter's scan code 1Ch, where the letter J
  // would give 24h.
  EXPECT_EQ(KeyWordOfCharacter(10), 0x1C0A);
}

// The scan codes of the letter keys on the PC keyboard, a to z.
constexpr uint8_t kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

TEST(TerminalKeys, LettersPlainShiftedCtrlAndAltCarryTheirScanCodes) {
  for (int i = 0; i < 26; ++i) {
    // Moved to the high byte, the scan code leaves the low byte free for the character: for 'a',
    // 1Eh becomes 0x1E00, and OR with 61h gives 0x1E61.
    const uint16_t scan = static_cast<uint16_t>(kLetterScanCodes[i] << 8);
    const char lower = static_cast<char>('a' + i), upper = static_cast<char>('A' + i);
    SCOPED_TRACE(lower);
    EXPECT_EQ(KeyWordOfCharacter(lower), scan | static_cast<uint8_t>(lower));
    EXPECT_EQ(KeyWordOfCharacter(upper), scan | static_cast<uint8_t>(upper));
    // Both cases must give the same Alt word, since its character byte is 0 and leaves no room for
    // Shift.
    for (char typed : {lower, upper}) {
      const TerminalInput alt[] = {C(27), C(typed)};
      const DecodedKeys keys = DecodeKeys(alt, 2, kCodes);
      ASSERT_EQ(keys.count, 1);
      EXPECT_EQ(keys.keys[0], scan);  // Alt: the scan code with character 0
    }
    // i + 1 is the letter's control character: for 'c', i is 2 and the word is 0x2E00 | 3 =
    // 0x2E03. H, I, J and M are left out because their control characters belong to other keys.
    if (i + 1 != 8 && i + 1 != 9 && i + 1 != 10 && i + 1 != 13) {
      EXPECT_EQ(KeyWordOfCharacter(i + 1), scan | (i + 1));  // Ctrl: the control character
    }
  }
}

// Each modifier has its own run of ten scan codes, with character 0. For n = 1 the four sums give
// 3Bh, 54h, 5Eh and 68h.
TEST(TerminalKeys, EveryFunctionKeyWithShiftCtrlAndAlt) {
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(KeyWordOfKeyCode(KEY_F(n), kCodes), (0x3A + n) << 8);       // 3B00h..4400h
    EXPECT_EQ(KeyWordOfKeyCode(KEY_F(12 + n), kCodes), (0x53 + n) << 8);  // 5400h..5D00h
    EXPECT_EQ(KeyWordOfKeyCode(KEY_F(24 + n), kCodes), (0x5D + n) << 8);  // 5E00h..6700h
    EXPECT_EQ(KeyWordOfKeyCode(KEY_F(48 + n), kCodes), (0x67 + n) << 8);  // 6800h..7100h
  }
  // The last key of each run as a plain number, which does not depend on the sums in the loop.
  EXPECT_EQ(KeyWordOfKeyCode(KEY_F(10), kCodes), 0x4400);
  EXPECT_EQ(KeyWordOfKeyCode(KEY_F(22), kCodes), 0x5D00);
  EXPECT_EQ(KeyWordOfKeyCode(KEY_F(34), kCodes), 0x6700);
  EXPECT_EQ(KeyWordOfKeyCode(KEY_F(58), kCodes), 0x7100);
}

TEST(TerminalKeys, ABurstOfKeysStopsAtTheBufferSize) {
  // More inputs than the 64 words a batch can hold, each of them a valid key, so that only the
  // limit can hold the count down.
  std::vector<TerminalInput> in(200, C('a'));
  const DecodedKeys keys = DecodeKeys(in.data(), static_cast<int>(in.size()), kCodes);
  EXPECT_EQ(keys.count, DecodedKeys::kMaxKeys);
}

}  // namespace
}  // namespace pc::host
