// Host programs run for the virtual DOS: fork, then in the child the working
// directory, the standard handles and execv with the arguments as given; a
// start that fails reports its error through a pipe closed by a good start.
// The wait is one job with the child: a stop of the child stops this
// process's job too, and a signal that would end this process ends the
// child first (with SIGKILL after a grace period).

#include "pc/posix/host_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

namespace pc::host {
namespace {

// How long a child that a terminating signal was passed on to may take to
// end before SIGKILL ends it.
constexpr long kEndGraceMs = 2000;

// The run under way, as the signal handlers see it: from before the fork
// until the wait is over, with the child's id while it may be signalled.
struct ChildRun {
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t pid = 0;
  volatile sig_atomic_t endSignal = 0;  // a terminating signal came during the run
};
ChildRun childRun;

// The signals that are held back while the wait is not asleep, so that
// none slips in between a look at the run's state and the sleep: all but
// the ones a fault raises at once.
sigset_t HeldSignals() {
  sigset_t held;
  sigfillset(&held);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP}) sigdelset(&held, sig);
  return held;
}

// SIGCHLD wakes the wait; the handler itself has nothing to do.
void OnChildChange(int) {}

long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void CloseBoth(int fds[2]) {
  close(fds[0]);
  close(fds[1]);
}

// In the child, between fork and exec: async-signal-safe calls only. The
// parent's handlers are not the child's: they go before the signals that
// the parent holds back during the run are let in again.
[[noreturn]] void StartChild(const HostChild& child, char* const* argv, int errorPipe,
                             int outputPipe, const sigset_t& parentMask) {
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction action {};
    if (sigaction(sig, nullptr, &action) != 0 || action.sa_handler == SIG_IGN ||
        action.sa_handler == SIG_DFL) {
      continue;
    }
    action.sa_handler = SIG_DFL;
    action.sa_flags = 0;
    sigaction(sig, &action, nullptr);
  }
  sigprocmask(SIG_SETMASK, &parentMask, nullptr);
  int error = 0;
  if (!child.workingDirectory.empty() && chdir(child.workingDirectory.c_str()) != 0) error = errno;
  if (error == 0 && outputPipe >= 0) {
    const int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (none < 0 || dup2(none, STDIN_FILENO) < 0 || dup2(outputPipe, STDOUT_FILENO) < 0 ||
        dup2(outputPipe, STDERR_FILENO) < 0) {
      error = errno;
    }
  }
  if (error == 0) {
    execv(child.path.c_str(), argv);
    error = errno;
    // A missing file is also the answer for a missing interpreter: when
    // the program file is there, it is a file that cannot be started.
    struct stat st {};
    if (error == ENOENT && stat(child.path.c_str(), &st) == 0) error = ENOEXEC;
  }
  while (write(errorPipe, &error, sizeof error) < 0 && errno == EINTR) {
  }
  _exit(127);
}

void Collect(int fd, std::string* output) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      output->append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
}

// The child stopped on its own (it sent itself SIGSTOP, say): this process's
// job stops as if the user had typed the suspend key, so that the shell
// takes the terminal over; once the job is continued (fg), the child is
// continued too. Without a shell that could continue the job (an orphaned
// process group) the system discards the stop and the child goes on at once.
void StopJobWithChild(pid_t pid, const sigset_t& waitMask) {
  sigset_t held;
  kill(0, SIGTSTP);
  sigprocmask(SIG_SETMASK, &waitMask, &held);  // the stop takes effect here
  sigprocmask(SIG_SETMASK, &held, nullptr);
  kill(pid, SIGCONT);
}

