// The program's keyboard: key reads that idle through DOS while none is
// waiting and report extended keys by their scan code and a flag, plus the
// small console helpers of the line editor and the viewer.
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace screen {

struct KeyInputState {
  bool extendedKey;  // the last GetKey returned an extended key's scan code
  bool monoFlag;     // the display was in mode 7 at start
  bool insertMode;   // the line editor inserts (true) or overwrites
};
extern KeyInputState keyInput;

// Sets monoFlag and the console's retrace wait from the display; insert mode on.
void KeyInputUnitInit();
// The next key: a character, or the scan code of an extended key with extendedKey set.
uint8_t GetKey();
// The keyboard poll of a long operation: a waiting key is read (none is
// waited for); true when it was a plain Esc, not an extended key whose scan
// code is 27.
bool PlainEscWaiting();
// Moves the console cursor to (x, y) of its window and writes s in the console's attribute.
void WriteAt(uint8_t x, uint8_t y, const LenString& s);
// The cursor in its visible shape: 12-13 on the monochrome screen, else 6-7.
void SetNormalCursor();

}  // namespace screen
