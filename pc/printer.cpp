// The printer port LPT1: bytes for the printer go to the configured host
// target, which is opened at the first write and kept open.

#include "pc/printer.h"

#include "pc/dos.h"
#include "pc/host/host_files.h"
#include "pc/machine_state.h"

namespace pc {

uint16_t PrinterWrite(const uint8_t* bytes, uint16_t count, uint16_t* done) {
  *done = 0;
  PrinterState& printer = M().printer;
  if (printer.hostFd < 0) {
    const std::string& target = M().config.printerPath;
    if (target.empty() || printer.failed) return dos::kWriteFault;
    if (host::OpenFile(target, host::OpenKind::kAppend, &printer.hostFd) != 0) {
      printer.hostFd = -1;
      printer.failed = true;
      return dos::kWriteFault;
    }
  }
  uint32_t written = 0;
  const int error = host::WriteFile(printer.hostFd, bytes, count, &written);
  *done = static_cast<uint16_t>(written);
  return error == 0 ? 0 : dos::kWriteFault;
}

void PrinterRelease() {
  PrinterState& printer = M().printer;
  if (printer.hostFd >= 0) host::CloseFile(printer.hostFd);
  printer = PrinterState{};
}

}  // namespace pc
