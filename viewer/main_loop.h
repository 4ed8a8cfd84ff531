// The viewer's top-level key loop and the moves of the window over the book.
#pragma once

#include <cstdint>

namespace viewer {

struct MainLoopState {
  uint8_t lastKey;
};
extern MainLoopState mainLoop;

void MainLoopInit();
void MainLoop();
// GetKey with a to z upper-cased, the scan codes of extended keys too (so
// that Ctrl-F10, 67h, arrives as Home, 47h); extendedKey says which it was.
uint8_t GetUpperKey();
// The question "Quit? (Y/N)" on the bottom row (Esc in a book without a menu).
void QuitQuestion();
void ScrollTextArea(bool down);
void ScrollLeftBy8();
void ScrollRightBy8();
void ScrollDownOneLine();

}  // namespace viewer
