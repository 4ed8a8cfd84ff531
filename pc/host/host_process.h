// Host programs as the virtual DOS runs them: whether a file may be run,
// and a run with its arguments given as they are (never through a shell),
// in a working directory, waited for to its end.
#pragma once

#include <string>

#include "pc/machine.h"

namespace pc::host {

// The file may be run by this process (a file with the execute right).
bool IsRunnableFile(const std::string& path);

// Runs child and waits for it. output nullptr: the child shares this
// process's standard input, output and error; else its standard input is
// empty and what it writes to standard output and error is collected there.
HostChildEnd RunProcess(const HostChild& child, std::string* output);

// Host errors of a start that the virtual DOS tells apart.
bool IsNotRunnable(int error);  // no program format the host knows
bool IsNoMemory(int error);     // no memory for the new process
bool IsAccessError(int error);  // no right to run it or to enter its directory

}  // namespace pc::host
