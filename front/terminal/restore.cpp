// Giving the host terminal back at every end of the process. The signal
// handlers use only async-signal-safe calls: write(2) of a sequence prepared
// beforehand, tcsetattr(3) with the modes saved before the display started,
// the signal mask, kill(2) for a host child that must end too, and raise(3).

#include "front/terminal/restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "pc/posix/host_process.h"

namespace pc::host {
namespace {

// Every signal whose default action ends the process, but for Ctrl-Break's
// two: the ones that merely terminate, and the ones that also dump core.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE,  SIGILL,
                                 SIGABRT, SIGSYS, SIGXCPU, SIGXFSZ};
constexpr int kEndSignals[] = {SIGTERM, SIGHUP,  SIGPIPE,   SIGALRM,
                               SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF};
constexpr int kBreakSignals[] = {SIGINT, SIGQUIT};
constexpr int kHandledSignals =
    std::size(kCrashSignals) + std::size(kEndSignals) + std::size(kBreakSignals);

// The crash handlers run on a stack of their own, so that a host stack
// overflow still gives the terminal back.
constexpr size_t kSignalStackBytes = 64 * 1024;

struct RestoreState {
  int fd = -1;
  bool modesSaved = false;
  termios modes{};
  char sequence[512] = {};
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t breakRequests = 0;
  volatile sig_atomic_t endSignal = 0;  // came while a child ran: ends the process after it
  bool installed = false;
  struct sigaction previousStop {};  // the display's own, while a child runs
  bool childStopInstalled = false;
  struct sigaction previous[kHandledSignals] = {};
  stack_t previousStack{};
  bool stackInstalled = false;
};
alignas(16) char signalStack[kSignalStackBytes];
RestoreState state;

void WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, text, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void OnBreak(int) {
  state.breakRequests = state.breakRequests + 1;
}

// The terminal back, then the end the signal means (its default action).
[[noreturn]] void EndBySignal(int sig) {
  RestoreTerminalNow();
  signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  _exit(128 + sig);
}

// Termination and hang-up end the process at once; while a child runs they
// end the child first, and the process once the run is over.
void OnEnd(int sig) {
  if (EndChildWithSignal(sig)) {
    if (state.endSignal == 0) state.endSignal = sig;
    return;
  }
  EndBySignal(sig);
}

// A crash: the terminal back, then the signal again with its default action
// (SA_RESETHAND has put it back), so that the crash is reported as such.
void OnCrash(int sig) {
  RestoreTerminalNow();
  raise(sig);
}

bool InForeground() {
  return tcgetpgrp(state.fd) == getpgrp();
}

void Install(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, previous);
}

}  // namespace

void RestoreSaveModes(int fd) {
  state.fd = fd;
  state.modesSaved = tcgetattr(fd, &state.modes) == 0;
  state.armed = 1;
}

void RestoreSetSequence(const char* sequence) {
  std::strncpy(state.sequence, sequence, sizeof state.sequence - 1);
  state.sequence[sizeof state.sequence - 1] = '\0';
}

void RestoreTerminalNow() {
  if (!state.armed || state.fd < 0) return;
  state.armed = 0;
  // In the background (its job stopped, then killed) the shell has the
  // terminal in modes of its own, which stay; the screen is given back
  // all the same, with SIGTTOU (which would stop the process at the write)
  // held back.
  const bool foreground = InForeground();
  sigset_t ttou, before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &before);
  WriteAll(state.fd, state.sequence, std::strlen(state.sequence));
  if (foreground && state.modesSaved) tcsetattr(state.fd, TCSANOW, &state.modes);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void RestoreDisarm() {
  state.armed = 0;
}

void InstallSignalHandlers() {
  if (state.installed) return;
  int k = 0;
  for (int sig : kBreakSignals) Install(sig, OnBreak, SA_RESTART, &state.previous[k++]);
  for (int sig : kEndSignals) Install(sig, OnEnd, 0, &state.previous[k++]);
  stack_t stack{};
  stack.ss_sp = signalStack;
  stack.ss_size = sizeof signalStack;
  state.stackInstalled = sigaltstack(&stack, &state.previousStack) == 0;
  const int onStack = state.stackInstalled ? SA_ONSTACK : 0;
  for (int sig : kCrashSignals)
    Install(sig, OnCrash, SA_RESETHAND | SA_NODEFER | onStack, &state.previous[k++]);
  state.breakRequests = 0;
  state.endSignal = 0;
  state.childStopInstalled = false;
  state.installed = true;
}

void RemoveSignalHandlers() {
  if (!state.installed) return;
  int k = 0;
  for (int sig : kBreakSignals) sigaction(sig, &state.previous[k++], nullptr);
  for (int sig : kEndSignals) sigaction(sig, &state.previous[k++], nullptr);
  for (int sig : kCrashSignals) sigaction(sig, &state.previous[k++], nullptr);
  if (state.stackInstalled) sigaltstack(&state.previousStack, nullptr);
  state.stackInstalled = false;
  state.installed = false;
}

void StopsDuringChild(bool childRuns) {
  if (!childRuns) {
    if (state.childStopInstalled) sigaction(SIGTSTP, &state.previousStop, nullptr);
    state.childStopInstalled = false;
    return;
  }
  struct sigaction stop {};
  sigaction(SIGTSTP, nullptr, &stop);
  if (stop.sa_handler == SIG_IGN || stop.sa_handler == SIG_DFL) return;
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = 0;
  state.childStopInstalled = sigaction(SIGTSTP, &stop, &state.previousStop) == 0;
}

bool SignalledDuringChild() {
  return state.endSignal != 0;
}

void EndIfSignalledDuringChild() {
  const int sig = state.endSignal;
  if (sig == 0) return;
  std::fflush(stdout);  // what DOS handle 1 wrote
  EndBySignal(sig);
}

bool TakeBreakRequest() {
  if (state.breakRequests == 0) return false;
  state.breakRequests = 0;
  return true;
}

}  // namespace pc::host
