// The last screen the terminal was shown: a copy of the presented cells, so
// that a presentation sends only the cells that changed since the last one.
#pragma once

#include <cstdint>

#include "pc/machine/machine.h"

namespace pc::host {

struct ScreenShadow {
  static constexpr int kMaxRows = 50;
  static constexpr int kMaxColumns = 80;
  uint8_t cells[kMaxRows * kMaxColumns * 2] = {};
  int rows = 0, columns = 0;  // the part of the screen that was shown
  bool mono = false;
  bool blinkEnabled = true;
  bool valid = false;  // false: nothing is known to be shown
};

void ShadowInit(ScreenShadow& shadow);

// Forgets what was shown (the terminal was cleared or resized).
void ShadowInvalidate(ScreenShadow& shadow);

// Compares the top left shownRows x shownColumns of view with what was shown,
// sets changed[row * kMaxColumns + column] for every cell that must be sent
// (every one when the size or the attribute meanings changed, or nothing is
// known), takes the view as shown and answers how many cells changed.
int FindChangedCells(ScreenShadow& shadow, const ScreenView& view, int shownRows, int shownColumns,
                     bool* changed);

}  // namespace pc::host
