// The top and bottom bars with their live fields, and the small writers that
// the prompts and messages of the viewer share.
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace viewer {

void DrawBars();
void ShowPositionAndSection();
void WriteAtCursor(const LenString& s);
void CentreOnRow(uint8_t left, uint8_t right, uint8_t row, uint8_t attr, const LenString& s);
LenString NumberToText(uint16_t value, uint8_t width);
void ClearBottomRow();

}  // namespace viewer
