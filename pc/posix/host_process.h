// Host programs as the virtual DOS runs them: whether a file may be run,
// and a run with its arguments given as they are (never through a shell),
// in a working directory, waited for to its end as one job with this
// process.
#pragma once

#include <string>
#include <vector>

namespace pc {

// A host program that DOS EXEC runs for a program of the virtual PC.
struct HostChild {
  std::string path;                    // the host path of the program file
  std::vector<std::string> arguments;  // split from the command tail at blanks
  std::string workingDirectory;        // the host directory of DOS's current directory
};
struct HostChildEnd {
  int startError = 0;  // 0: it ran; else the host error that kept it from starting
  int exitCode = 0;
};

}  // namespace pc

namespace pc::host {

// The file may be run by this process (a file with the execute right).
bool IsRunnableFile(const std::string& path);

// Runs child and waits for it. output nullptr: the child shares this
// process's standard input, output and error (and so its terminal), and a
// child that stops itself stops this process's job too (as the suspend key
// would), which goes on with the child when it is continued. Else the
// child's standard input is empty and what it writes to standard output and
// error is collected there.
HostChildEnd RunProcess(const HostChild& child, std::string* output);

// For a handler of a signal that ends this process: while a run is under
// way, the child gets the same signal (and is continued, should it be
// stopped), the run ends it with SIGKILL when it has not ended after a short
// grace period, and the answer is true: the caller ends this process once
// the run is over. False when no run is under way. Async-signal-safe.
bool EndChildWithSignal(int signal);

// Host errors of a start that the virtual DOS tells apart.
bool IsNotRunnable(int error);  // no program format the host knows
bool IsNoMemory(int error);     // no memory for the new process
bool IsAccessError(int error);  // no right to run it or to enter its directory

}  // namespace pc::host
