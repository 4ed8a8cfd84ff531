// How a screen cell's attribute byte looks on the host terminal: the PC's
// sixteen colours in the terminal's colour numbering, blinking or bright
// backgrounds, the 8-colour fallback and the monochrome adapter's meanings.
#pragma once

#include <cstdint>

namespace pc::host {

// What the terminal can show, found once when the terminal starts.
struct TerminalPalette {
  int colours = 256;  // the terminal's colour count (0: no colours)
  int pairs = 65536;  // its colour-pair count
};

// The look of one cell on the terminal.
struct CellLook {
  short foreground = 7;  // terminal colour numbers
  short background = 0;
  int pair = 0;  // colour pair that holds them (0: none)
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool blank = false;  // the glyph is not shown (invisible, or black on black)
};

// The terminal colour of PC colour pcColour (0..15) on a terminal with at
// least 16 colours: PC order (blue 1, red 4) is not the terminal's.
short TerminalColour(int pcColour);

// The pair number that shows terminal colours foreground on background for
// a terminal with colourCount colours (8 or 16 used): 0 for the one pair a
// palette too small cannot hold (the caller draws that cell blank).
int PairNumber(const TerminalPalette& palette, int foreground, int background);

// How many colours (8 or 16) the pairs are made of; 0 when the terminal has none.
int PairColours(const TerminalPalette& palette);

// The look of attribute attr: mono selects the monochrome adapter's
// meanings, blinkEnabled says whether bit 7 blinks or brightens the background.
CellLook LookOf(uint8_t attr, bool mono, bool blinkEnabled, const TerminalPalette& palette);

}  // namespace pc::host
