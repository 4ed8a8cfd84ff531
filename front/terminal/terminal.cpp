// The terminal front end: runs the program on a virtual PC whose screen is
// shown on the host terminal and whose keyboard the terminal's keys feed; it
// presents at every idle, poll and delay and gives the terminal back at every end.

#include "front/terminal/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/visible_text.h"
#include "front/settings.h"
#include "front/terminal/child.h"
#include "front/terminal/display.h"
#include "front/terminal/keys.h"
#include "front/terminal/restore.h"
#include "pc/console/console.h"
#include "pc/machine/machine.h"
#include "pc/machine/machine_state.h"  // the machine is owned here

namespace pc::host {
namespace {

constexpr int kPollPresentMs = 30;  // a busy program is shown at most this often
constexpr int kIdleWaitMs = 100;    // an idle wait looks at signals this often
constexpr int kMaxInputs = 64;
// Keys the terminal delivered that the BIOS buffer (15 keys) has no room
// for yet: a paste, a burst of typing. Bounded, so that a runaway input
// cannot grow memory without end; what comes beyond it is dropped.
constexpr int kQueuedKeys = 4096;

struct TerminalState {
  std::chrono::steady_clock::time_point lastPresent{};
  uint16_t queued[kQueuedKeys] = {};
  int queueHead = 0;
  int queueCount = 0;
};
TerminalState terminal;

long MillisecondsSince(std::chrono::steady_clock::time_point t) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t)
          .count());
}

void Present() {
  const ScreenView view = ViewScreen();
  if (ChildScreenEnds(view)) DisplayRepaintAll();
  DisplayPresent(view);
  terminal.lastPresent = std::chrono::steady_clock::now();
}

void QueueKey(uint16_t word) {
  if (terminal.queueCount == kQueuedKeys) return;
  terminal.queued[(terminal.queueHead + terminal.queueCount) % kQueuedKeys] = word;
  ++terminal.queueCount;
}

// Moves the queued keys into the BIOS buffer while it has room.
void MoveQueuedKeys() {
  while (terminal.queueCount > 0 && PushKey(terminal.queued[terminal.queueHead])) {
    terminal.queueHead = (terminal.queueHead + 1) % kQueuedKeys;
    --terminal.queueCount;
  }
}

// A Ctrl-Break signal becomes the Ctrl-Break key, which empties the BIOS
// buffer: the keys typed ahead go with it.
void TakeBreak() {
  if (!TakeBreakRequest()) return;
  terminal.queueCount = 0;
  RaiseCtrlBreak();
}

// Takes in what the keys sent, waiting up to timeoutMs for the first of it,
// and queues it for the BIOS buffer. A resized terminal is presented again
// in full, but for the output that a child left under the program's screen,
// which stays where the terminal kept it.
void TakeKeys(int timeoutMs) {
  TerminalInput inputs[kMaxInputs];
  const int count = DisplayReadInputs(inputs, kMaxInputs, timeoutMs);
  if (count == 0) return;
  const DecodedKeys keys = DecodeKeys(inputs, count, DisplayKeyCodes());
  if (keys.count > 0) ChildScreenKeyCame();
  for (int i = 0; i < keys.count; ++i) QueueKey(keys.keys[i]);
  MoveQueuedKeys();
  if (keys.resized) {
    if (!ChildScreenShown()) DisplayRepaintAll();
    Present();
  }
}

// The program waits for a key: show everything, then wait a while for one.
void OnIdle() {
  EndIfSignalledDuringChild();
  TakeBreak();
  MoveQueuedKeys();
  Present();
  if (KeyBufferEmpty()) TakeKeys(kIdleWaitMs);
  TakeBreak();
}

// The program asks whether a key waits, perhaps in a long loop: take keys in
// and show progress now and then.
void OnPoll() {
  EndIfSignalledDuringChild();
  TakeBreak();
  MoveQueuedKeys();
  TakeKeys(0);
  if (MillisecondsSince(terminal.lastPresent) >= kPollPresentMs) Present();
  TakeBreak();
}

