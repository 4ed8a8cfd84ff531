// INT 21h, the DOS kernel's entry: a switch on the function in AH, one typed
// routine per service. Only the services of the memory arena and the end of
// the process stand here so far.

#include "pc/machine_state.h"

namespace pc {
namespace {

// DOS answers an error with the carry set and the code in AX.
void Answer(Registers& r, uint16_t error) {
  r.carry = error != 0;
  if (error != 0) r.ax = error;
}

// AH=4Ah: ES the block, BX the paragraphs wanted; BX the largest possible on error 8.
void ResizeBlockService(Registers& r) {
  uint16_t largest = 0;
  const uint16_t error = dos::ResizeBlock(r.es, r.bx, &largest);
  if (error == dos::kNotEnoughMemory) r.bx = largest;
  Answer(r, error);
}

}  // namespace

void DosInterrupt(Registers& r) {
  switch (r.AH()) {
    case 0x4A:  // resize memory block
      ResizeBlockService(r);
      break;
    case 0x4C:  // terminate with exit code AL
      dos::Terminate(r.AL());
    default:  // not offered yet
      Answer(r, dos::kInvalidFunction);
      break;
  }
}

}  // namespace pc
