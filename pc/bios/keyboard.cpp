// The keyboard and its BIOS: the ring buffer of key words in the BIOS data
// area (scan code high, character low), INT 16h, the DOS idle interrupt 28h
// at which a front end takes in keys and shows the screen (and the printer
// port hands its target what it spooled), and Ctrl-Break.

#include "pc/bios/data_area.h"
#include "pc/bios/printer.h"
#include "pc/machine/machine_state.h"
#include "pc/machine/process_end.h"

namespace pc {
namespace {

uint16_t NextSlot(uint16_t offset) {
  offset = static_cast<uint16_t>(offset + 2);
  return offset >= bda::kKeyBufferEnd ? bda::kKeyBufferStart : offset;
}

uint16_t FirstKey() {
  return ReadWord({kBiosDataSegment, bda::Word(bda::kKeyHead)});
}

uint16_t TakeKey() {
  const uint16_t word = FirstKey();
  bda::SetWord(bda::kKeyHead, NextSlot(bda::Word(bda::kKeyHead)));
  return word;
}

void ClearBuffer() {
  bda::SetWord(bda::kKeyHead, bda::Word(bda::kKeyTail));
}

void Poll() {
  if (M().frontEnd != nullptr) M().frontEnd->Poll();
}

// While the program idles the printer port goes on with what it spooled,
// as a print spooler does at the idle interrupt.
void Idle() {
  PrinterIdle();
  if (M().frontEnd != nullptr) M().frontEnd->Idle();
}

// AH=00h/10h: waits for a key, idling until the front end delivers one.
// Without a front end no key can ever come: the run ends as a used-up key
// script ends it, rather than hang the host.
void ReadKey(Registers& r) {
  while (KeyBufferEmpty()) {
    if (M().frontEnd == nullptr) throw ScriptEnded{};
    Idle();
  }
  r.ax = TakeKey();
}

// AH=01h/11h: ZF clear and AX the key when one waits, which stays in the buffer.
void CheckKey(Registers& r) {
  Poll();
  if (KeyBufferEmpty()) {
    r.zero = true;
    return;
  }
  r.zero = false;
  r.ax = FirstKey();
}

}  // namespace

void KeyboardInit() {
  M().keyboard.breakPending = false;
  bda::SetWord(bda::kKeyBufferStartPtr, bda::kKeyBufferStart);
  bda::SetWord(bda::kKeyBufferEndPtr, bda::kKeyBufferEnd);
  bda::SetWord(bda::kKeyHead, bda::kKeyBufferStart);
  bda::SetWord(bda::kKeyTail, bda::kKeyBufferStart);
  bda::SetByte(bda::kShiftFlags, 0);
  bda::SetByte(bda::kBreakFlag, 0);
}

bool KeyBufferEmpty() {
  return bda::Word(bda::kKeyHead) == bda::Word(bda::kKeyTail);
}

bool PushKey(uint16_t keyWord) {
  const uint16_t tail = bda::Word(bda::kKeyTail);
  const uint16_t next = NextSlot(tail);
  if (next == bda::Word(bda::kKeyHead)) return false;
  WriteWord({kBiosDataSegment, tail}, keyWord);
  bda::SetWord(bda::kKeyTail, next);
  return true;
}

// As the BIOS does on Ctrl-Break: the buffer is emptied and given the word
// 0000h, the break bit of 0040:0071 is set, and the console's own break
// handler (INT 1Bh) notes it for its next key read or write.
void RaiseCtrlBreak() {
  ClearBuffer();
  PushKey(0x0000);
  bda::SetByte(bda::kBreakFlag, bda::Byte(bda::kBreakFlag) | 0x80);
  M().keyboard.breakPending = true;
}

void KeyboardInterrupt(Registers& r) {
  switch (r.AH()) {
    case 0x00:  // read key (waits)
    case 0x10:  // read key, enhanced keyboard
      ReadKey(r);
      break;
    case 0x01:  // key waiting?
    case 0x11:  // key waiting?, enhanced keyboard
      CheckKey(r);
      break;
    case 0x02:  // shift flags
      r.SetAL(bda::Byte(bda::kShiftFlags));
      break;
    case 0x05:  // store a key word (CX) in the buffer
      r.SetAL(PushKey(r.cx) ? 0 : 1);
      break;
    default:  // not offered
      break;
  }
}

void IdleInterrupt(Registers& /*r*/) {
  Idle();
}

}  // namespace pc
