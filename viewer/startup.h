// The program's entry and the viewer's start-up and end: module
// initialisations in their fixed order, the screen set-up, the colour
// schemes, the command-line colour number and the screen's return to DOS.
#pragma once

#include <cstdint>

namespace viewer {

void ProgramMain();          // the entry routine; ends the process with exit code 0
void RunViewer();            // ViewerSetup, MainLoop, RestoreScreen
void ViewerSetup();
void ViewerUnitInit();       // nothing to do
void InitTextScreen();
void DetectDisplayKind();
void ApplyStartupColours();
void SetColourScheme(uint8_t scheme);
void SetPromptAttr();
void UseNormalAttr();
void RestoreScreen();

}  // namespace viewer
