// The probes by which a program tells an EGA or VGA from the older adapters
// through the video BIOS, and the rule for the CGA's retrace wait that
// follows from them. The console and the program's screen modules each make
// their own probes, all through these routines.
#pragma once

#include <cstdint>

namespace pc {

// One probe of INT 10h, true when the BIOS answers it: 1 the size of the
// video state buffer (AX=1C00h, CX=0007h: AL comes back as 1Ch), 2 enable
// video addressing (AX=1200h, BL=32h: AL comes back as 12h), 3 the EGA
// information (AH=12h, BL=10h, CX=FFFFh: CX comes back changed). A BIOS
// leaves the registers as they were for a service it does not offer.
bool EgaVgaProbeAnswers(uint8_t probe);
// All three probes, every one of them made; true when any answered.
bool AnyEgaVgaProbeAnswers();

// The retrace wait that keeps a CGA from showing snow: needed on a display
// that is not in the monochrome mode 7 and answers none of the probes.
constexpr bool NeedsRetraceWait(bool monoMode, bool egaOrVga) {
  return !monoMode && !egaOrVga;
}

}  // namespace pc
