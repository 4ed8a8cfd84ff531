// The output range: the whole book, the current section or the screen, kept
// in two shared line numbers that search uses too.
#pragma once

#include <cstdint>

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

}  // namespace viewer
