// Host programs run for the virtual DOS: fork, then in the child the working
// directory, the standard handles and execv with the arguments as given; a
// start that fails reports its error through a pipe closed by a good start.

#include "pc/host/host_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace pc::host {
namespace {

// RunProcess forks, StartChild prepares the child and calls execv, and two close-on-exec pipes
// bring results back: one carries the errno of a failed start, the other what the child prints. A
// good execv closes the last write end of the error pipe, so the parent reads end of file there; a
// failed start writes one int instead. The parent drains the output first, then reads the error
// pipe, then reaps the child. The predicates at the end sort the errno for the caller.
void CloseBoth(int fds[2]) {
  close(fds[0]);
  close(fds[1]);
}

// In the child, between fork and exec: async-signal-safe calls only.
[[noreturn]] void StartChild(const HostChild& child, char* const* argv, int errorPipe,
                             int outputPipe) {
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

}  // namespace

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
  // The pointers are taken only once words is complete, since a growing vector could move its
  // strings.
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
  const pid_t pid = fork();
  if (pid < 0) {
    end.startError = errno;
    CloseBoth(errorPipe);
    if (output != nullptr) CloseBoth(outputPipe);
    return end;
  }
  if (pid == 0) StartChild(child, argv.data(), errorPipe[1], outputPipe[1]);

  // The parent's own write end must go, or the read below would never see end of file.
  close(errorPipe[1]);
  if (output != nullptr) {
    close(outputPipe[1]);
    // Draining comes before waitpid: a child blocked on a full pipe would never exit.
    Collect(outputPipe[0], output);
    close(outputPipe[0]);
  }
  int startError = 0;
  ssize_t got = 0;
  do {
    got = read(errorPipe[0], &startError, sizeof startError);
  } while (got < 0 && errno == EINTR);
  close(errorPipe[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A whole int means the start failed, so the child's status 127 is ignored.
  if (got == static_cast<ssize_t>(sizeof startError)) {
    end.startError = startError;
  } else if (WIFEXITED(status)) {
    end.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // Death by a signal follows the shell's convention: signal 9 gives 137.
    end.exitCode = 128 + WTERMSIG(status);
  }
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
