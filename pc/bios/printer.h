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

#include "pc/machine/printer_state.h"

namespace pc {

// Bits of the printer status byte (INT 17h, AH).
constexpr uint8_t kPrinterNotBusy = 0x80;
constexpr uint8_t kPrinterAcknowledge = 0x40;
constexpr uint8_t kPrinterOutOfPaper = 0x20;
constexpr uint8_t kPrinterSelected = 0x10;
constexpr uint8_t kPrinterIoError = 0x08;
constexpr uint8_t kPrinterTimeout = 0x01;

// The status of LPT1: not busy and selected while the target can be
// written; busy, not selected and an I/O error when no target is set, it
// cannot be opened, it takes no bytes now or bytes still wait for it.
uint8_t PrinterStatus();

// Sends bytes to the printer; false when the target fails, or takes nothing
// for the time-out (the DOS printer device answers a write fault then),
// *done the bytes taken. Waits while the target takes bytes slowly.
bool PrinterSend(const uint8_t* bytes, uint16_t count, uint16_t* done);

// The program idles: the target is handed what it takes now of the spool.
void PrinterIdle();

// Whether a host path names the printer's target.
bool IsPrinterTarget(const std::string& hostPath);

}  // namespace pc
