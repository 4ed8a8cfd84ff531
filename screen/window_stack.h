// Pop-up windows over the screen: a stack of at most ten saved rectangles of
// screen cells with the cursor of their opening, kept on the program's heap,
// and the screen utilities they rest on (fills, cell reads, rectangle copies).
#pragma once

#include <cstdint>

#include "pc/machine/machine.h"

namespace screen {

constexpr int kMaxWindows = 10;

// One open window as it lies on the heap (kWindowRecordBytes bytes, fields in
// this order: savedCells offset and segment, then the eight bytes).
struct WindowRecord {
  pc::FarPtr savedCells;            // the saved cells, W x H x 2 bytes
  uint8_t x1, y1, x2, y2;           // the saved rectangle (shadow included)
  uint8_t cursorColumn, cursorRow;  // the cursor's absolute position at the opening
  uint8_t cursorStart, cursorEnd;   // its shape then, (0, 0) when hidden
};
constexpr uint16_t kWindowRecordBytes = 12;

struct WindowStackState {
  pc::FarPtr windowStack[kMaxWindows];  // records on the heap; 0..windowCount - 1 in use, top last
  uint8_t windowCount;
  uint8_t shadowFg, shadowBg;
};
extern WindowStackState windows;

// Sets the shadow colours and cursorStartLine, and empties the stack.
void WindowUnitInit();

// Saves the rectangle and the cursor, then draws a cleared, framed box;
// Style 5 to 9 (with x1 > 1) adds a shadow. False when the window could not
// be opened (ten open already, heap exhausted, empty rectangle): nothing is
// drawn and the stack is unchanged.
bool OpenWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg, int16_t bg,
                int16_t style);
// Pops the top window: screen and cursor back, memory freed; nothing when none is open.
void CloseWindow();
// The saving half of OpenWindow.
bool PushWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg, int16_t bg,
                int16_t style);

// Every cell of the rectangle gets ch in ComposeAttr(fg, bg).
void FillArea(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t fg, uint8_t bg, uint8_t ch);
uint8_t GetCharAt(uint8_t x, uint8_t y);
void ReadCell(uint8_t x, uint8_t y, uint8_t& attr, uint8_t& ch);

// Rectangle copies between video memory and a block of W x H cells
// (character then attribute, row after row).
void SaveRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, pc::FarPtr cells);
void RestoreRect(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, pc::FarPtr cells);
// count cells from offset from of videoSegment into the block at to.
void CopyFromScreen(uint16_t from, pc::FarPtr to, uint16_t count);
// count cells from the block at from to offset to of videoSegment.
void CopyToScreen(pc::FarPtr from, uint16_t to, uint16_t count);

}  // namespace screen
