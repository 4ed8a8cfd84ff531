// The state of the virtual PC: memory, the display adapter and its BIOS, the
// keyboard, the console, the DOS memory arena and the program's heap and
// exit chain, DOS, EXEC, EMS and the printer, in one plain struct per part,
// gathered in Machine. The parts' states lie here in pc/machine/ (the larger
// ones in their own headers), below the parts' routines, which act on them;
// the entry points that the machine's power-on, interrupts and ports call
// are declared here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pc/machine/dos_state.h"
#include "pc/machine/ems_state.h"
#include "pc/machine/exec_state.h"
#include "pc/machine/machine.h"
#include "pc/machine/printer_state.h"
#include "pc/machine/process_state.h"

namespace pc {

// The address bytes further on in p's segment: the offset wraps at 64 KiB,
// as the CPU's does.
inline FarPtr Advance(FarPtr p, uint16_t bytes) {
  return {p.segment, static_cast<uint16_t>(p.offset + bytes)};
}

// The faults a test switches on from one call on (disk reads and writes,
// printer writes, EMS maps): counts the call, numbered from 1, and answers
// whether the fault strikes it; failAt 0 is off.
inline bool FaultStrikes(uint32_t failAt, uint32_t* calls) {
  ++*calls;
  return failAt != 0 && *calls >= failAt;
}

// The display adapter and what its BIOS keeps outside the BIOS data area.
struct DisplayAdapterState {
  Adapter adapter = Adapter::kVgaColour;
  bool mono = false;              // a monochrome adapter (mode 7)
  bool blinkEnabled = true;       // attribute bit 7: blinking (true) or bright background
  uint8_t cgaModeControl = 0x29;  // the last byte written to port 3D8h
  uint8_t statusReads = 0;        // counts reads of port 3DAh; the retrace bits follow it
  int rows = 25;                  // text rows shown: 25, or 43/50 with the 8x8 font
};

// The keyboard beside its BIOS buffer (which lives in the BIOS data area).
struct KeyboardState {
  bool breakPending = false;  // Ctrl-Break seen and not yet taken by the break check
};

// The console's own state; the cursor is the BIOS cursor.
struct ConsoleState {
  uint8_t windowLeft = 0, windowTop = 0, windowRight = 79, windowBottom = 24;  // 0-based
  uint8_t attribute = 0x07;
  uint8_t startAttr = 0x07;  // the attribute found at start, restored by a text-mode switch
  uint16_t mode = 3;
  bool retraceWait = false;
  bool breakCheck = true;
  uint8_t pendingScan = 0;  // the second half of an extended key read
  bool pendingScanValid = false;
  unsigned bells = 0;                                // BEL characters written
  std::function<void(std::string_view)> stdOutSink;  // empty: standard output goes to the console
};

struct Machine {
  ~Machine();  // gives the host back the files the machine holds open

  MachineConfig config;
  uint8_t memory[kMemorySize] = {};
  bool interruptsEnabled = true;
  FarPtr stackPointer;
  FrontEnd* frontEnd = nullptr;
  DisplayAdapterState display;
  KeyboardState keyboard;
  ConsoleState console;
  ProcessState process;
  DosState dos;
  EmsState ems;
  ExecState exec;
  PrinterState printer;
};

// The services behind Interrupt and the ports, one per part of the machine.
void DisplayInit();                     // power-on state of the adapter and its BIOS
void KeyboardInit();                    // an empty BIOS key buffer
void VideoInterrupt(Registers& r);      // INT 10h
void EquipmentInterrupt(Registers& r);  // INT 11h
void KeyboardInterrupt(Registers& r);   // INT 16h
void PrinterInterrupt(Registers& r);    // INT 17h, the BIOS printer service
void IdleInterrupt(Registers& r);       // INT 28h
void DosInterrupt(Registers& r);        // INT 21h
bool DisplayReadPort(uint16_t port, uint8_t* value);
bool DisplayWritePort(uint16_t port, uint8_t value);

// The kernel at power-on: drives from the machine's configuration, the
// current directories (a working directory under C:'s root too deep for a
// current directory gets a fixed disk of its own, made the current drive
// in C:'s place), the standard devices in the system file table.
void DosInit();
// Closes the host descriptors of the system file table.
void DosReleaseHostFiles();

// The EMS driver at power-on: present with config.emsKilobytes / 16 pages,
// absent when that is 0.
void EmsInit();
// INT 67h: the driver's functions by AH; without a driver the interrupt
// leaves the registers as they were.
void EmsInterrupt(Registers& r);

// Hands the printer's target what the spool still holds, unless it takes
// nothing for the time-out, and closes it.
void PrinterRelease();

// What the display shows now: the segment of the current text mode's video
// memory and the number of text rows.
uint16_t ActiveVideoSegment();
int ActiveRows();

}  // namespace pc
