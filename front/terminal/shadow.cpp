// The last screen the terminal was shown, cell by cell: finds the cells a
// presentation must send and takes the new screen as shown.

#include "front/terminal/shadow.h"

#include <algorithm>
#include <cstring>

namespace pc::host {

// Keeps a copy of the screen last presented and compares each new view with it. FindChangedCells
// marks the differences and updates the copy in one pass, so the caller has to send what it marks:
// a second call with the same view finds nothing. ShadowInvalidate leaves the cells alone and only
// clears valid, which makes the next comparison mark every shown cell.
void ShadowInit(ScreenShadow& shadow) {
  std::memset(shadow.cells, 0, sizeof shadow.cells);
  shadow.rows = 0;
  shadow.columns = 0;
  shadow.mono = false;
  shadow.blinkEnabled = true;
  shadow.valid = false;
}

void ShadowInvalidate(ScreenShadow& shadow) {
  shadow.valid = false;
}

int FindChangedCells(ScreenShadow& shadow, const ScreenView& view, int shownRows, int shownColumns,
                     bool* changed) {
  constexpr int kStride = ScreenShadow::kMaxColumns;
  shownRows = std::clamp(std::min(shownRows, view.rows), 0, ScreenShadow::kMaxRows);
  shownColumns = std::clamp(std::min(shownColumns, view.columns), 0, ScreenShadow::kMaxColumns);
  // Equal bytes can still look different: with blinking on, bit 7 of an attribute blinks,
  // otherwise it brightens the background. A change of meaning therefore resends everything.
  const bool all = !shadow.valid || shadow.rows != shownRows || shadow.columns != shownColumns ||
                   shadow.mono != view.mono || shadow.blinkEnabled != view.blinkEnabled;
  std::fill(changed, changed + ScreenShadow::kMaxRows * kStride, false);
  int count = 0;
  for (int r = 0; r < shownRows; ++r) {
    // Source rows are view.columns cells apart, rows of the copy always 80. In a 40-column view,
    // row 1 starts at byte 80 here but at byte 160 in the copy.
    const uint8_t* from = view.cells + static_cast<std::ptrdiff_t>(r) * view.columns * 2;
    uint8_t* to = shadow.cells + r * kStride * 2;
    for (int c = 0; c < shownColumns; ++c) {
      if (all || from[2 * c] != to[2 * c] || from[2 * c + 1] != to[2 * c + 1]) {
        changed[r * kStride + c] = true;
        to[2 * c] = from[2 * c];
        to[2 * c + 1] = from[2 * c + 1];
        ++count;
      }
    }
  }
  shadow.rows = shownRows;
  shadow.columns = shownColumns;
  shadow.mono = view.mono;
  shadow.blinkEnabled = view.blinkEnabled;
  shadow.valid = true;
  return count;
}

}  // namespace pc::host
