// The output range: the whole book, the current section or the screen, kept
// in two shared line numbers that search uses too.
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace viewer {

struct OutputRangeState {
  uint16_t outputRangeFirst;
  uint16_t outputRangeLast;
};
extern OutputRangeState outputRange;

void OutputRangeInit();
uint16_t CurrentSectionFirstLine();
uint16_t CurrentSectionLastLine();
void AskOutputRange();
// The text that printing and sending to a file give line n: the margin, then
// the stored text with its codes; false for a line shown on the screen only.
bool OutputLineText(uint16_t n, LenString& line);

}  // namespace viewer
