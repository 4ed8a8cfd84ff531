// The printer port LPT1: the status byte that the BIOS printer service
// (INT 17h) reports and the bytes that the DOS printer device writes. Both
// reach the host file or device that the machine's configuration names,
// opened for appending, so a print never wipes an earlier one.
#pragma once

#include <cstdint>
#include <string>

#include "pc/machine.h"

namespace pc {

// Bits of the printer status byte (INT 17h, AH).
constexpr uint8_t kPrinterNotBusy = 0x80;
constexpr uint8_t kPrinterAcknowledge = 0x40;
constexpr uint8_t kPrinterOutOfPaper = 0x20;
constexpr uint8_t kPrinterSelected = 0x10;
constexpr uint8_t kPrinterIoError = 0x08;
constexpr uint8_t kPrinterTimeout = 0x01;

// Faults a test can switch on.
struct PrinterFaults {
  int status = -1;           // a status byte the port reports whatever the target; -1: off
  uint32_t failAtWrite = 0;  // counting from 1, this write and every later one fails; 0: off
  uint32_t writes = 0;       // writes handed to the printer so far
};

struct PrinterState {
  int hostFd = -1;  // the open target; -1 until it could be opened
  PrinterFaults faults;
};

// The status of LPT1: not busy and selected while the target can be
// written; busy, not selected and an I/O error when no target is set, it
// cannot be opened or it takes no bytes now.
uint8_t PrinterStatus();

// Writes bytes to the printer; answers the DOS error code (a write fault
// when the target takes none or not all of them), *done the bytes taken.
uint16_t PrinterWrite(const uint8_t* bytes, uint16_t count, uint16_t* done);

// Whether a host path names the printer's target.
bool IsPrinterTarget(const std::string& hostPath);

// Closes the host target.
void PrinterRelease();

// INT 17h, the BIOS printer service.
void PrinterInterrupt(Registers& r);

}  // namespace pc
