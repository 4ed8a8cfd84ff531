// Page painting: the text window's rows drawn from the book, with the left
// margin, colour codes, tabs, fragments, runs, the sideways offset and the
// marks at columns 1 and 80.
#pragma once

#include <cstdint>

namespace viewer {

void DrawPage();
void DrawLine(uint16_t n, uint8_t row);

// What a painted row shows of its line's text form (GetLineText(n, false)):
// for each column 1..80 the place (1..255) of the text form's character in
// that cell, 0 where the cell shows none (margin, blanks beside the text,
// marks, the pieces of a run line behind a verbatim marker).
struct RowCells {
  uint8_t textPos[81];  // index 0 unused
  uint16_t textChars;   // the text form's characters that the walk passed, at most 255
};
// Walks line n exactly as DrawLine paints it at the current hOffset, but
// writes nothing to the screen: it fills cells instead. The decoder state
// ends as DrawLine leaves it.
void TraceLine(uint16_t n, RowCells& cells);

}  // namespace viewer
