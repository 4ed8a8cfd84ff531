// The printer port LPT1: the configured host target is opened for appending
// when the port is first asked for its status or given bytes, again after an
// open that failed, so a target that appears later is found, and again when
// its name no longer names the file that is open (removed or replaced), so
// the bytes go where the name points. The status follows whether the target
// can take bytes now.

#include "pc/printer.h"

#include "pc/dos.h"
#include "pc/host/host_files.h"
#include "pc/machine_state.h"

namespace pc {
namespace {

constexpr uint8_t kReady = kPrinterNotBusy | kPrinterSelected;
constexpr uint8_t kNotReady = kPrinterIoError;  // busy, not selected, an I/O error

// The target open under its name, when one is configured and can be opened.
bool TargetOpen() {
  PrinterState& printer = M().printer;
  const std::string& target = M().config.printerPath;
  if (target.empty()) return false;
  if (printer.hostFd >= 0) {
    if (host::NamesOpenFile(target, printer.hostFd)) return true;
    host::CloseFile(printer.hostFd);
    printer.hostFd = -1;
  }
  int fd = -1;
  if (host::OpenFile(target, host::OpenKind::kAppend, &fd) != 0) return false;
  printer.hostFd = fd;
  return true;
}

}  // namespace

uint8_t PrinterStatus() {
  const PrinterState& printer = M().printer;
  if (printer.faults.status >= 0) return static_cast<uint8_t>(printer.faults.status);
  return TargetOpen() && host::CanWriteNow(printer.hostFd) ? kReady : kNotReady;
}

uint16_t PrinterWrite(const uint8_t* bytes, uint16_t count, uint16_t* done) {
  *done = 0;
  PrinterState& printer = M().printer;
  if (FaultStrikes(printer.faults.failAtWrite, &printer.faults.writes)) return dos::kWriteFault;
  if (!TargetOpen()) return dos::kWriteFault;
  uint32_t written = 0;
  const int error = host::WriteFile(printer.hostFd, bytes, count, &written);
  *done = static_cast<uint16_t>(written);
  return error == 0 ? 0 : dos::kWriteFault;
}

bool IsPrinterTarget(const std::string& hostPath) {
  const std::string& target = M().config.printerPath;
  return !target.empty() && host::SameFile(hostPath, target);
}

void PrinterRelease() {
  PrinterState& printer = M().printer;
  if (printer.hostFd >= 0) host::CloseFile(printer.hostFd);
  printer = PrinterState{};
}

void PrinterInterrupt(Registers& r) {
  // Only LPT1 (DX 0) is fitted; the BIOS leaves the registers of any other port.
  if (r.dx != 0) return;
  switch (r.AH()) {
    case 0x02:  // read the printer status into AH
      r.SetAH(PrinterStatus());
      break;
    default:  // not offered
      break;
  }
}

}  // namespace pc
