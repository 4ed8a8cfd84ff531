// The DOS printer device (PRN, LPT1): what a handle writes to it goes to the
// printer port; a port that takes none or not all of it is a write fault.
#pragma once

#include <cstdint>

namespace pc {

// Writes bytes to the printer; answers the DOS error code (a write fault
// when the target fails, or takes nothing for the time-out), *done the
// bytes taken. Waits while the target takes bytes slowly.
uint16_t PrinterWrite(const uint8_t* bytes, uint16_t count, uint16_t* done);

}  // namespace pc
