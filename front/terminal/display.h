// The host terminal as the PC's display, through ncurses: starts and ends
// the terminal's screen, presents the virtual screen (only the cells that
// changed, the hardware cursor) and reads what the terminal's keys send.
#pragma once

#include <cstdio>
#include <string>

#include "front/terminal/colours.h"
#include "front/terminal/keys.h"
#include "pc/machine/machine.h"

namespace pc::host {

// Picks the locale that shows wide characters: the host's, or C.UTF-8 when
// the host's codeset is not UTF-8. Called before the display starts.
void ChooseUtf8Locale();

// Starts ncurses on the terminal behind out and in (termName: nullptr for
// $TERM) and asks xterm for Alt keys that send Esc first. False, with nothing
// changed, when the terminal cannot be used (an unknown type, or one that
// cannot place the cursor).
bool DisplayStart(FILE* out, FILE* in, const char* termName);

// Gives the terminal to a host child: plain attributes, the keypad in its
// normal mode, the user's Alt keys, the shell's terminal modes; the screen
// stays as it is (on the alternate screen).
void DisplayGiveToChild();

// Takes it back after the child: the program's terminal modes, the alternate
// screen again without clearing it (a child such as less leaves it at its
// end), then whatever the child may have left set put back as the display
// draws (insert and origin mode off, autowrap on, no mouse reporting, the
// keypad in application mode, the whole screen as the scroll region, the
// ASCII character set, no bracketed paste), ESC before Alt keys, the cursor
// shown or hidden and placed as ncurses last left it; what was typed for
// the child is dropped. Every byte goes to the display's own terminal. Until
// the next DisplayRepaintAll, presentations keep the child's output where
// the terminal keeps it, also across a resize.
void DisplayTakeFromChild();

// Sends what changed since the last presentation: cells and cursor. A
// terminal smaller than the screen shows its top left part above a notice
// of the size needed on the terminal's last row.
void DisplayPresent(const ScreenView& view);

// The next presentation clears the terminal and sends everything again
// (after a resize, or when the program takes its screen back from a child).
void DisplayRepaintAll();

// Reads what the keys sent: waits up to timeoutMs (0: not at all) for the
// first input, then takes whatever else is already waiting. Answers the count.
int DisplayReadInputs(TerminalInput* inputs, int maxInputs, int timeoutMs);

const TerminalKeyCodes& DisplayKeyCodes();
const TerminalPalette& DisplayPalette();

// Gives the terminal back (leaves the alternate screen, restores its modes
// and the Alt key mode; a terminal without an alternate screen is cleared),
// then writes the text rows that the program left on its console, from the
// top down to the cursor's row, without blank rows at the end.
void DisplayEnd(const ScreenView& lastScreen);

// The console text that DisplayEnd leaves on the terminal, as UTF-8 lines.
std::string ConsoleTextOf(const ScreenView& view);

// The notice of a terminal too small for a screen of screenColumns by
// screenRows, for a row of width cells: as many of its words as fit, the
// size needed first.
std::string SizeNoticeText(int width, int screenColumns, int screenRows);

}  // namespace pc::host
