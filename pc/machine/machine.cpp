// The machine itself: building one, the current machine, the 1 MiB address
// space, the dispatch of interrupts and ports to the parts that answer them,
// the interrupt flag and the front end hooks.

#include <cstring>

#include "pc/machine/interrupt_vectors.h"
#include "pc/machine/machine_state.h"
#include "pc/posix/host_process.h"

namespace pc {
namespace {

struct Current {
  Machine* machine = nullptr;
};
Current current;

}  // namespace

void MachineDeleter::operator()(Machine* machine) const {
  delete machine;
}

MachinePtr NewMachine(const MachineConfig& config) {
  MachinePtr m(new Machine());
  m->config = config;
  Machine* previous = current.machine;
  current.machine = m.get();
  DisplayInit();
  KeyboardInit();
  DosInit();
  EmsInit();
  VectorTableInit();
  current.machine = previous;
  return m;
}

Machine::~Machine() {
  Machine* previous = current.machine;
  current.machine = this;
  DosReleaseHostFiles();
  PrinterRelease();
  current.machine = previous == this ? nullptr : previous;
}

void Bind(Machine* machine) {
  current.machine = machine;
}

Machine& M() {
  return *current.machine;
}

bool IsBound() {
  return current.machine != nullptr;
}

uint8_t* Host(FarPtr p) {
  return &M().memory[Linear(p) & (kMemorySize - 1)];
}

uint8_t ReadByte(FarPtr p) {
  return *Host(p);
}

void WriteByte(FarPtr p, uint8_t v) {
  *Host(p) = v;
}

// A word may straddle the 64 KiB of a segment; each byte wraps on its own.
uint16_t ReadWord(FarPtr p) {
  const uint8_t lo = ReadByte(p);
  const uint8_t hi = ReadByte(Advance(p, 1));
  return static_cast<uint16_t>(lo | (hi << 8));
}

void WriteWord(FarPtr p, uint16_t v) {
  WriteByte(p, static_cast<uint8_t>(v));
  WriteByte(Advance(p, 1), static_cast<uint8_t>(v >> 8));
}

FarPtr ReadFarPtr(FarPtr p) {
  return {ReadWord(Advance(p, 2)), ReadWord(p)};
}

void WriteFarPtr(FarPtr p, FarPtr v) {
  WriteWord(p, v.offset);
  WriteWord(Advance(p, 2), v.segment);
}

void Interrupt(uint8_t vector, Registers& r) {
  switch (vector) {
    case 0x10:  // video services
      VideoInterrupt(r);
      break;
    case 0x11:  // equipment word
      EquipmentInterrupt(r);
      break;
    case 0x16:  // keyboard services
      KeyboardInterrupt(r);
      break;
    case 0x17:  // printer services
      PrinterInterrupt(r);
      break;
    case 0x21:  // DOS
      DosInterrupt(r);
      break;
    case 0x28:  // DOS idle
      IdleInterrupt(r);
      break;
    case 0x67:  // the EMS driver
      EmsInterrupt(r);
      break;
    default:  // no handler: an IRET, registers unchanged
      break;
  }
}

// A port no device answers reads as FFh; writes to it go nowhere.
uint8_t InPort(uint16_t port) {
  uint8_t value = 0xFF;
  if (DisplayReadPort(port, &value)) return value;
  return 0xFF;
}

void OutPort(uint16_t port, uint8_t value) {
  DisplayWritePort(port, value);
}

void DisableInterrupts() {
  M().interruptsEnabled = false;
}

void EnableInterrupts() {
  M().interruptsEnabled = true;
}

bool InterruptsEnabled() {
  return M().interruptsEnabled;
}

FarPtr StackPointer() {
  return M().stackPointer;
}

void SetStackPointer(FarPtr stack) {
  M().stackPointer = stack;
}

void SetFrontEnd(FrontEnd* frontEnd) {
  M().frontEnd = frontEnd;
}

HostChildEnd FrontEnd::RunHostChild(const HostChild& child) {
  return host::RunProcess(child, nullptr);
}

HostChildEnd RunHostChild(const HostChild& child) {
  if (M().frontEnd != nullptr) return M().frontEnd->RunHostChild(child);
  return host::RunProcess(child, nullptr);
}

}  // namespace pc
