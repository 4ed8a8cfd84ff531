// The ends of the process: the exit-handler chain that the program's parts
// install into, the normal end through it, and DOS terminate, which passes
// it by. Both throw ProcessEnded, which the host catches.

#include "pc/machine/process_end.h"

#include "pc/machine/machine_state.h"

namespace pc {

ExitHandler GetExitHandler() {
  return M().process.exitHandler;
}

void SetExitHandler(ExitHandler handler) {
  M().process.exitHandler = handler;
}

// Each handler is taken out of the chain before it runs; it may put back the
// one it replaced, which then runs next.
void ExitProgram(uint8_t code) {
  while (ExitHandler handler = M().process.exitHandler) {
    M().process.exitHandler = nullptr;
    handler();
  }
  throw ProcessEnded{code};
}

namespace dos {

void Terminate(uint8_t code) {
  throw ProcessEnded{code};
}

}  // namespace dos
}  // namespace pc
