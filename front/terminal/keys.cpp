// The terminal's keys as the PC keyboard's BIOS key words (as INT 16h
// function 0 delivers them): function keys with Shift, Ctrl and Alt, the
// cursor block, typing keys with their scan codes, Alt keys from Esc prefixes.

#include "front/terminal/keys.h"

#include <curses.h>

#include "front/cp437.h"
#include "front/key_words.h"

namespace pc::host {
namespace {

constexpr int kEscChar = 0x1B;

// The Alt form of a character that follows an Esc prefix; 0 when the BIOS
// has no such key.
uint16_t AltWordOf(int ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
    return AltKey(static_cast<char>(ch));
  }
  if (ch == '-') return 0x8200;
  if (ch == '=') return 0x8300;
  return 0;
}

bool IsChar(const TerminalInput& in, int ch) {
  return !in.isKeyCode && in.value == ch;
}

void Emit(DecodedKeys& out, uint16_t word) {
  if (word != 0 && out.count < DecodedKeys::kMaxKeys) out.keys[out.count++] = word;
}

// Skips a control sequence whose introducer (Esc '[') stands before index i:
// parameter and intermediate bytes, then one final byte. Answers the index
// behind it.
int SkipControlSequence(const TerminalInput* in, int count, int i) {
  while (i < count && !in[i].isKeyCode && in[i].value >= 0x20 && in[i].value <= 0x3F) ++i;
  if (i < count && !in[i].isKeyCode && in[i].value >= 0x40 && in[i].value <= 0x7E) ++i;
  return i;
}

}  // namespace

uint16_t KeyWordOfKeyCode(int keyCode, const TerminalKeyCodes& codes) {
  // The extended capabilities first: their codes are assigned at run time.
  if (keyCode != 0) {
    if (keyCode == codes.ctrlLeft) return kCtrlLeft;
    if (keyCode == codes.ctrlRight) return kCtrlRight;
    if (keyCode == codes.ctrlPgUp) return kCtrlPgUp;
    if (keyCode == codes.ctrlPgDn) return kCtrlPgDn;
    if (keyCode == codes.ctrlHome) return kCtrlHome;
    if (keyCode == codes.ctrlEnd) return kCtrlEnd;
  }
  // Function keys: ncurses counts Shift-F1 as F13, Ctrl-F1 as F25, Alt-F1 as F49.
  if (keyCode >= KEY_F(1) && keyCode <= KEY_F(63)) {
    const int n = keyCode - KEY_F0;
    if (n >= 1 && n <= 10) return FunctionKey(n);
    if (n >= 13 && n <= 22) return ShiftFunctionKey(n - 12);
    if (n >= 25 && n <= 34) return CtrlFunctionKey(n - 24);
    if (n >= 49 && n <= 58) return AltFunctionKey(n - 48);
    return 0;
  }
  switch (keyCode) {
    case KEY_UP:
    case KEY_SR:
      return kUp;
    case KEY_DOWN:
    case KEY_SF:
      return kDown;
    case KEY_LEFT:
    case KEY_SLEFT:
      return kLeft;
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return kRight;
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1:
      return kHome;
    case KEY_END:
    case KEY_SEND:
    case KEY_C1:
      return kEnd;
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3:
      return kPgUp;
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3:
      return kPgDn;
    case KEY_IC:
    case KEY_SIC:
      return kIns;
    case KEY_DC:
    case KEY_SDC:
      return kDel;
    case KEY_BTAB:
      return kShiftTab;
    case KEY_ENTER:
      return kEnter;
    case KEY_BACKSPACE:
      return kBackspace;
    default:
      return 0;
  }
}

uint16_t KeyWordOfCharacter(int ch) {
  switch (ch) {
    case 0:
      return 0x0300;  // Ctrl-2 (Ctrl-@)
    case 0x0A:
      return 0x1C0A;  // Ctrl-Enter
    case 0x1C:
      return 0x2B1C;  // Ctrl-Backslash
    case 0x1D:
      return 0x1B1D;  // Ctrl-]
    case 0x1E:
      return 0x071E;  // Ctrl-6
    case 0x1F:
      return 0x0C1F;  // Ctrl-minus
    case 0x7F:
      return kBackspace;  // what terminals send for Backspace
    default:
      break;
  }
  if (ch > 0 && ch < 0x7F) return KeyWordOf(static_cast<char>(ch));
  if (ch < 0) return 0;
  // Beyond ASCII: the code page 437 byte with that glyph, as the keypad's
  // Alt-number entry gives it (scan code 0); none: no key.
  uint8_t byte = 0;
  if (!UnicodeToCp437(static_cast<char32_t>(ch), &byte) || byte < 0x80) return 0;
  return byte;
}

DecodedKeys DecodeKeys(const TerminalInput* in, int count, const TerminalKeyCodes& codes) {
  DecodedKeys out;
  int i = 0;
  while (i < count) {
    const TerminalInput& cur = in[i];
    if (cur.isKeyCode) {
      if (cur.value == KEY_RESIZE) {
        out.resized = true;
      } else {
        Emit(out, KeyWordOfKeyCode(cur.value, codes));
      }
      ++i;
      continue;
    }
    if (cur.value != kEscChar) {
      Emit(out, KeyWordOfCharacter(cur.value));
      ++i;
      continue;
    }
    // An Esc: alone (or before another Esc) it is the Esc key.
    if (i + 1 >= count || IsChar(in[i + 1], kEscChar)) {
      Emit(out, kEsc);
      ++i;
      continue;
    }
    const TerminalInput& next = in[i + 1];
    if (next.isKeyCode) {
      // Esc before a key the terminal knows: Alt with it; only Alt-F1..F10 exist.
      const int n = next.value - KEY_F0;
      if (next.value != KEY_RESIZE && n >= 1 && n <= 10) Emit(out, AltFunctionKey(n));
      if (next.value == KEY_RESIZE) {
        Emit(out, kEsc);
        out.resized = true;
      }
      i += 2;
      continue;
    }
    if (next.value == '[' && i + 2 < count) {
      i = SkipControlSequence(in, count, i + 2);
      continue;
    }
    if (next.value == 'O' && i + 2 < count && !in[i + 2].isKeyCode && in[i + 2].value >= 0x40 &&
        in[i + 2].value <= 0x7E) {
      i += 3;
      continue;
    }
    Emit(out, AltWordOf(next.value));
    i += 2;
  }
  return out;
}

}  // namespace pc::host
