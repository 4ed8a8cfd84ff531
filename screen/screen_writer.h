// The lowest layer of the text screen: characters and attributes stored
// straight into text-mode video memory at absolute 1-based cells of an
// 80-column screen, display classification through the BIOS, and the switch
// of attribute bit 7 between blinking and bright backgrounds.
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace screen {

// A text-mode attribute: foreground in bits 0 to 3, background in bits 4 to 7.
using ScreenAttr = uint8_t;

struct ScreenWriterState {
  uint16_t videoSegment;  // B000h (monochrome mode 7) or B800h
  bool retraceWait;       // wait for the CGA retrace before every access
};
extern ScreenWriterState screenWriter;

// Chooses videoSegment and retraceWait from the video mode in force at start.
void ScreenUnitInit();
// Disables interrupts and waits on port 3DAh until the display may be
// touched without snow; the caller makes its one access and enables
// interrupts again.
void WaitForRetrace();
// Offset of the cell (x, y) from the start of videoSegment, in 16 bits.
uint16_t CellAddress(uint8_t x, uint8_t y);
// The screen's rows minus one as the BIOS keeps them at 0040:0084. A BIOS
// that keeps no count there (MDA, CGA) leaves 0; a byte below kFewestRows is
// taken for that too and gives the standard 25 rows (24).
constexpr uint8_t kFewestRows = 4;  // a top bar, two text rows, a bottom bar
constexpr uint8_t kStandardRows = 25;
uint8_t BiosRowsMinusOne();
// Bytes of video memory that the screen's rows of 80 cells cover from offset
// 0 (within the segment's 32 KiB). Every access past them is cut off.
uint32_t VideoAreaBytes();

uint8_t GetVideoMode();
// Display class 0 to 8 from the BIOS probes.
uint8_t AdapterClass();
bool IsColourDisplay();
// True when the first of the three EGA/VGA probes that answers does.
bool IsEgaOrVga();
// The kinds of display that the switch of attribute bit 7 tells apart, as
// the viewer classifies its display: the CGA's mode port switches a colour
// display without EGA or VGA, the BIOS an EGA or VGA, nothing the others.
enum class DisplayKind : uint8_t { kNoColour = 1, kColourWithoutEgaVga = 2, kEgaOrVga = 3 };
void BrightBackgroundOn(DisplayKind kind);
void BrightBackgroundOff(DisplayKind kind);

ScreenAttr ComposeAttr(uint8_t fg, uint8_t bg);

void WriteStrAttr(uint8_t x, uint8_t y, ScreenAttr attr, const LenString& s);
void WriteChars(uint8_t x, uint8_t y, const LenString& s);
void FillAttr(uint8_t x, uint8_t y, ScreenAttr attr, uint16_t count);
void WriteStrColours(uint8_t x, uint8_t y, uint8_t fg, uint8_t bg, const LenString& s);
void WriteCentredColours(uint8_t x1, uint8_t x2, uint8_t y, uint8_t fg, uint8_t bg,
                         const LenString& s);
void SetAreaAttr(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t fg, uint8_t bg);
void ClearArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg, int16_t bg);

// Count copies of ch: 0 to 80 copies; a count of 81 to 255 gives one ch.
LenString RepeatChar(uint8_t count, uint8_t ch);
// Count copies of ch, 0 to 255.
LenString FillString(uint8_t ch, uint8_t count);

// FrameStyle: 0 blank, 1 single, 2 double, 3 double sides, 4 double top and
// bottom; any other value is the character drawn all round.
void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg, int16_t bg,
               int16_t style);
void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg, int16_t bg, int16_t style);

}  // namespace screen
