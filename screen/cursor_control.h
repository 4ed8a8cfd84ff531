// The one hardware text cursor, reached two ways: through the console
// (positions within its text window) and through the BIOS video services
// (absolute positions and the cursor's shape).
#pragma once

#include <cstdint>

namespace screen {

struct CursorControlState {
  uint8_t cursorStartLine;  // first scan line of the visible cursor: 12 mono, 6 else
};
extern CursorControlState cursorControl;

// The visible cursor's scan lines: 12 to 13 on the monochrome screen, 6 to 7
// on every other screen, whatever the number of rows.
struct CursorShape {
  uint8_t startLine, endLine;
};
constexpr CursorShape NormalCursorShape(bool monochrome) {
  return monochrome ? CursorShape{12, 13} : CursorShape{6, 7};
}
// The cursor's start line from videoSegment: the half of the window and
// cursor module's initialisation that WindowUnitInit leaves to this one.
void CursorStartLineInit();

// Console cursor, counted from the console's text window.
void MoveCursor(uint8_t x, uint8_t y);
uint8_t CursorColumn();
uint8_t CursorRow();

// BIOS cursor: absolute 1-based position and shape; a hidden cursor reads as (0, 0).
void GetCursor(uint8_t& column, uint8_t& row, uint8_t& startLine, uint8_t& endLine);
void SetCursorPos(uint8_t column, uint8_t row);
// (0, 0) hides the cursor.
void SetCursorShape(uint8_t startLine, uint8_t endLine);
void ShowCursor();
void HideCursor();

}  // namespace screen
