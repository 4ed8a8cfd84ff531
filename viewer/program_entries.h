// Program entries: a book line that begins with "[X" names a DOS program,
// its parameters and two options (P: no key wait after a success, S: run
// without swapping). Key X finds the entries in the text window, lets the
// reader pick one and runs it through the launcher, then brings the page back.
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace viewer {

struct ProgramEntryState {
  bool noPause;  // the last entry parsed had option P
  bool noSwap;   // the last entry parsed had option S
};
extern ProgramEntryState programEntry;

void ProgramEntriesInit();

// The X key's command.
void SelectAndRunProgram();
// Line n is an entry: it begins with "[X" and is not a run line.
bool IsProgramLine(uint16_t n);
// The next or previous line of the text window, wrapping round within it.
void StepWithinPage(bool forward, uint16_t& line);
// The highlight moves to the next or previous entry of the window.
void MoveProgramHighlight(bool forward, uint16_t& line);
// An entry's text becomes its program name (in capitals), params its
// parameters; noPause and noSwap are set from its options.
void ParseProgramEntry(LenString& text, LenString& params);
// Parses the entry's text, hands the screen to DOS for the run, shows the
// outcome and takes the screen back.
void RunListedProgram(LenString& text);

}  // namespace viewer
