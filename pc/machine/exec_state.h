// The state of DOS EXEC: the child that runs and the programs that run
// inside the virtual PC when EXEC names them. EXEC itself is in pc/dos/.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pc {

// A program that runs inside the virtual PC when EXEC names a file of its
// name: the console, the BIOS and DOS are its own while it runs; it ends by
// returning or by DOS terminate.
struct InProcessProgram {
  std::string fileName;          // "ROWS25.COM": the last part of the name, without regard to case
  uint16_t paragraphs = 0x0100;  // the memory it needs beside its program prefix
  uint16_t startError = 0;       // not 0: EXEC answers this error and runs nothing
  std::function<void()> body;
};

constexpr int kInProcessPrograms = 8;

struct ExecState {
  uint16_t childPsp = 0;  // the prefix of the child that runs; 0: none
  InProcessProgram programs[kInProcessPrograms];
  int programCount = 0;
  uint32_t childrenRun = 0;
};

}  // namespace pc
