// The printer port LPT1 as the DOS printer device reaches it: the bytes
// written go to the host file or device that the machine's configuration
// names, opened for appending.
#pragma once

#include <cstdint>

namespace pc {

struct PrinterState {
  int hostFd = -1;      // the open target, -1 before the first write or when it failed
  bool failed = false;  // the target could not be opened
};

// Writes bytes to the printer; answers the DOS error code (a write fault
// when nothing can take them), *done the bytes taken.
uint16_t PrinterWrite(const uint8_t* bytes, uint16_t count, uint16_t* done);

// Closes the host target.
void PrinterRelease();

}  // namespace pc
