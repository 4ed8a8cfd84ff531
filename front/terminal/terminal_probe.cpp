// A small program for the terminal front end's own end-to-end tests: it shows
// every glyph of code page 437 and every attribute, echoes the key words it
// reads, shows progress in a long loop and ends in the ways the viewer ends.

#include <csignal>
#include <cstdio>
#include <vector>

#include "front/terminal/terminal.h"
#include "pc/console/console.h"
#include "pc/dos/process.h"
#include "pc/machine/machine.h"

namespace {

struct ProbeState {
  uint16_t segment = pc::kColourVideoSegment;
  bool blinkEnabled = false;
  bool cursorShown = true;
  int keyCount = 0;
};
ProbeState probe;

void Put(int row, int column, uint8_t ch, uint8_t attr) {
  const uint16_t offset = static_cast<uint16_t>(((row - 1) * 80 + (column - 1)) * 2);
  pc::WriteByte({probe.segment, offset}, ch);
  pc::WriteByte({probe.segment, static_cast<uint16_t>(offset + 1)}, attr);
}

void PutText(int row, int column, const char* text, uint8_t attr) {
  for (int i = 0; text[i] != '\0'; ++i) Put(row, column + i, static_cast<uint8_t>(text[i]), attr);
}

void SetBlink(bool on) {
  pc::Registers r;
  r.ax = 0x1003;
  r.SetBL(on ? 1 : 0);
  pc::Interrupt(0x10, r);
  probe.blinkEnabled = on;
}

void SetCursorShown(bool shown) {
  pc::Registers r;
  r.SetAH(0x01);
  r.cx = shown ? 0x0607 : 0x2000;
  pc::Interrupt(0x10, r);
  probe.cursorShown = shown;
}

// Rows 3..18: the 256 glyphs at columns 1..16 and the 256 attributes from
// column 20 on (background by row, foreground by column).
void DrawProbeScreen() {
  pc::console::SetAttribute(0x07);
  pc::console::Clear();
  PutText(1, 1, "terminal probe", 0x0F);
  for (int hi = 0; hi < 16; ++hi) {
    for (int lo = 0; lo < 16; ++lo) {
      Put(3 + hi, 1 + lo, static_cast<uint8_t>(hi * 16 + lo), 0x07);
      Put(3 + hi, 20 + lo * 3, 'x', static_cast<uint8_t>(hi * 16 + lo));
      Put(3 + hi, 21 + lo * 3, static_cast<uint8_t>("0123456789ABCDEF"[lo]),
          static_cast<uint8_t>(hi * 16 + lo));
    }
  }
  const pc::ScreenView view = pc::ViewScreen();
  char rows[32];
  std::snprintf(rows, sizeof rows, "rows %d", view.rows);
  PutText(20, 1, rows, 0x07);
  PutText(view.rows, 1, "last row", 0x70);
  PutText(view.rows, 73, "corner", 0x1F);
}

// Waits for a key as the viewer does (DOS idle, then the key check) and
// reads the whole key word.
uint16_t WaitKey() {
  while (!pc::console::KeyAvailable()) {
    pc::Registers idle;
    pc::Interrupt(0x28, idle);
  }
  pc::Registers r;
  r.SetAH(0x00);
  pc::Interrupt(0x16, r);
  return r.ax;
}

void ShowKey(uint16_t word) {
  char text[32];
  ++probe.keyCount;
  std::snprintf(text, sizeof text, "key %04X #%d", word, probe.keyCount);
  pc::console::SetAttribute(0x07);
  pc::console::SetCursor(1, 21);
  pc::console::Write(text);  // a console write: the break check happens here
}

// The screen given back to DOS as the viewer does at its end.
void RestoreProbeScreen() {
  SetBlink(true);
  SetCursorShown(true);
  pc::console::SetAttribute(0x07);
  pc::console::Clear();
}

// A long operation that only polls the keyboard (no delays, no key reads
// unless a key waits): a counter that the terminal shows while it runs; Esc
// stops it.
void LongWork() {
  char text[32];
  for (long i = 1; i <= 200000000; ++i) {
    if (i % 1000 == 0) {
      std::snprintf(text, sizeof text, "work %ld", i / 1000);
      PutText(22, 1, text, 0x07);
    }
    if (pc::console::KeyAvailable() && pc::console::ReadKey() == 27) {
      PutText(22, 20, "stopped", 0x07);
      return;
    }
  }
  PutText(22, 20, "done", 0x07);
}

// A crash by a host stack overflow: recursion without end (the limit only
// keeps compilers from seeing that).
volatile long recursionLimit = 1L << 40;
[[gnu::noinline]] long Recurse(long depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth >= recursionLimit) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

void ProbeExitHandler() {
  pc::StdOutWrite("probe exit handler ran\r\n");
}

void ProbeMain() {
  pc::ConsoleInit();
  probe = ProbeState{};
  probe.segment = pc::ViewScreen().mono ? pc::kMonoVideoSegment : pc::kColourVideoSegment;
  pc::SetExitHandler(ProbeExitHandler);
  if (pc::ArgumentCount() >= 1 && pc::Argument(1) == "rows50")
    pc::console::TextMode(3 + pc::kFont8x8);
  SetBlink(false);
  DrawProbeScreen();
  pc::console::SetCursor(10, 21);
  for (;;) {
    const uint16_t word = WaitKey();
    ShowKey(word);
    switch (word & 0xFF) {
      case 'q':  // the normal end
        RestoreProbeScreen();
        pc::ExitProgram(0);
      case 'v':  // the end with a message on the console
        RestoreProbeScreen();
        pc::console::Write("\r\nValid colours 0..18\r\n");
        pc::ExitProgram(0);
      case 'b':
        SetBlink(!probe.blinkEnabled);
        break;
      case 'h':
        SetCursorShown(!probe.cursorShown);
        break;
      case 'w':
        LongWork();
        break;
      case 'r':  // 25 rows <-> 50 rows
        pc::console::TextMode(pc::ViewScreen().rows == 50 ? 3 : 3 + pc::kFont8x8);
        SetBlink(probe.blinkEnabled);
        DrawProbeScreen();
        break;
      case 'd':
        pc::console::Delay(1500);
        PutText(22, 1, "delayed", 0x07);
        break;
      case 'k':  // a crash
        std::raise(SIGSEGV);
        break;
      case 'o':  // a crash by stack overflow
        Recurse(0);
        break;
      default:
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  static std::vector<uint8_t> blocks(book_sizes::kDescriptorBytes + book_sizes::kTextBytes, 0);
  static std::vector<uint8_t> fragments(book_sizes::kFragmentTableBytes, 0);
  pc::ProgramImage image;
  image.bookBlocks = blocks.data();
  image.fragmentTable = fragments.data();
  return pc::host::RunTerminal(argc, argv, image, ProbeMain);
}
