// The EGA/VGA probes of the video BIOS, made through INT 10h as a program
// makes them.
#include "pc/bios/video_probes.h"

#include "pc/machine/machine.h"

namespace pc {

bool EgaVgaProbeAnswers(uint8_t probe) {
  Registers r;
  switch (probe) {
    case 1:  // size of the video state buffer
      r.ax = 0x1C00;
      r.cx = 0x0007;
      Interrupt(0x10, r);
      return r.AL() == 0x1C;
    case 2:  // enable video addressing
      r.ax = 0x1200;
      r.bx = 0x0032;
      Interrupt(0x10, r);
      return r.AL() == 0x12;
    case 3:  // EGA information
      r.ax = 0x1200;
      r.bx = 0x0010;
      r.cx = 0xFFFF;
      Interrupt(0x10, r);
      return r.cx != 0xFFFF;
    default:
      return false;
  }
}

bool AnyEgaVgaProbeAnswers() {
  bool answered = false;
  for (uint8_t probe = 1; probe <= 3; ++probe) {
    if (EgaVgaProbeAnswers(probe)) answered = true;
  }
  return answered;
}

}  // namespace pc
