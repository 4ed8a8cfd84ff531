// Key reading: GetKey idles through DOS (interrupt 28h) between console
// polls and reports extended keys by scan code and the extendedKey flag;
// the initialisation takes the monochrome flag and the console's retrace
// wait from the display.
#include "screen/key_input.h"

#include "pc/bios/key_codes.h"
#include "pc/bios/video_probes.h"
#include "pc/console/console.h"
#include "pc/machine/machine.h"
#include "screen/screen_writer.h"

namespace screen {

KeyInputState keyInput = {false, false};

namespace {

// Monochrome text mode 7 at start.
bool DetectMonoDisplay() {
  return GetVideoMode() == 7;
}

// The three EGA/VGA probes, every one of them made; the console waits for
// the retrace only on a colour display whose BIOS answers none of them (a CGA).
void SetSnowCheckFromAdapter() {
  pc::console::SetRetraceWait(pc::NeedsRetraceWait(keyInput.monoFlag, pc::AnyEgaVgaProbeAnswers()));
}

}  // namespace

void KeyInputUnitInit() {
  keyInput.extendedKey = false;
  keyInput.monoFlag = DetectMonoDisplay();
  SetSnowCheckFromAdapter();
}

uint8_t GetKey() {
  for (;;) {
    pc::Registers r;
    pc::Interrupt(0x28, r);  // DOS idle: background work while we wait
    if (pc::console::KeyAvailable()) break;
  }
  const uint8_t ch = pc::console::ReadKey();
  if (ch != 0) {
    keyInput.extendedKey = false;
    return ch;
  }
  keyInput.extendedKey = true;
  return pc::console::ReadKey();
}

bool PlainEscWaiting() {
  if (!pc::console::KeyAvailable()) return false;
  const uint8_t key = GetKey();
  return !keyInput.extendedKey && key == pc::key::kEsc;
}

}  // namespace screen
