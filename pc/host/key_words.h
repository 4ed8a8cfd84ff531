// The BIOS key words of the PC keyboard (scan code high, character low) by
// name, and the words of the typing keys with their real scan codes, as the
// keyboard BIOS puts them into its buffer. Front ends and key scripts use them.
#pragma once

#include <cstdint>

namespace pc::host {

constexpr uint16_t kF1 = 0x3B00, kF2 = 0x3C00, kF3 = 0x3D00, kF4 = 0x3E00, kF5 = 0x3F00,
                   kF6 = 0x4000, kF7 = 0x4100, kF8 = 0x4200, kF9 = 0x4300, kF10 = 0x4400;
constexpr uint16_t kShiftF1 = 0x5400, kCtrlF1 = 0x5E00, kAltF1 = 0x6800;
constexpr uint16_t kAltC = 0x2E00;
constexpr uint16_t kCtrlLeft = 0x7300, kCtrlRight = 0x7400;
constexpr uint16_t kCtrlPgUp = 0x8400, kCtrlPgDn = 0x7600;
constexpr uint16_t kCtrlHome = 0x7700, kCtrlEnd = 0x7500;
constexpr uint16_t kShiftTab = 0x0F00;
constexpr uint16_t kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00;
constexpr uint16_t kHome = 0x4700, kEnd = 0x4F00, kPgUp = 0x4900, kPgDn = 0x5100;
constexpr uint16_t kIns = 0x5200, kDel = 0x5300;
constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kTab = 0x0F09, kBackspace = 0x0E08;
constexpr uint16_t kSpace = 0x3920;

// Function key n (1..10), plain, with Shift, with Ctrl, with Alt.
constexpr uint16_t FunctionKey(int n) { return static_cast<uint16_t>((0x3A + n) << 8); }
constexpr uint16_t ShiftFunctionKey(int n) { return static_cast<uint16_t>((0x53 + n) << 8); }
constexpr uint16_t CtrlFunctionKey(int n) { return static_cast<uint16_t>((0x5D + n) << 8); }
constexpr uint16_t AltFunctionKey(int n) { return static_cast<uint16_t>((0x67 + n) << 8); }

// The scan code of the key that types ch on the US layout (letters in either
// case, digits, punctuation, blank); 0 when no key types it.
constexpr uint8_t ScanCodeOf(char ch) {
  constexpr const char* kRows[] = {
      "\x02" "1!", "\x03" "2@", "\x04" "3#", "\x05" "4$", "\x06" "5%", "\x07" "6^", "\x08" "7&",
      "\x09" "8*", "\x0A" "9(", "\x0B" "0)", "\x0C" "-_", "\x0D" "=+", "\x10" "qQ", "\x11" "wW",
      "\x12" "eE", "\x13" "rR", "\x14" "tT", "\x15" "yY", "\x16" "uU", "\x17" "iI", "\x18" "oO",
      "\x19" "pP", "\x1A" "[{", "\x1B" "]}", "\x1E" "aA", "\x1F" "sS", "\x20" "dD", "\x21" "fF",
      "\x22" "gG", "\x23" "hH", "\x24" "jJ", "\x25" "kK", "\x26" "lL", "\x27" ";:", "\x28" "'\"",
      "\x29" "`~", "\x2B" "\\|", "\x2C" "zZ", "\x2D" "xX", "\x2E" "cC", "\x2F" "vV", "\x30" "bB",
      "\x31" "nN", "\x32" "mM", "\x33" ",<", "\x34" ".>", "\x35" "/?", "\x39" "  ",
  };
  for (const char* row : kRows) {
    if (row[1] == ch || row[2] == ch) return static_cast<uint8_t>(row[0]);
  }
  return 0;
}

// The key word for a typed character: the typing keys with their scan codes,
// CR as Enter, ESC, Tab and BS as their keys, the Ctrl-letters (1..26) with
// the letter's scan code; any other byte (code page 437 above 127, say) as
// the keypad's Alt-number entry gives it, with scan code 0.
constexpr uint16_t KeyWordOf(char ch) {
  const uint8_t c = static_cast<uint8_t>(ch);
  if (c == 0x0D) return kEnter;
  if (c == 0x1B) return kEsc;
  if (c == 0x09) return kTab;
  if (c == 0x08) return kBackspace;
  if (c >= 1 && c <= 26) return static_cast<uint16_t>((ScanCodeOf(static_cast<char>('a' + c - 1)) << 8) | c);
  return static_cast<uint16_t>((ScanCodeOf(ch) << 8) | c);
}

// Ctrl with a letter: the control character with the letter's scan code.
constexpr uint16_t CtrlKey(char letter) {
  const char lower = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
  return static_cast<uint16_t>((ScanCodeOf(lower) << 8) | (lower - 'a' + 1));
}

// Alt with a letter or digit: the scan code with character 0 (Alt-digits
// give their own codes 78h..81h).
constexpr uint16_t AltKey(char ch) {
  if (ch >= '1' && ch <= '9') return static_cast<uint16_t>((0x78 + ch - '1') << 8);
  if (ch == '0') return 0x8100;
  const char lower = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  return static_cast<uint16_t>(ScanCodeOf(lower) << 8);
}

static_assert(KeyWordOf('a') == 0x1E61 && KeyWordOf('A') == 0x1E41);
static_assert(KeyWordOf('1') == 0x0231 && KeyWordOf('?') == 0x353F);
static_assert(CtrlKey('c') == 0x2E03 && AltKey('c') == kAltC);
static_assert(FunctionKey(1) == kF1 && ShiftFunctionKey(1) == kShiftF1);
static_assert(CtrlFunctionKey(1) == kCtrlF1 && AltFunctionKey(1) == kAltF1);

}  // namespace pc::host
