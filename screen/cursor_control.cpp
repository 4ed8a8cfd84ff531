// Cursor control: the console's own window-relative cursor operations under
// the system's names, and the BIOS cursor (absolute position and shape) that
// the window stack saves and restores and the viewer shows and hides.
#include "screen/cursor_control.h"

#include "pc/console/console.h"
#include "pc/machine/machine.h"
#include "screen/screen_writer.h"

namespace screen {

CursorControlState cursorControl = {6};

namespace {

// The screen at B000h is the monochrome one.
bool MonochromeSegment() {
  return screenWriter.videoSegment == pc::kMonoVideoSegment;
}

// The active display page, from the BIOS video state.
uint8_t ActivePage() {
  pc::Registers r;
  r.ax = 0x0F00;
  pc::Interrupt(0x10, r);
  return r.BH();
}

}  // namespace

void MoveCursor(uint8_t x, uint8_t y) {
  pc::console::SetCursor(x, y);
}

uint8_t CursorColumn() {
  return pc::console::CursorColumn();
}

uint8_t CursorRow() {
  return pc::console::CursorRow();
}

void GetCursor(uint8_t& column, uint8_t& row, uint8_t& startLine, uint8_t& endLine) {
  pc::Registers r;
  r.ax = 0x0300;
  r.SetBH(ActivePage());
  pc::Interrupt(0x10, r);
  column = static_cast<uint8_t>(r.DL() + 1);
  row = static_cast<uint8_t>(r.DH() + 1);
  // The mask drops the BIOS's cursor-off bit 5: a hidden cursor reads as (0, 0).
  startLine = r.CH() & 0x0F;
  endLine = r.CL() & 0x0F;
}

void SetCursorPos(uint8_t column, uint8_t row) {
  pc::Registers r;
  r.ax = 0x0200;
  r.SetBH(ActivePage());
  r.SetDH(static_cast<uint8_t>(row - 1));
  r.SetDL(static_cast<uint8_t>(column - 1));
  pc::Interrupt(0x10, r);
}

void SetCursorShape(uint8_t startLine, uint8_t endLine) {
  pc::Registers r;
  r.ax = 0x0100;
  if (startLine == 0 && endLine == 0) {
    r.cx = 0x2000;  // cursor off
  } else {
    r.SetCH(startLine);
    r.SetCL(endLine);
  }
  pc::Interrupt(0x10, r);
}

void CursorStartLineInit() {
  cursorControl.cursorStartLine = NormalCursorShape(MonochromeSegment()).startLine;
}

void ShowCursor() {
  SetCursorShape(cursorControl.cursorStartLine, NormalCursorShape(MonochromeSegment()).endLine);
}

void HideCursor() {
  SetCursorShape(0, 0);
}

}  // namespace screen
