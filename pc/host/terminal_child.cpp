// Handing the terminal to a host child: the program's terminal modes kept
// (def_prog_mode), the shell's put back (reset_shell_mode) on the alternate
// screen, which endwin would leave, and the user's Alt keys given back;
// after the child the program's modes again, the cursor's position unknown
// to ncurses (mvcur from -1, -1), the keys typed for the child and a Ctrl-C
// meant for it dropped.

#include "pc/host/terminal_child.h"

#include <curses.h>
#include <term.h>

#include <cstdio>

#include "pc/host/host_process.h"
#include "pc/host/terminal_display.h"
#include "pc/host/terminal_restore.h"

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

void Send(const char* capability) {
  const char* sequence = tigetstr(capability);
  if (sequence != nullptr && sequence != reinterpret_cast<const char*>(-1)) putp(sequence);
}

}  // namespace

HostChildEnd RunChildOnTerminal(const HostChild& child, const ScreenView& shown) {
  // Plain colours and the cursor keys in their normal mode for the child.
  vid_attr(A_NORMAL, 0, nullptr);
  Send("rmkx");
  DisplayAltKeysForChild(true);
  def_prog_mode();
  reset_shell_mode();
  std::fflush(nullptr);

  const HostChildEnd end = RunProcess(child, nullptr);

  std::fflush(nullptr);
  reset_prog_mode();
  DisplayAltKeysForChild(false);
  Send("smkx");
  Send("sgr0");  // ncurses takes the attributes to be plain, as they were
  flushinp();
  TakeBreakRequest();
  const int row = shown.cursorRow > 0 ? shown.cursorRow - 1 : 0;
  mvcur(-1, -1, row, 0);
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

void ChildScreenKeyCame() {
  if (childScreen.shown) childScreen.keyCame = true;
}

}  // namespace pc::host
