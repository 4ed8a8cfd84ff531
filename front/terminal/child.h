// Handing the terminal to a host child program and taking it back: the
// alternate screen stays (or comes back, when the child left it), so what
// the child wrote stays readable under the program's next writes until the
// program takes its screen back.
#pragma once

#include "pc/machine/machine.h"

namespace pc::host {

// Runs the child with the terminal in the modes the shell had, then gives
// the program the terminal again with the child's output still on it. The
// screen as last presented is shown.
HostChildEnd RunChildOnTerminal(const HostChild& child, const ScreenView& shown);

// After a child, presentations send only what the program changed, over the
// child's output, until the program takes its screen back: once a key has
// come in (the reader has seen the output), or once the screen's mode, rows
// or blinking differ from those the child left. Answers true once, then: the
// next presentation must repaint everything.
bool ChildScreenEnds(const ScreenView& view);
void ChildScreenKeyCame();

// The child's output is on the terminal under the program's screen.
bool ChildScreenShown();

}  // namespace pc::host
