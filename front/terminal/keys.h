// The terminal's keys as the PC keyboard's BIOS key words: what ncurses
// reads (key codes and characters) turned into (scan code, character) words;
// Esc prefixes give the Alt keys, sequences nobody knows are dropped whole.
#pragma once

#include <cstdint>

namespace pc::host {

// One thing ncurses' get_wch gave: a key code (KEY_...) or a character.
struct TerminalInput {
  bool isKeyCode = false;
  int value = 0;
};

// The key codes that differ by terminal (its extended capabilities), found
// at run time; 0 where the terminal has none.
struct TerminalKeyCodes {
  int ctrlLeft = 0, ctrlRight = 0, ctrlPgUp = 0, ctrlPgDn = 0, ctrlHome = 0, ctrlEnd = 0;
};

// What a batch of input gave.
struct DecodedKeys {
  static constexpr int kMaxKeys = 64;
  uint16_t keys[kMaxKeys] = {};
  int count = 0;
  bool resized = false;  // the terminal changed its size
};

// Decodes count inputs, read in one go, into BIOS key words. A lone Esc is
// the Esc key; Esc with a letter, digit, '-' or '=' is that key with Alt;
// Esc with a function key is Alt with it; Esc '[' or 'O' opens a sequence
// that is dropped up to its final byte; keys the PC keyboard has no word for
// are dropped.
DecodedKeys DecodeKeys(const TerminalInput* inputs, int count, const TerminalKeyCodes& codes);

// The key word for one key code, 0 when the PC keyboard has none.
uint16_t KeyWordOfKeyCode(int keyCode, const TerminalKeyCodes& codes);

// The key word for one character typed, 0 when none.
uint16_t KeyWordOfCharacter(int ch);

}  // namespace pc::host
