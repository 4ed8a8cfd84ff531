// The printer port LPT1: the configured host target is opened for appending
// when the port is first asked for its status or given bytes, again after an
// open that failed, so a target that appears later is found, and again when
// its name no longer names the file that is open (removed or replaced), so
// the bytes go where the name points. The status follows whether the target
// can take bytes now. The target's descriptor never waits; a write waits for
// the target itself, a short while at a time, letting keys in between.

#include "pc/bios/printer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "pc/machine/machine_state.h"
#include "pc/posix/host_files.h"

namespace pc {
namespace {

constexpr uint8_t kReady = kPrinterNotBusy | kPrinterSelected;
constexpr uint8_t kNotReady = kPrinterIoError;  // busy, not selected, an I/O error
constexpr int kWaitStepMs = 100;                // a waiting write lets keys in this often
constexpr int64_t kNotStalled = -1;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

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

void DropSpool() {
  PrinterState& printer = M().printer;
  printer.spooled = 0;
  printer.stalledSince = kNotStalled;
}

// Hands the target what it takes now of the spool; false when the target
// failed (it is full, its reader has gone), which loses the spool.
bool Drain() {
  PrinterState& printer = M().printer;
  if (printer.spooled == 0) return true;
  uint32_t taken = 0;
  const int error = host::WriteFile(printer.hostFd, printer.spool, printer.spooled, &taken);
  if (error != 0 && !host::IsWouldBlock(error)) {
    DropSpool();
    return false;
  }
  printer.spooled -= taken;
  std::memmove(printer.spool, printer.spool + taken, printer.spooled);
  if (taken > 0 || printer.spooled == 0) {
    printer.stalledSince = kNotStalled;
  } else if (printer.stalledSince == kNotStalled) {
    printer.stalledSince = NowMs();
  }
  return true;
}

// The milliseconds left before the target has taken nothing for the time-out.
int64_t TimeLeftMs() {
  const PrinterState& printer = M().printer;
  if (printer.stalledSince == kNotStalled) return printer.faults.timeoutMs;
  return printer.stalledSince + printer.faults.timeoutMs - NowMs();
}

// Waits a little for the target to take bytes.
void AwaitTarget() {
  const int64_t left = TimeLeftMs();
  host::WaitWritable(M().printer.hostFd,
                     static_cast<int>(std::clamp<int64_t>(left, 0, kWaitStepMs)));
}

}  // namespace

uint8_t PrinterStatus() {
  const PrinterState& printer = M().printer;
  if (printer.faults.status >= 0) return static_cast<uint8_t>(printer.faults.status);
  if (!TargetOpen() || !Drain()) return kNotReady;
  return printer.spooled == 0 && host::CanWriteNow(printer.hostFd) ? kReady : kNotReady;
}

// The bytes go into the spool behind what waits there and the target is
// handed what it takes. The write returns once the target has taken them
// all, or, while a key waits for the program, once they are all spooled;
// between tries the front end takes keys in.
bool PrinterSend(const uint8_t* bytes, uint16_t count, uint16_t* done) {
  *done = 0;
  PrinterState& printer = M().printer;
  if (FaultStrikes(printer.faults.failAtWrite, &printer.faults.writes)) return false;
  if (!TargetOpen()) return false;
  uint32_t given = 0;
  for (;;) {
    const uint32_t n = std::min<uint32_t>(kPrinterSpoolBytes - printer.spooled, count - given);
    std::memcpy(printer.spool + printer.spooled, bytes + given, n);
    printer.spooled += n;
    given += n;
    if (!Drain()) return false;
    if (given == count && (printer.spooled == 0 || !KeyBufferEmpty())) break;
    if (TimeLeftMs() <= 0) {
      DropSpool();
      return false;
    }
    AwaitTarget();
    if (M().frontEnd != nullptr) M().frontEnd->Poll();
  }
  *done = count;
  return true;
}

void PrinterIdle() {
  if (M().printer.spooled > 0) Drain();
}

bool IsPrinterTarget(const std::string& hostPath) {
  const std::string& target = M().config.printerPath;
  return !target.empty() && host::SameFile(hostPath, target);
}

void PrinterRelease() {
  PrinterState& printer = M().printer;
  if (printer.hostFd >= 0) {
    while (printer.spooled > 0 && Drain() && TimeLeftMs() > 0) AwaitTarget();
    host::CloseFile(printer.hostFd);
  }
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
