// The printer port LPT1: the status byte that the BIOS printer service
// (INT 17h) reports and the bytes that the DOS printer device writes. Both
// reach the host file or device that the machine's configuration names,
// opened for appending, so a print never wipes an earlier one. A printer
// that takes nothing never holds the program: a write that waits for it
// lets keys in, returns with its bytes spooled once a key waits, and fails
// when the printer has taken no byte for the port's time-out.
#pragma once

#include <cstdint>
#include <string>

#include "pc/machine/machine.h"

namespace pc {

// Bits of the printer status byte (INT 17h, AH).
constexpr uint8_t kPrinterNotBusy = 0x80;
constexpr uint8_t kPrinterAcknowledge = 0x40;
constexpr uint8_t kPrinterOutOfPaper = 0x20;
constexpr uint8_t kPrinterSelected = 0x10;
constexpr uint8_t kPrinterIoError = 0x08;
constexpr uint8_t kPrinterTimeout = 0x01;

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

// The status of LPT1: not busy and selected while the target can be
// written; busy, not selected and an I/O error when no target is set, it
// cannot be opened, it takes no bytes now or bytes still wait for it.
uint8_t PrinterStatus();

// Writes bytes to the printer; answers the DOS error code (a write fault
// when the target fails, or takes nothing for the time-out), *done the
// bytes taken. Waits while the target takes bytes slowly.
uint16_t PrinterWrite(const uint8_t* bytes, uint16_t count, uint16_t* done);

// The program idles: the target is handed what it takes now of the spool.
void PrinterIdle();

// Whether a host path names the printer's target.
bool IsPrinterTarget(const std::string& hostPath);

// Hands the target what the spool still holds, unless it takes nothing for
// the time-out, and closes it.
void PrinterRelease();

// INT 17h, the BIOS printer service.
void PrinterInterrupt(Registers& r);

}  // namespace pc
