// The virtual PC: one Machine holds the state of the PC (memory, display
// adapter and its BIOS, keyboard, console, DOS, EMS, printer). The program
// has one; each test makes its own and binds it. The system's code reaches
// the machine only through the routines declared here and in the other
// headers of pc/, exactly as it would reach the real PC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/posix/host_process.h"

namespace pc {

// A real-mode address: segment and offset.
struct FarPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;
};
constexpr uint32_t Linear(FarPtr p) {
  return (uint32_t{p.segment} << 4) + p.offset;
}
inline bool operator==(FarPtr a, FarPtr b) {
  return Linear(a) == Linear(b);
}

constexpr uint32_t kMemorySize = 1u << 20;
constexpr uint16_t kMonoVideoSegment = 0xB000;
constexpr uint16_t kColourVideoSegment = 0xB800;
constexpr uint16_t kBiosDataSegment = 0x0040;

// The CPU's registers as the BIOS, DOS and EMS services see them.
struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, ds = 0, es = 0;
  bool carry = false;
  bool zero = false;  // the zero flag: INT 16h key check answers with it

  uint8_t AL() const { return ax & 0xFF; }
  uint8_t AH() const { return ax >> 8; }
  uint8_t BL() const { return bx & 0xFF; }
  uint8_t BH() const { return bx >> 8; }
  uint8_t CL() const { return cx & 0xFF; }
  uint8_t CH() const { return cx >> 8; }
  uint8_t DL() const { return dx & 0xFF; }
  uint8_t DH() const { return dx >> 8; }
  void SetAL(uint8_t v) { ax = (ax & 0xFF00) | v; }
  void SetAH(uint8_t v) { ax = (ax & 0x00FF) | (v << 8); }
  void SetBL(uint8_t v) { bx = (bx & 0xFF00) | v; }
  void SetBH(uint8_t v) { bx = (bx & 0x00FF) | (v << 8); }
  void SetCL(uint8_t v) { cx = (cx & 0xFF00) | v; }
  void SetCH(uint8_t v) { cx = (cx & 0x00FF) | (v << 8); }
  void SetDL(uint8_t v) { dx = (dx & 0xFF00) | v; }
  void SetDH(uint8_t v) { dx = (dx & 0x00FF) | (v << 8); }
};

enum class Adapter : uint8_t {
  kMda,
  kCga,
  kEgaColour,
  kEgaMono,
  kVgaColour,
  kVgaMono,
  kMcgaColour,
  kMcgaMono,
};

// A day of the calendar, as DOS reports it.
struct CalendarDate {
  uint16_t year = 0;
  uint8_t month = 0, day = 0;
};

// How a machine is built. The host settings fill this in; tests set it directly.
struct MachineConfig {
  Adapter adapter = Adapter::kVgaColour;
  int rows = 25;                                 // 25, 43 or 50 at start
  unsigned emsKilobytes = 1024;                  // 0: no EMS driver
  std::string printerPath;                       // empty: LPT1 not ready
  std::string driveCRoot = "/";                  // host directory that is C:\ ; empty: no C:
  std::string driveARoot;                        // host directory that is the floppy disk A:\ ;
                                                 // empty: no disk in A:
  char defaultDrive = 'C';                       // the current drive at start
  std::string workingDirectory;                  // host directory; empty: the process's own
  std::vector<std::string> environment;          // "NAME=value", host form
  std::string programName = "C:\\BOOKVIEW.EXE";  // DOS form, behind the environment
  CalendarDate today;                            // DOS's date; year 0: the host's local date
};

struct Machine;  // defined in pc/machine/machine_state.h

// A machine owned by its maker; what it holds is the machine's own (pc/machine/machine_state.h).
struct MachineDeleter {
  void operator()(Machine* machine) const;
};
using MachinePtr = std::unique_ptr<Machine, MachineDeleter>;

MachinePtr NewMachine(const MachineConfig& config);
// The machine that the program's routines act on.
void Bind(Machine* machine);
Machine& M();
bool IsBound();

// Memory.
uint8_t* Host(FarPtr p);  // host address of a byte of the 1 MiB
uint8_t ReadByte(FarPtr p);
void WriteByte(FarPtr p, uint8_t v);
uint16_t ReadWord(FarPtr p);  // low byte first
void WriteWord(FarPtr p, uint16_t v);
FarPtr ReadFarPtr(FarPtr p);  // the offset word, then the segment word
void WriteFarPtr(FarPtr p, FarPtr v);

// The CPU seam.
// INT vector: video 10h, equipment 11h, keyboard 16h, printer 17h, DOS 21h,
// DOS idle 28h, EMS 67h; any other vector has no handler and leaves the
// registers as they were.
void Interrupt(uint8_t vector, Registers& r);
uint8_t InPort(uint16_t port);
void OutPort(uint16_t port, uint8_t value);
void DisableInterrupts();
void EnableInterrupts();
bool InterruptsEnabled();
// The stack in use (SS:SP): the loader starts the program on the stack of
// its image; code that moves to a stack of its own sets it, interrupts off.
FarPtr StackPointer();
void SetStackPointer(FarPtr stack);

// The host side of the keyboard, for front ends and tests.
bool PushKey(uint16_t keyWord);  // scan code high, character low; false when full
bool KeyBufferEmpty();           // no key word waits in the BIOS buffer
void RaiseCtrlBreak();           // the Ctrl-Break key: sets the break flag

// What a front end shows: the visible screen and cursor as the display holds them.
struct ScreenView {
  const uint8_t* cells = nullptr;  // characters and attributes, 160 bytes a row
  int rows = 25;
  int columns = 80;
  bool mono = false;                    // a monochrome adapter: MDA attribute meanings
  bool blinkEnabled = true;             // bit 7 blinks (true) or selects a bright background
  int cursorRow = 1, cursorColumn = 1;  // 1-based, absolute
  bool cursorVisible = true;
  uint8_t cursorStart = 6, cursorEnd = 7;
  uint8_t videoMode = 3;
};
ScreenView ViewScreen();

// Front ends: the points at which the program hands the host a chance to
// present the screen and take in keys, and the running of a host child.
struct FrontEnd {
  virtual ~FrontEnd() = default;
  virtual void Idle() {}                  // INT 28h: the program waits for a key
  virtual void Poll() {}                  // the program asks whether a key is waiting
  virtual void Delay(unsigned /*ms*/) {}  // the program waits a while
  // Runs a host child and waits for its end; by default with the host
  // process's own standard input and output, the screen left alone.
  virtual HostChildEnd RunHostChild(const HostChild& child);
};
// A host child run by the front end, or as FrontEnd's default without one.
HostChildEnd RunHostChild(const HostChild& child);
void SetFrontEnd(FrontEnd* frontEnd);  // not owned; nullptr: none

}  // namespace pc
