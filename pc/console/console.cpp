// The text console: a text window with its own cursor (the BIOS cursor,
// counted from the window), the current text attribute, writes at the cursor
// straight into video memory, line insert and delete, the text-mode switch,
// keys, delays, the Ctrl-Break check, the retrace wait and standard output.

#include "pc/console/console.h"

#include <cstring>

#include "pc/bios/data_area.h"
#include "pc/bios/video_probes.h"
#include "pc/machine/machine_state.h"
#include "pc/machine/process_end.h"

namespace pc {
namespace {

ConsoleState& C() {
  return M().console;
}

uint8_t CursorColumnAbs() {
  return bda::Byte(bda::kCursorPositions + bda::Byte(bda::kActivePage) * 2);
}
uint8_t CursorRowAbs() {
  return bda::Byte(bda::kCursorPositions + bda::Byte(bda::kActivePage) * 2 + 1);
}

// Moves the BIOS cursor to an absolute 0-based cell.
void SetCursorAbs(uint8_t column, uint8_t row) {
  Registers r;
  r.SetAH(0x02);
  r.SetBH(bda::Byte(bda::kActivePage));
  r.SetDL(column);
  r.SetDH(row);
  Interrupt(0x10, r);
}

uint8_t VideoMode() {
  Registers r;
  r.SetAH(0x0F);
  Interrupt(0x10, r);
  return r.AL();
}

// The console's own wait for the display's retrace before one access.
void WaitRetrace() {
  DisableInterrupts();
  for (int guard = 0; guard < 64; ++guard) {
    const uint8_t status = InPort(0x3DA);
    if (status & 0x08) return;
    if ((status & 0x01) == 0) break;
  }
  for (int guard = 0; guard < 64; ++guard) {
    if (InPort(0x3DA) & 0x01) return;
  }
}

FarPtr Cell(uint8_t column, uint8_t row) {
  return {ActiveVideoSegment(),
          static_cast<uint16_t>(bda::Word(bda::kPageStart) + row * 160 + column * 2)};
}

void PutCell(uint8_t column, uint8_t row, uint16_t word) {
  if (C().retraceWait) WaitRetrace();
  WriteWord(Cell(column, row), word);
  if (C().retraceWait) EnableInterrupts();
}

uint16_t GetCell(uint8_t column, uint8_t row) {
  if (C().retraceWait) WaitRetrace();
  const uint16_t word = ReadWord(Cell(column, row));
  if (C().retraceWait) EnableInterrupts();
  return word;
}

uint16_t Blank() {
  return static_cast<uint16_t>((C().attribute << 8) | ' ');
}

void BlankRow(uint8_t row) {
  for (uint8_t x = C().windowLeft; x <= C().windowRight; ++x) PutCell(x, row, Blank());
}

void CopyRow(uint8_t from, uint8_t to) {
  for (uint8_t x = C().windowLeft; x <= C().windowRight; ++x) PutCell(x, to, GetCell(x, from));
}

// Rows first..last of the window move up one; the last becomes blank.
void ScrollUp(uint8_t first, uint8_t last) {
  for (uint8_t y = first; y < last; ++y) CopyRow(static_cast<uint8_t>(y + 1), y);
  BlankRow(last);
}

// Rows first..last of the window move down one; the first becomes blank.
void ScrollDown(uint8_t first, uint8_t last) {
  for (uint8_t y = last; y > first; --y) CopyRow(static_cast<uint8_t>(y - 1), y);
  BlankRow(first);
}

// One character at the cursor, without the break check.
void PutChar(uint8_t ch) {
  uint8_t x = CursorColumnAbs();
  uint8_t y = CursorRowAbs();
  switch (ch) {
    case 7:  // bell
      ++C().bells;
      return;
    case 8:  // backspace: one column left within the window
      if (x > C().windowLeft) --x;
      break;
    case 10:  // line feed
      ++y;
      break;
    case 13:  // carriage return
      x = C().windowLeft;
      break;
    default:
      PutCell(x, y, static_cast<uint16_t>((C().attribute << 8) | ch));
      ++x;
      if (x > C().windowRight) {
        x = C().windowLeft;
        ++y;
      }
      break;
  }
  if (y > C().windowBottom) {
    ScrollUp(C().windowTop, C().windowBottom);
    y = C().windowBottom;
  }
  SetCursorAbs(x, y);
}

void FullWindow() {
  C().windowLeft = 0;
  C().windowTop = 0;
  C().windowRight = 79;
  C().windowBottom = static_cast<uint8_t>(ActiveRows() - 1);
}

// On when not in mode 7 and none of the three EGA/VGA probes answers.
bool RetraceWaitRule() {
  const bool answered = AnyEgaVgaProbeAnswers();
  return NeedsRetraceWait(VideoMode() == 7, answered);
}

uint16_t ModeFound() {
  const uint16_t mode = VideoMode();
  return ActiveRows() > 25 ? static_cast<uint16_t>(mode | kFont8x8) : mode;
}

// The break check at a key read or a console write: with the Ctrl-Break
// flag set, "^C" and a line end, then ExitProgram(255).
void CheckBreak() {
  if (!C().breakCheck || !M().keyboard.breakPending) return;
  M().keyboard.breakPending = false;
  bda::SetByte(bda::kBreakFlag, bda::Byte(bda::kBreakFlag) & 0x7F);
  bda::SetWord(bda::kKeyHead, bda::Word(bda::kKeyTail));
  C().pendingScanValid = false;
  for (uint8_t ch : {'^', 'C', '\r', '\n'}) PutChar(ch);
  ExitProgram(255);
}

}  // namespace

void ConsoleInit() {
  const uint8_t mode = VideoMode();
  if (mode > 3 && mode != 7) {
    Registers r;
    r.ax = 0x0003;
    Interrupt(0x10, r);
  }
  ConsoleState& c = C();
  FullWindow();
  c.attribute = static_cast<uint8_t>(GetCell(CursorColumnAbs(), CursorRowAbs()) >> 8) & 0x7F;
  c.startAttr = c.attribute;
  c.mode = ModeFound();
  c.retraceWait = RetraceWaitRule();
  c.breakCheck = true;
  c.pendingScan = 0;
  c.pendingScanValid = false;
  c.bells = 0;
}

namespace console {

bool KeyAvailable() {
  if (C().pendingScanValid) return true;
  Registers r;
  r.SetAH(0x01);
  Interrupt(0x16, r);
  return !r.zero;
}

uint8_t ReadKey() {
  CheckBreak();
  if (C().pendingScanValid) {
    C().pendingScanValid = false;
    return C().pendingScan;
  }
  Registers r;
  r.SetAH(0x00);
  Interrupt(0x16, r);
  CheckBreak();
  if (r.AL() == 0) {
    C().pendingScan = r.AH();
    C().pendingScanValid = r.AH() != 0;
  }
  return r.AL();
}

void Write(std::string_view text) {
  Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void Write(const uint8_t* text, std::size_t count) {
  CheckBreak();
  for (std::size_t i = 0; i < count; ++i) PutChar(text[i]);
}

void WriteChar(uint8_t ch) {
  Write(&ch, 1);
}

void SetCursor(uint8_t x, uint8_t y) {
  const int column = C().windowLeft + x - 1;
  const int row = C().windowTop + y - 1;
  if (x < 1 || y < 1 || column > C().windowRight || row > C().windowBottom) return;
  SetCursorAbs(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
}

uint8_t CursorColumn() {
  return static_cast<uint8_t>(CursorColumnAbs() - C().windowLeft + 1);
}

uint8_t CursorRow() {
  return static_cast<uint8_t>(CursorRowAbs() - C().windowTop + 1);
}

// A window that does not fit the screen is refused; a new one puts the cursor home.
void SetWindow(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2) {
  if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > 80 || y2 > ActiveRows()) return;
  C().windowLeft = static_cast<uint8_t>(x1 - 1);
  C().windowTop = static_cast<uint8_t>(y1 - 1);
  C().windowRight = static_cast<uint8_t>(x2 - 1);
  C().windowBottom = static_cast<uint8_t>(y2 - 1);
  SetCursorAbs(C().windowLeft, C().windowTop);
}

// Both act on the rows from the cursor's to the window's last; a cursor
// outside the window's rows leaves the screen alone.
static bool CursorRowInWindow() {
  return CursorRowAbs() >= C().windowTop && CursorRowAbs() <= C().windowBottom;
}

void InsertLine() {
  if (CursorRowInWindow()) ScrollDown(CursorRowAbs(), C().windowBottom);
}

void DeleteLine() {
  if (CursorRowInWindow()) ScrollUp(CursorRowAbs(), C().windowBottom);
}

void Clear() {
  for (uint8_t y = C().windowTop; y <= C().windowBottom; ++y) BlankRow(y);
  SetCursorAbs(C().windowLeft, C().windowTop);
}

uint8_t Attribute() {
  return C().attribute;
}

void SetAttribute(uint8_t attr) {
  C().attribute = attr;
}

void SetForeground(uint8_t colour) {
  C().attribute = static_cast<uint8_t>((C().attribute & 0x70) | (colour & 0x0F));
}

// Mode 3 or 7 through the BIOS, then the 8x8 font when asked for (where the
// adapter has one); the start-up attribute, the whole screen as the window
// and the retrace wait by its rule come back with it.
void TextMode(uint16_t mode) {
  Registers r;
  r.ax = static_cast<uint8_t>(mode);
  Interrupt(0x10, r);
  if (mode & kFont8x8) {
    Registers f;
    f.ax = 0x1112;
    f.bx = 0x0000;
    Interrupt(0x10, f);
  }
  C().attribute = C().startAttr;
  FullWindow();
  C().retraceWait = RetraceWaitRule();
  C().mode = ModeFound();
}

uint16_t CurrentMode() {
  return C().mode;
}

void Delay(unsigned milliseconds) {
  if (M().frontEnd != nullptr) M().frontEnd->Delay(milliseconds);
}

void SetRetraceWait(bool on) {
  C().retraceWait = on;
}

bool RetraceWait() {
  return C().retraceWait;
}

void SetBreakCheck(bool on) {
  C().breakCheck = on;
}

unsigned BellCount() {
  return C().bells;
}

}  // namespace console

void SetStdOutSink(std::function<void(std::string_view)> sink) {
  C().stdOutSink = std::move(sink);
}

void StdOutWrite(std::string_view text) {
  if (C().stdOutSink) {
    C().stdOutSink(text);
  } else {
    console::Write(text);
  }
}

}  // namespace pc
