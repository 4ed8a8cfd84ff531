// Handing the terminal to a host child: the display gives it up in the
// shell's modes on the alternate screen, which endwin would leave, with the
// user's Alt keys, and a stop of the job meanwhile is the child's as much as
// the program's; after the child the display takes it back (its alternate
// screen and the modes it draws with, whatever the child left set), the
// keys typed for the child and a Ctrl-C meant for it dropped.

#include "front/terminal/child.h"

#include <cstdio>

#include "front/terminal/display.h"
#include "front/terminal/restore.h"
#include "pc/posix/host_process.h"

namespace pc::host {
namespace {

struct ChildScreen {
  bool shown = false;  // the child's output is on the terminal
  bool keyCame = false;
  bool blinkEnabled = true;
  uint8_t videoMode = 3;
  int rows = 25;
};
ChildScreen childScreen;

}  // namespace

HostChildEnd RunChildOnTerminal(const HostChild& child, const ScreenView& shown) {
  DisplayGiveToChild();
  std::fflush(nullptr);
  StopsDuringChild(true);

  const HostChildEnd end = RunProcess(child, nullptr);

  StopsDuringChild(false);
  std::fflush(nullptr);
  // A process about to end by a signal takes nothing back; it may not even
  // have the terminal any more (a job stopped during the child, then killed).
  if (!SignalledDuringChild()) DisplayTakeFromChild();
  TakeBreakRequest();
  childScreen = ChildScreen{true, false, shown.blinkEnabled, shown.videoMode, shown.rows};
  return end;
}

bool ChildScreenEnds(const ScreenView& view) {
  if (!childScreen.shown) return false;
  if (!childScreen.keyCame && view.blinkEnabled == childScreen.blinkEnabled &&
      view.videoMode == childScreen.videoMode && view.rows == childScreen.rows) {
    return false;
  }
  childScreen.shown = false;
  return true;
}

bool ChildScreenShown() {
  return childScreen.shown;
}

void ChildScreenKeyCame() {
  if (childScreen.shown) childScreen.keyCame = true;
}

}  // namespace pc::host
