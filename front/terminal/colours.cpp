// How a screen cell's attribute byte looks on the host terminal: the PC's
// sixteen colours mapped to the terminal's, the 8-colour fallback and the
// monochrome adapter's meanings (bright, reverse, underline, invisible).

#include "front/terminal/colours.h"

namespace pc::host {
namespace {

// PC colour order is black, blue, green, cyan, red, magenta, brown, grey;
// the terminal's is black, red, green, yellow, blue, magenta, cyan, white.
constexpr short kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

short TerminalColour(int pcColour) {
  const short base = kAnsiOfPc[pcColour & 7];
  return (pcColour & 8) ? static_cast<short>(base + 8) : base;
}

int PairColours(const TerminalPalette& palette) {
  if (palette.colours >= 16 && palette.pairs >= 16 * 16) return 16;
  if (palette.colours >= 8 && palette.pairs >= 8 * 8) return 8;
  return 0;
}

int PairNumber(const TerminalPalette& palette, int foreground, int background) {
  const int n = PairColours(palette);
  if (n == 0) return 0;
  const int index = background * n + foreground;
  // Pair 0 is the terminal's own and cannot be set: with room to spare every
  // combination moves up by one; without, black on black has no pair.
  if (palette.pairs > n * n) return index + 1;
  return index;
}

CellLook LookOf(uint8_t attr, bool mono, bool blinkEnabled, const TerminalPalette& palette) {
  CellLook look;
  const bool blinkBit = (attr & 0x80) != 0;
  look.blink = blinkEnabled && blinkBit;
  const int n = PairColours(palette);

  if (mono) {
    // The monochrome adapter knows a few meanings only, whatever the colours.
    const int fg = attr & 7;
    const int bg = (attr >> 4) & 7;
    if (fg == 0 && bg == 7) {
      look.reverse = true;
    } else if (fg == 0 && bg == 0) {
      look.blank = true;  // with bright and blink bits too: 08h, 80h, 88h
      look.blink = false;
    } else {
      look.underline = (fg == 1);
      look.bold = (attr & 8) != 0;
    }
    look.foreground = 7;
    look.background = 0;
    look.pair = PairNumber(palette, 7, 0);
    return look;
  }

  const int fg = attr & 15;
  const int bg = blinkEnabled ? (attr >> 4) & 7 : (attr >> 4) & 15;
  if (n == 0) {
    // No colours at all: brightness as bold, a coloured background as reverse.
    look.bold = (fg & 8) != 0;
    look.reverse = bg != 0;
    look.blank = fg == bg;
    return look;
  }
  if (n == 16) {
    look.foreground = TerminalColour(fg);
    look.background = TerminalColour(bg);
  } else {
    // Eight colours: bright foregrounds by bold, bright backgrounds as their dark colour.
    look.foreground = TerminalColour(fg & 7);
    look.background = TerminalColour(bg & 7);
    look.bold = (fg & 8) != 0;
  }
  look.pair = PairNumber(palette, look.foreground, look.background);
  if (look.pair == 0) {
    // Black on black on a terminal without a spare pair: a blank in a black
    // cell; dark grey on black (bold black) stays readable as light grey.
    look.blank = !look.bold;
    look.bold = false;
    look.foreground = 7;
    look.pair = PairNumber(palette, 7, 0);
  }
  return look;
}

}  // namespace pc::host
