// The BIOS key words of the PC keyboard (scan code high, character low) by
// name, and the words of the typing keys with their real scan codes, as the
// keyboard BIOS puts them into its buffer. Front ends and key scripts use them.
#pragma once

#include <cstdint>

#include "pc/bios/key_codes.h"

namespace pc::host {

// The word of a key: its scan code high, its character low (0 for an extended key).
constexpr uint16_t KeyWord(uint8_t scanCode, uint8_t ch = 0) {
  return static_cast<uint16_t>((scanCode << 8) | ch);
}

// Function key n (1..10), plain, with Shift, with Ctrl, with Alt.
constexpr uint16_t FunctionKey(int n) {
  return KeyWord(static_cast<uint8_t>(key::kScanF1 + n - 1));
}
constexpr uint16_t ShiftFunctionKey(int n) {
  return KeyWord(static_cast<uint8_t>(key::kScanShiftF1 + n - 1));
}
constexpr uint16_t CtrlFunctionKey(int n) {
  return KeyWord(static_cast<uint8_t>(key::kScanCtrlF1 + n - 1));
}
constexpr uint16_t AltFunctionKey(int n) {
  return KeyWord(static_cast<uint8_t>(key::kScanAltF1 + n - 1));
}

constexpr uint16_t kF1 = FunctionKey(1), kF2 = FunctionKey(2), kF3 = FunctionKey(3),
                   kF4 = FunctionKey(4), kF5 = FunctionKey(5), kF6 = FunctionKey(6),
                   kF7 = FunctionKey(7), kF8 = FunctionKey(8), kF9 = FunctionKey(9),
                   kF10 = FunctionKey(10);
constexpr uint16_t kShiftF1 = ShiftFunctionKey(1), kCtrlF1 = CtrlFunctionKey(1),
                   kAltF1 = AltFunctionKey(1);
constexpr uint16_t kAltC = KeyWord(key::kScanAltC);
constexpr uint16_t kCtrlLeft = KeyWord(key::kScanCtrlLeft),
                   kCtrlRight = KeyWord(key::kScanCtrlRight);
constexpr uint16_t kCtrlPgUp = KeyWord(key::kScanCtrlPgUp), kCtrlPgDn = KeyWord(key::kScanCtrlPgDn);
constexpr uint16_t kCtrlHome = KeyWord(key::kScanCtrlHome), kCtrlEnd = KeyWord(key::kScanCtrlEnd);
constexpr uint16_t kShiftTab = KeyWord(key::kScanShiftTab);
constexpr uint16_t kUp = KeyWord(key::kScanUp), kDown = KeyWord(key::kScanDown),
                   kLeft = KeyWord(key::kScanLeft), kRight = KeyWord(key::kScanRight);
constexpr uint16_t kHome = KeyWord(key::kScanHome), kEnd = KeyWord(key::kScanEnd),
                   kPgUp = KeyWord(key::kScanPgUp), kPgDn = KeyWord(key::kScanPgDn);
constexpr uint16_t kIns = KeyWord(key::kScanIns), kDel = KeyWord(key::kScanDel);
// The typing keys of the control characters, with their own scan codes.
constexpr uint16_t kEnter = KeyWord(0x1C, key::kEnter), kEsc = KeyWord(0x01, key::kEsc),
                   kTab = KeyWord(0x0F, key::kTab), kBackspace = KeyWord(0x0E, key::kBackspace);
constexpr uint16_t kSpace = KeyWord(0x39, key::kBlank);

// The scan code of the key that types ch on the US layout (letters in either
// case, digits, punctuation, blank); 0 when no key types it.
struct TypingKey {
  uint8_t scanCode;
  char plain, shifted;
};
constexpr TypingKey kTypingKeys[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
};

constexpr uint8_t ScanCodeOf(char ch) {
  for (const TypingKey& key : kTypingKeys) {
    if (key.plain == ch || key.shifted == ch) return key.scanCode;
  }
  return 0;
}

// The key word for a typed character: the typing keys with their scan codes,
// CR as Enter, ESC, Tab and BS as their keys, the Ctrl-letters (1..26) with
// the letter's scan code; any other byte (code page 437 above 127, say) as
// the keypad's Alt-number entry gives it, with scan code 0.
constexpr uint16_t KeyWordOf(char ch) {
  const uint8_t c = static_cast<uint8_t>(ch);
  if (c == key::kEnter) return kEnter;
  if (c == key::kEsc) return kEsc;
  if (c == key::kTab) return kTab;
  if (c == key::kBackspace) return kBackspace;
  if (c >= 1 && c <= 26) return KeyWord(ScanCodeOf(static_cast<char>('a' + c - 1)), c);
  return KeyWord(ScanCodeOf(ch), c);
}

// Ctrl with a letter: the control character with the letter's scan code.
constexpr uint16_t CtrlKey(char letter) {
  const char lower =
      (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
  return KeyWord(ScanCodeOf(lower), static_cast<uint8_t>(lower - 'a' + 1));
}

// Alt with a letter or digit: the scan code with character 0 (Alt-digits
// give their own codes 78h..81h).
constexpr uint16_t AltKey(char ch) {
  if (ch >= '1' && ch <= '9') return KeyWord(static_cast<uint8_t>(0x78 + ch - '1'));
  if (ch == '0') return KeyWord(0x81);
  const char lower = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  return KeyWord(ScanCodeOf(lower));
}

static_assert(kF1 == 0x3B00 && kF10 == 0x4400 && kUp == 0x4800 && kCtrlPgUp == 0x8400);
static_assert(kEnter == 0x1C0D && kEsc == 0x011B && kTab == 0x0F09 && kBackspace == 0x0E08);
static_assert(KeyWordOf('a') == 0x1E61 && KeyWordOf('A') == 0x1E41);
static_assert(KeyWordOf('1') == 0x0231 && KeyWordOf('?') == 0x353F);
static_assert(CtrlKey('c') == 0x2E03 && AltKey('c') == kAltC);
static_assert(FunctionKey(1) == kF1 && ShiftFunctionKey(1) == kShiftF1);
static_assert(CtrlFunctionKey(1) == kCtrlF1 && AltFunctionKey(1) == kAltF1);

}  // namespace pc::host
