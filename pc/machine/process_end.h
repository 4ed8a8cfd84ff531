// The ends of the process: the exit-handler chain that the program's parts
// install into, the normal end through it, DOS terminate, which passes it
// by, and what they throw so that a host sees the end of a run.
#pragma once

#include <cstdint>

#include "pc/machine/process_state.h"

namespace pc {

// Exit handlers: one installed handler; each reinstalls the one it replaced.
ExitHandler GetExitHandler();
void SetExitHandler(ExitHandler handler);

// The normal end of the program: the exit handlers run, then the process ends.
[[noreturn]] void ExitProgram(uint8_t code);

// Thrown by the ends of the process so that a host (the terminal front end,
// the headless harness) sees the end without the host process ending.
struct ProcessEnded {
  uint8_t exitCode = 0;
};
// Thrown by the headless front end when its key script is used up.
struct ScriptEnded {};

namespace dos {
// DOS 4Ch: terminate with an exit code; the exit handlers do not run.
[[noreturn]] void Terminate(uint8_t code);
}  // namespace dos

}  // namespace pc
