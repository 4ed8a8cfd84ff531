// Where the page shows each character of a line's text form. The painter's
// own walk of the line traces which character of the text form each cell
// shows, so that a match found in the text form is marked on exactly the
// cells that show it, by the same rules that painted them.
#include "viewer/text_columns.h"

#include "viewer/page_painter.h"

namespace viewer {

void MapTextColumns(uint16_t n, TextColumns& out) {
  for (auto& c : out.column) c = 0;
  RowCells cells;
  TraceLine(n, cells);
  for (uint8_t x = 1; x <= 80; ++x) {
    if (cells.textPos[x] != 0) out.column[cells.textPos[x]] = x;
  }
  out.length = cells.textChars;
}

}  // namespace viewer
