// Page painting: the text window's rows drawn from the book, with the left
// margin, colour codes, tabs, fragments, runs, the sideways offset and the
// marks at columns 1 and 80.
#pragma once

#include <cstdint>

namespace viewer {

void DrawPage();
void DrawLine(uint16_t n, uint8_t row);

}  // namespace viewer
