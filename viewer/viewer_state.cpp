// The viewer's state and its start values.
#include "viewer/viewer_state.h"

namespace viewer {

ViewerState view;

void ViewerStateInit() {
  // Going through SetTopLine also sets curLine, which starts at 1.
  SetTopLine(0);
  view.hOffset = 0;
  view.screenRows = 25;
  view.totalLines = 0;
  view.normalAttr = 0x07;
  view.boldAttr = 0x0E;
  view.italicAttr = 0x0A;
  view.underlineAttr = 0x0F;
  view.barAttr = 0x70;
  view.promptAttr = 0x1F;
  view.matchAttr = 0x30;
  view.savedAttr = 0x07;
  // The three book references start null, so they must be set before anything dereferences them.
  view.bookInfo = nullptr;
  view.bookText = nullptr;
  view.fragmentTable = nullptr;
  view.marginString = LenString{};
  view.DisplayKind = screen::DisplayKind::kNoColour;
  view.selectedSection = 1;
}

void SetTopLine(uint16_t top) {
  view.topLine = top;
  // The sum is computed as int and cut to 16 bits: top 0 gives 1, top 65535 wraps to 0.
  view.curLine = static_cast<uint16_t>(top + 1);
}

}  // namespace viewer
