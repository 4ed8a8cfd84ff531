// The program's entry and the viewer's start-up and end: module
// initialisations in their fixed order, the screen set-up, the choice of the
// colour scheme by the command line and the screen's return to DOS.
#pragma once

#include <cstdint>

namespace viewer {

void ProgramMain();  // the entry routine; ends the process with exit code 0
// The entry routine's initialisations before the launcher's: the text
// console, the printer channel, the screen and keyboard units and every
// viewer module.
void ProgramUnitsInit();
void RunViewer();  // ViewerSetup, MainLoop, RestoreScreen
void ViewerSetup();
// Points the viewer at the two book blocks and the fragment table in the
// program image and takes the book's line count.
void AttachBookBlocks();
void ViewerUnitInit();  // every viewer module to its program-start state
void InitTextScreen();
// The screen's rows from the BIOS byte at 0040:0084, as InitTextScreen takes them.
uint8_t BiosScreenRows();
void DetectDisplayKind();
void ApplyStartupColours();
void RestoreScreen();

}  // namespace viewer
