// The program's keyboard: key reads that idle through DOS while none is
// waiting and report extended keys by their scan code and a flag, and the
// initialisation that reads the display for the keyboard and the console.
#pragma once

#include <cstdint>

namespace screen {

struct KeyInputState {
  bool extendedKey;  // the last GetKey returned an extended key's scan code
  bool monoFlag;     // the display was in mode 7 at start (the line editor's colours and cursor)
};
extern KeyInputState keyInput;

// Sets monoFlag and the console's retrace wait from the display.
void KeyInputUnitInit();
// The next key: a character, or the scan code of an extended key with extendedKey set.
uint8_t GetKey();
// The keyboard poll of a long operation: a waiting key is read (none is
// waited for); true when it was a plain Esc, not an extended key whose scan
// code is 27.
bool PlainEscWaiting();

}  // namespace screen
