// The terminal front end: runs the program on a virtual PC whose screen is
// shown on the real terminal through ncurses and whose keyboard is fed from it.
#pragma once

#include "front/program_entry.h"
#include "pc/dos/process.h"

namespace pc::host {

// Reads the host settings (a bad one: one line on standard error, exit code
// 2), builds the machine, loads the image with the command-line arguments,
// runs entry and gives the terminal back as it was at every end. Answers the
// process's exit code.
int RunTerminal(int argc, char** argv, const ProgramImage& image, ProgramEntry entry);

}  // namespace pc::host
