// Where the page shows each character of a line's text form: the screen
// column that page painting gives every character of GetLineText(n, false),
// or 0 for a character that the page does not show.
#pragma once

#include <cstdint>

namespace viewer {

// One entry per character of the text form, 1-based; entries past the text
// form's length are 0.
struct TextColumns {
  uint8_t column[256];
  uint16_t length;  // characters of the text form that were mapped
};

// Maps line n as the page paints it on any row at the current hOffset: the
// margin, the hidden "-C-" and "[X...]" prefixes, tabs, fragments, colour
// codes and section marks of zero width, the sideways shift with the piece
// that straddles the left edge shown blank, the marks at columns 1 and 80,
// and run lines from column 1 without margin.
void MapTextColumns(uint16_t n, TextColumns& out);

}  // namespace viewer