void OnDelay(unsigned milliseconds) {
  EndIfSignalledDuringChild();
  TakeBreak();
  Present();
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const long left = static_cast<long>(milliseconds) - MillisecondsSince(start);
    if (left <= 0) break;
    TakeKeys(static_cast<int>(left < kIdleWaitMs ? left : kIdleWaitMs));
    TakeBreak();
  }
}

struct TerminalFrontEnd final : FrontEnd {
  void Idle() override { OnIdle(); }
  void Poll() override { OnPoll(); }
  void Delay(unsigned ms) override { OnDelay(ms); }
  HostChildEnd RunHostChild(const HostChild& child) override {
    EndIfSignalledDuringChild();
    Present();
    return RunChildOnTerminal(child, ViewScreen());
  }
};

// The terminal to draw on: standard input and output when both are one,
// else the process's controlling terminal.
bool OpenTerminal(FILE** out, FILE** in) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    *out = stdout;
    *in = stdin;
    return true;
  }
  FILE* tty = std::fopen("/dev/tty", "r+");
  if (tty == nullptr) return false;
  fcntl(fileno(tty), F_SETFD, FD_CLOEXEC);
  *out = tty;
  *in = tty;
  return true;
}

void CloseTerminal(FILE* out) {
  if (out != stdout) std::fclose(out);
}

// The program's name for its messages, its control bytes shown as \xHH.
std::string ProgramName(const char* argv0) {
  std::string name = argv0 != nullptr ? argv0 : "bookview";
  const auto slash = name.rfind('/');
  return VisibleText(slash == std::string::npos ? name : name.substr(slash + 1));
}

}  // namespace

int RunTerminal(int argc, char** argv, const ProgramImage& image, ProgramEntry entry) {
  terminal = TerminalState{};
  const std::string name = ProgramName(argc > 0 ? argv[0] : nullptr);
  MachineConfig config;
  if (!LoadHostSettings(&config)) return kBadSettingExitCode;

  FILE* out = nullptr;
  FILE* in = nullptr;
  if (!OpenTerminal(&out, &in)) {
    std::fprintf(stderr, "%s: no terminal to show the screen on\n", name.c_str());
    return 1;
  }
  ChooseUtf8Locale();

  MachinePtr machine = NewMachine(config);
  Bind(machine.get());
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  if (!LoadProgram(image, args)) {
    std::fprintf(stderr, "%s: not enough memory to load the program\n", name.c_str());
    Bind(nullptr);
    CloseTerminal(out);
    return 1;
  }

  // Our handlers go in first, so that ncurses leaves SIGINT and SIGTERM to them.
  InstallSignalHandlers();
  if (!DisplayStart(out, in, nullptr)) {
    RemoveSignalHandlers();
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "%s: cannot use the terminal type \"%s\"\n", name.c_str(),
                 VisibleText(term ? term : "").c_str());
    Bind(nullptr);
    CloseTerminal(out);
    return 1;
  }
  // DOS handle 1 is the host's standard output when that is redirected.
  if (!isatty(STDOUT_FILENO)) {
    SetStdOutSink([](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
  }
  TerminalFrontEnd frontEnd;
  SetFrontEnd(&frontEnd);
  int exitCode = 0;
  try {
    entry();
    ExitProgram(0);
  } catch (const ProcessEnded& ended) {
    exitCode = ended.exitCode;
  }
  SetFrontEnd(nullptr);
  SetStdOutSink(nullptr);
  EndIfSignalledDuringChild();  // an end the program reached before looking at keys again
  std::fflush(stdout);
  DisplayEnd(ViewScreen());
  RemoveSignalHandlers();
  Bind(nullptr);
  CloseTerminal(out);
  return exitCode;
}

}  // namespace pc::host
