// The steps of the program's start that tests and benchmarks run one at a
// time, on a machine of their own, where the program runs them all from
// ProgramMain: the modules' initialisations, and the viewer's start-up with
// its attachment of the book blocks. Defined in startup.cpp.
#pragma once

namespace viewer {

// The entry routine's initialisations before the launcher's: the text
// console, the printer channel, the screen and keyboard units and every
// viewer module.
void ProgramUnitsInit();
void ViewerUnitInit();  // every viewer module to its program-start state
void ViewerSetup();     // the viewer's start-up, up to its first screen
// Points the viewer at the two book blocks and the fragment table in the
// program image and takes the book's line count.
void AttachBookBlocks();

}  // namespace viewer
