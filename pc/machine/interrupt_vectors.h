// The interrupt vector table at 0000:0000 (256 far addresses of handlers),
// DOS's services that set and read a vector, and the vectors that the
// program's runtime takes over at its start and exchanges around a child.
#pragma once

#include <cstdint>

#include "pc/machine/machine.h"

namespace pc {

// The vectors the runtime installs handlers for: divide error, NMI,
// Ctrl-Break, DOS, Ctrl-C, critical error, the floating-point emulator's
// 34h to 3Fh and the coprocessor's 75h.
constexpr uint8_t kTakenVectors[] = {0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37,
                                     0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};
constexpr int kTakenVectorCount = sizeof kTakenVectors;

// Power-on: every vector points at a handler of the BIOS or of DOS.
void VectorTableInit();

// The runtime's start-up (the loader runs it): the taken vectors' values go
// to the table the runtime keeps at the start of the program's data, and
// they point at the program's own handlers.
void TakeOverVectors();

// The program's handler for the taken vector kTakenVectors[i].
FarPtr ProgramHandler(int i);

// Exchanges each taken vector with the value the runtime keeps for it: the
// vectors as they were before the program started, and back again.
void SwapVectors();

namespace dos {
void SetVector(uint8_t vector, FarPtr handler);  // 25h
FarPtr GetVector(uint8_t vector);                // 35h
}  // namespace dos

}  // namespace pc