// Waits for the child's end with the held signals blocked, asleep in ppoll
// with them let in. A terminating signal passed on to the child starts the
// grace period, after which SIGKILL ends it. With the terminal shared, a
// child that stops stops the job (StopJobWithChild).
int WaitForChild(pid_t pid, bool sharesTerminal, const sigset_t& waitMask) {
  int status = 0;
  long killAt = -1;
  bool killed = false;
  for (;;) {
    const pid_t got = waitpid(pid, &status, WNOHANG | (sharesTerminal ? WUNTRACED : 0));
    if (got == pid) {
      if (!WIFSTOPPED(status)) return status;
      if (childRun.endSignal == 0) StopJobWithChild(pid, waitMask);
      continue;
    }
    if (got < 0 && errno != EINTR) return 0;
    timespec timeout{};
    timespec* wait = nullptr;
    if (childRun.endSignal != 0 && !killed) {
      const long now = NowMs();
      if (killAt < 0) killAt = now + kEndGraceMs;
      if (now >= killAt) {
        kill(pid, SIGKILL);
        killed = true;
      } else {
        timeout.tv_sec = (killAt - now) / 1000;
        timeout.tv_nsec = ((killAt - now) % 1000) * 1000000;
        wait = &timeout;
      }
    }
    ppoll(nullptr, 0, wait, &waitMask);
  }
}

}  // namespace

bool EndChildWithSignal(int signal) {
  if (!childRun.active) return false;
  childRun.endSignal = signal;
  const pid_t pid = childRun.pid;
  if (pid > 0) {
    kill(pid, signal);
    kill(pid, SIGCONT);  // a stopped child ends only once it runs
  }
  return true;
}

bool IsRunnableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

HostChildEnd RunProcess(const HostChild& child, std::string* output) {
  HostChildEnd end;
  std::vector<std::string> words;
  words.push_back(child.path);
  words.insert(words.end(), child.arguments.begin(), child.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) {
    end.startError = errno;
    return end;
  }
  int outputPipe[2] = {-1, -1};
  if (output != nullptr && pipe2(outputPipe, O_CLOEXEC) != 0) {
    end.startError = errno;
    CloseBoth(errorPipe);
    return end;
  }
  // From here to the end of the wait the signals wait for the sleep in
  // WaitForChild, and the run is known to the signal handlers.
  const bool sharesTerminal = output == nullptr;
  const sigset_t held = HeldSignals();
  sigset_t waitMask;
  sigprocmask(SIG_BLOCK, &held, &waitMask);
  struct sigaction onChild {};
  struct sigaction previousChild {};
  onChild.sa_handler = OnChildChange;
  sigemptyset(&onChild.sa_mask);
  sigaction(SIGCHLD, &onChild, &previousChild);
  childRun.endSignal = 0;
  childRun.active = 1;

  const pid_t pid = fork();
  if (pid == 0) StartChild(child, argv.data(), errorPipe[1], outputPipe[1], waitMask);
  if (pid < 0) {
    end.startError = errno;
    CloseBoth(errorPipe);
    if (output != nullptr) CloseBoth(outputPipe);
  } else {
    childRun.pid = pid;
    close(errorPipe[1]);
    if (output != nullptr) {
      close(outputPipe[1]);
      Collect(outputPipe[0], output);
      close(outputPipe[0]);
    }
    int startError = 0;
    ssize_t got = 0;
    do {
      got = read(errorPipe[0], &startError, sizeof startError);
    } while (got < 0 && errno == EINTR);
    close(errorPipe[0]);
    const int status = WaitForChild(pid, sharesTerminal, waitMask);
    childRun.pid = 0;
    if (got == static_cast<ssize_t>(sizeof startError)) {
      end.startError = startError;
    } else if (WIFEXITED(status)) {
      end.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      end.exitCode = 128 + WTERMSIG(status);
    }
  }

  sigaction(SIGCHLD, &previousChild, nullptr);
  sigprocmask(SIG_SETMASK, &waitMask, nullptr);  // what came meanwhile is handled here
  childRun.active = 0;
  return end;
}

bool IsNotRunnable(int error) {
  return error == ENOEXEC || error == ELIBBAD;
}

bool IsNoMemory(int error) {
  return error == ENOMEM || error == E2BIG;
}

bool IsAccessError(int error) {
  return error == EACCES || error == EPERM;
}

}  // namespace pc::host
