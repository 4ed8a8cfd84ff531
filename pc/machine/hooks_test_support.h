// What a test may look at and switch in the bound virtual PC beside what a
// program sees through its interrupts and ports: how often the CGA status
// port was read, the last byte of the CGA mode register, a drive's free
// space, DOS's date, how many child programs ran, whether an EMS handle
// holds a saved page map, and the faults that the disk, the printer and EMS
// can be told to show.
#pragma once

#include <cstdint>

#include "pc/machine/dos_state.h"
#include "pc/machine/ems_state.h"
#include "pc/machine/printer_state.h"

namespace pc::hooks {

// Reads of port 3DAh so far, modulo 256; the retrace bits follow the count,
// so setting it sets the phase of the display's retrace cycle.
uint8_t StatusPortReads();
void SetStatusPortReads(uint8_t reads);
// The last byte written to the CGA mode control port 3D8h.
uint8_t CgaModeControl();

// The free space that drive (0 for A:) reports; -1: the host's own.
void SetDriveFreeBytes(int drive, int64_t bytes);
// The date DOS gives from now on; year 0: the host's local date.
void SetToday(const CalendarDate& today);
// The child programs that EXEC has run on this machine.
uint32_t ChildrenRun();
// Whether EMS handle holds a page map saved by the driver's save function.
bool EmsMapSaved(uint16_t handle);

DosFaults& Dos();
PrinterFaults& Printer();
EmsFaults& Ems();

}  // namespace pc::hooks
