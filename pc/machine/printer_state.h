// The state of the printer port LPT1: the host target it has open, the
// bytes spooled for it, since when it has taken nothing, and the faults a
// test can ask it to show. The port itself is in pc/bios/.
#pragma once

#include <cstdint>

namespace pc {

// How long a printer may take no byte before the write that waits for it fails.
constexpr uint32_t kPrinterTimeoutMs = 10'000;
// What the port holds back for a printer that is not taking bytes while a
// key waits: room for a printed line of 255 characters, each up to 8 bytes
// of control strings or blanks, and a page break with its header, so that
// a program that looks at the keyboard once a line gets to see the key.
constexpr uint32_t kPrinterSpoolBytes = 4096;

// Faults a test can switch on.
struct PrinterFaults {
  int status = -1;           // a status byte the port reports whatever the target; -1: off
  uint32_t failAtWrite = 0;  // counting from 1, this write and every later one fails; 0: off
  uint32_t writes = 0;       // writes handed to the printer so far
  uint32_t timeoutMs = kPrinterTimeoutMs;  // the port's time-out, shorter in tests
};

struct PrinterState {
  int hostFd = -1;  // the open target; -1 until it could be opened
  // Bytes the program wrote that the target has not taken yet, in order.
  uint8_t spool[kPrinterSpoolBytes] = {};
  uint32_t spooled = 0;
  // The moment (steady clock, ms) since which the target has taken nothing
  // of what waits for it; -1 while it takes bytes or nothing waits.
  int64_t stalledSince = -1;
  PrinterFaults faults;
};

}  // namespace pc
