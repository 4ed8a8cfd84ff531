// Key reading: GetKey idles through DOS (interrupt 28h) between console
// polls and reports extended keys by scan code and the extendedKey flag;
// the initialisation takes the monochrome flag and the console's retrace
// wait from the display.
#include "screen/key_input.h"

#include "pc/console.h"
#include "pc/machine.h"

namespace screen {

KeyInputState keyInput = {false, false, true};

namespace {

// Monochrome text mode 7 at start.
bool DetectMonoDisplay() {
  pc::Registers r;
  r.ax = 0x0F00;
  pc::Interrupt(0x10, r);
  return r.AL() == 7;
}

// The three EGA/VGA probes, all made; the console waits for the retrace only
// on a colour display whose BIOS answers none of them (a CGA).
void SetSnowCheckFromAdapter() {
  bool answered = false;
  pc::Registers r;
  r.ax = 0x1C00;
  r.cx = 0x0007;
  pc::Interrupt(0x10, r);
  if (r.AL() == 0x1C) answered = true;
  r = pc::Registers{};
  r.ax = 0x1200;
  r.bx = 0x0032;
  pc::Interrupt(0x10, r);
  if (r.AL() == 0x12) answered = true;
  r = pc::Registers{};
  r.ax = 0x1200;
  r.bx = 0x0010;
  r.cx = 0xFFFF;
  pc::Interrupt(0x10, r);
  if (r.cx != 0xFFFF) answered = true;
  pc::ConsoleSetRetraceWait(!keyInput.monoFlag && !answered);
}

}  // namespace

void KeyInputUnitInit() {
  keyInput.extendedKey = false;
  keyInput.insertMode = true;
  keyInput.monoFlag = DetectMonoDisplay();
  SetSnowCheckFromAdapter();
}

uint8_t GetKey() {
  for (;;) {
    pc::Registers r;
    pc::Interrupt(0x28, r);  // DOS idle: background work while we wait
    if (pc::ConsoleKeyAvailable()) break;
  }
  const uint8_t ch = pc::ConsoleReadKey();
  if (ch != 0) {
    keyInput.extendedKey = false;
    return ch;
  }
  keyInput.extendedKey = true;
  return pc::ConsoleReadKey();
}

void WriteAt(uint8_t x, uint8_t y, const LenString& s) {
  pc::ConsoleGotoXY(x, y);
  pc::ConsoleWrite(s.text, s.length);
}

LenString UpperStr(const LenString& s) {
  LenString u = s;
  for (int i = 1; i <= u.length; ++i) {
    const uint8_t ch = u.At(i);
    if (ch >= 'a' && ch <= 'z') u.SetAt(i, static_cast<uint8_t>(ch - 0x20));
  }
  return u;
}

void SetNormalCursor() {
  pc::Registers r;
  r.ax = 0x0100;
  r.cx = keyInput.monoFlag ? 0x0C0D : 0x0607;
  pc::Interrupt(0x10, r);
}

}  // namespace screen
