// The test hooks of the virtual PC: each reaches one field of the bound
// machine's state.
#include "pc/machine/hooks_test_support.h"

#include "pc/machine/machine_state.h"

namespace pc::hooks {

uint8_t StatusPortReads() {
  return M().display.statusReads;
}

void SetStatusPortReads(uint8_t reads) {
  M().display.statusReads = reads;
}

uint8_t CgaModeControl() {
  return M().display.cgaModeControl;
}

void SetDriveFreeBytes(int drive, int64_t bytes) {
  if (drive >= 0 && drive < kDriveCount) M().dos.drives[drive].freeBytes = bytes;
}

void SetToday(const CalendarDate& today) {
  M().config.today = today;
}

uint32_t ChildrenRun() {
  return M().exec.childrenRun;
}

bool EmsMapSaved(uint16_t handle) {
  return handle < kEmsHandles && M().ems.handles[handle].mapSaved;
}

DosFaults& Dos() {
  return M().dos.faults;
}

PrinterFaults& Printer() {
  return M().printer.faults;
}

EmsFaults& Ems() {
  return M().ems.faults;
}

}  // namespace pc::hooks
