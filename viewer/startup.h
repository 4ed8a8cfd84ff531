// The program's entry and the viewer's start-up and end: module
// initialisations in their fixed order, the screen set-up, the choice of the
// colour scheme by the command line and the screen's return to DOS.
#pragma once

#include <cstdint>

namespace viewer {

void ProgramMain();  // the entry routine; ends the process with exit code 0
// Text mode, the row count, the display kind with blinking off, the cursor
// hidden: at start and after every child program.
void InitTextScreen();
// The screen's rows from the BIOS byte at 0040:0084, as InitTextScreen takes them.
uint8_t BiosScreenRows();
void DetectDisplayKind();
// Gives the screen back to DOS: at every end and before every child program.
void RestoreScreen();

}  // namespace viewer
