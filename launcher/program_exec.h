// The run facility: DOS EXEC of a program with a command tail, the way a
// language runtime makes the call (the program's own environment, two FCBs
// parsed from the tail).
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace launcher {

// Runs path (at most 79 characters) with the first 126 characters of tail
// as the command tail; answers the DOS error of the EXEC call, 0 when the
// program ran. A longer path is never cut (the cut one may name another
// program): it is not found, and nothing runs.
uint16_t ExecProgram(const LenString& path, const LenString& tail);

}  // namespace launcher
