// The screen writer: one store per cell straight into text video memory,
// with the CGA retrace wait where the display needs it, plus the BIOS probes
// that classify the display and the switch of attribute bit 7.
#include "screen/screen_writer.h"

#include <algorithm>

#include "pc/bios/data_area.h"
#include "pc/bios/video_probes.h"
#include "pc/machine/machine.h"

namespace screen {

// Turns strings, fills, rectangles and frames into stores to text video memory. The drawing
// functions all end in StoreRun, which clips at the screen's last cell and passes one cell at a
// time to StoreCell. They share screenWriter, which ScreenUnitInit sets from the display, so that
// call comes before the first write and again after a change of display; until then the values
// here mean colour memory without a wait. The probes and the bit 7 switch leave that state alone.
ScreenWriterState screenWriter = {pc::kColourVideoSegment, false};

namespace {

constexpr uint16_t kCgaStatusPort = 0x3DA;
constexpr uint16_t kCgaModePort = 0x3D8;
constexpr uint8_t kVerticalRetrace = 0x08;
constexpr uint8_t kHorizontalRetrace = 0x01;
constexpr uint8_t kBlank = 0x20;
constexpr uint32_t kSegmentBytes = 0x8000;  // video memory reachable from videoSegment

enum class CellPart { kWord, kCharacter, kAttribute };

// One access to one cell, preceded by the retrace wait when the display needs it.
void StoreCell(uint32_t offset, CellPart part, uint8_t ch, uint8_t attr) {
  // The wait is taken per cell, not per run, because the gap it finds is good for one access.
  if (screenWriter.retraceWait) WaitForRetrace();
  uint8_t* cell = pc::Host({screenWriter.videoSegment, static_cast<uint16_t>(offset)});
  switch (part) {
    case CellPart::kWord:
      cell[0] = ch;
      cell[1] = attr;
      break;
    case CellPart::kCharacter:
      cell[0] = ch;
      break;
    case CellPart::kAttribute:
      cell[1] = attr;
      break;
  }
  // Ends the interrupt lock that WaitForRetrace began. With the wait in force, interrupts are on
  // afterwards even if the caller had them off.
  if (screenWriter.retraceWait) pc::EnableInterrupts();
}

// Count consecutive cells from (x, y) on; chars is null for attribute-only writes.
// Cells past the screen's last one are cut off.
void StoreRun(uint8_t x, uint8_t y, CellPart part, const uint8_t* chars, uint8_t attr,
              uint32_t count) {
  const uint32_t limit = VideoAreaBytes();
  // In 32 bits an offset near FFFFh grows past the limit instead of coming round to the first
  // cell.
  uint32_t offset = CellAddress(x, y);
  for (uint32_t i = 0; i < count; ++i, offset += 2) {
    // Offsets only grow, so the first cell past the limit ends the run. With 25 rows the limit is
    // 4000: the cell at 3998 is stored, the one at 4000 is not.
    if (offset + 2 > limit) return;
    StoreCell(offset, part, chars ? chars[i] : 0, attr);
  }
}

LenString OneChar(uint8_t ch) {
  return FillString(ch, 1);
}

}  // namespace

void ScreenUnitInit() {
  // Mode 7 has its text at B000h and takes no wait, so the EGA/VGA probes are not run for it.
  if (GetVideoMode() == 7) {
    screenWriter.videoSegment = pc::kMonoVideoSegment;
    screenWriter.retraceWait = false;
    return;
  }
  screenWriter.videoSegment = pc::kColourVideoSegment;
  screenWriter.retraceWait = pc::NeedsRetraceWait(false, IsEgaOrVga());
}

// Both ways out leave interrupts off, so that no handler can run between the end of the wait and
// the store.
void WaitForRetrace() {
  pc::DisableInterrupts();
  for (;;) {
    const uint8_t status = pc::InPort(kCgaStatusPort);
    // The vertical retrace lasts long enough to start an access at any point in it.
    if (status & kVerticalRetrace) return;
    // A horizontal retrace already under way may be nearly over, so it is left to pass and the
    // loop below catches the next one at its start.
    if (!(status & kHorizontalRetrace)) break;
  }
  // Outside any retrace now: the access may start with the next horizontal one.
  while (!(pc::InPort(kCgaStatusPort) & kHorizontalRetrace)) {
  }
}

uint16_t CellAddress(uint8_t x, uint8_t y) {
  // No range check: column 81 is column 1 of the next row, and (0, 1) gives -2, which becomes
  // FFFEh.
  return static_cast<uint16_t>((y - 1) * 160 + (x - 1) * 2);
}

uint8_t BiosRowsMinusOne() {
  const uint8_t rowsMinusOne = pc::bda::Byte(pc::bda::kRowsMinusOne);
  return rowsMinusOne < kFewestRows ? kStandardRows - 1 : rowsMinusOne;
}

uint32_t VideoAreaBytes() {
  // A BIOS value of 24 gives 25 * 160 = 4000 bytes, 49 gives 8000. The cap takes effect from 205
  // rows up (32800 bytes).
  return std::min<uint32_t>((BiosRowsMinusOne() + 1u) * 160u, kSegmentBytes);
}

uint8_t GetVideoMode() {
  pc::Registers r;
  r.ax = 0x0F00;
  pc::Interrupt(0x10, r);
  return r.AL();
}

// Asks the newest service first: the display combination, then the EGA information, then the
// equipment word. A BIOS without a service is known by registers that come back without the
// expected answer.
uint8_t AdapterClass() {
  pc::Registers r;
  r.ax = 0x1A00;  // read the display combination
  pc::Interrupt(0x10, r);
  // A BIOS that has the function returns 1Ah in AL and the active display's code in BL.
  if (r.AL() == 0x1A) {
    switch (r.BL()) {
      case 0x00:
        return 0;
      case 0x01:
        return 1;
      case 0x04:
        return 6;
      case 0x05:
        return 5;
      case 0x07:
        return 7;
      case 0x08:
        return 8;
      case 0x0A:
      case 0x0C:
        return 4;
      case 0x0B:
        return 3;
      default:
        return 2;
    }
  }
  r = pc::Registers{};
  r.ax = 0x1200;  // EGA information
  r.bx = 0x0010;
  pc::Interrupt(0x10, r);
  // An EGA BIOS puts its memory size, 0 to 3, in BL. BX still at 0010h therefore means that none
  // answered.
  if (r.bx == 0x0010) {
    pc::Registers e;
    pc::Interrupt(0x11, e);  // equipment word: initial video mode in bits 4 and 5
    return ((e.ax >> 4) & 3) == 3 ? 1 : 2;
  }
  r = pc::Registers{};
  r.ax = 0x1200;
  r.bx = 0x0010;
  pc::Interrupt(0x10, r);
  // BH is 0 when the EGA is in a colour mode and 1 when it is in a monochrome one.
  return r.BH() == 0 ? 6 : 5;
}

bool IsColourDisplay() {
  switch (AdapterClass()) {
    case 1:
    case 3:
    case 5:
    case 7:
      return false;
    default:
      break;
  }
  // A colour class is not enough: in mode 2 the display counts as having no colour.
  return GetVideoMode() != 2;
}

bool IsEgaOrVga() {
  return pc::EgaVgaProbeAnswers(1) || pc::EgaVgaProbeAnswers(2) || pc::EgaVgaProbeAnswers(3);
}

void BrightBackgroundOn(DisplayKind kind) {
  // The caller's kind decides, not a probe. Kinds other than these two change nothing.
  if (kind == DisplayKind::kColourWithoutEgaVga) {
    pc::OutPort(kCgaModePort, 0x09);  // 80 x 25 colour text, video on, blinking off
  } else if (kind == DisplayKind::kEgaOrVga) {
    pc::Registers r;
    r.ax = 0x1003;  // bit 7 selects background intensity
    r.bx = 0x0000;
    pc::Interrupt(0x10, r);
  }
}

void BrightBackgroundOff(DisplayKind kind) {
  if (kind == DisplayKind::kColourWithoutEgaVga) {
    // The port takes the whole mode byte at once, so the other bits are sent again; bit 5 is the
    // only difference from 09h.
    pc::OutPort(kCgaModePort, 0x29);  // the same with blinking on
  } else if (kind == DisplayKind::kEgaOrVga) {
    pc::Registers r;
    r.ax = 0x1003;  // bit 7 blinks
    r.bx = 0x0001;
    pc::Interrupt(0x10, r);
  }
}

ScreenAttr ComposeAttr(uint8_t fg, uint8_t bg) {
  // fg is not cut to four bits, so a value above 15 also sets background bits: 20 on 1 is 10h |
  // 14h = 14h. A bg of 17 loses its high bit and acts as 1.
  return static_cast<ScreenAttr>(((bg * 16) | fg) & 0xFF);
}

void WriteStrAttr(uint8_t x, uint8_t y, ScreenAttr attr, const LenString& s) {
  StoreRun(x, y, CellPart::kWord, s.text, attr, s.length);
}

void WriteChars(uint8_t x, uint8_t y, const LenString& s) {
  StoreRun(x, y, CellPart::kCharacter, s.text, 0, s.length);
}

void FillAttr(uint8_t x, uint8_t y, ScreenAttr attr, uint16_t count) {
  StoreRun(x, y, CellPart::kAttribute, nullptr, attr, count);
}

void WriteStrColours(uint8_t x, uint8_t y, uint8_t fg, uint8_t bg, const LenString& s) {
  // The cut limits the length, not the right edge: 80 characters from column 2 still end on the
  // next row.
  WriteStrAttr(x, y, ComposeAttr(fg, bg), Left(s, 80));
}

void WriteCentredColours(uint8_t x1, uint8_t x2, uint8_t y, uint8_t fg, uint8_t bg,
                         const LenString& s) {
  const LenString t = Left(s, 80);
  const int span = x2 - x1 + 1;
  uint8_t x = x1;
  // Halving rounds down, so an odd spare column goes right: 19 characters in 1 to 80 leave 61, and
  // 1 + 30 = 31. Text as wide as the span or wider starts at x1.
  if (t.length < span) x = static_cast<uint8_t>(x1 + (span - t.length) / 2);
  WriteStrColours(x, y, fg, bg, t);
}

void SetAreaAttr(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t fg, uint8_t bg) {
  const ScreenAttr attr = ComposeAttr(fg, bg);
  // The width is taken modulo 256, so 0 to 255 gives 256, which is 0, and no cell changes.
  const uint16_t width = static_cast<uint8_t>(x2 - x1 + 1);
  // An int counter gets past a y2 of 255; a byte would come round to 0 and loop without end.
  for (int y = y1; y <= y2; ++y) FillAttr(x1, static_cast<uint8_t>(y), attr, width);
}

void ClearArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg, int16_t bg) {
  if (x2 > 80) x2 = 80;
  const ScreenAttr attr = ComposeAttr(static_cast<uint8_t>(fg), static_cast<uint8_t>(bg));
  // A negative width becomes a large byte, which RepeatChar turns into one blank: -1 is 255.
  const LenString blanks = RepeatChar(static_cast<uint8_t>(x2 - x1 + 1), kBlank);
  for (int y = y1; y <= y2; ++y) {
    WriteStrAttr(static_cast<uint8_t>(x1), static_cast<uint8_t>(y), attr, blanks);
  }
}

LenString RepeatChar(uint8_t count, uint8_t ch) {
  if (count > 80) return OneChar(ch);
  return FillString(ch, count);
}

LenString FillString(uint8_t ch, uint8_t count) {
  return Repeat(ch, count);
}

void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg, int16_t bg,
               int16_t style) {
  // Top left, top right, bottom left, bottom right, horizontal, vertical.
  static constexpr uint8_t kStyles[5][6] = {
      {0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
      {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA}, {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
      {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
  };
  uint8_t c[6];
  if (style >= 0 && style <= 4) {
    std::copy(kStyles[style], kStyles[style] + 6, c);
  } else {
    // The low byte of style is the character: 256 draws 00h and -1 draws FFh.
    std::fill(c, c + 6, static_cast<uint8_t>(style));
  }
  const ScreenAttr attr = ComposeAttr(static_cast<uint8_t>(fg), static_cast<uint8_t>(bg));
  const uint8_t left = static_cast<uint8_t>(x1);
  const uint8_t right = static_cast<uint8_t>(x2);
  const uint8_t inner = static_cast<uint8_t>(x1 + 1);
  // The run leaves out both corners: columns 10 to 15 need 15 - 10 - 1 = 4 characters.
  const LenString run = RepeatChar(static_cast<uint8_t>(x2 - x1 - 1), c[4]);

  WriteStrAttr(left, static_cast<uint8_t>(y1), attr, OneChar(c[0]));
  WriteStrAttr(inner, static_cast<uint8_t>(y1), attr, run);
  WriteStrAttr(right, static_cast<uint8_t>(y1), attr, OneChar(c[1]));
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    WriteStrAttr(left, static_cast<uint8_t>(y), attr, OneChar(c[5]));
    WriteStrAttr(right, static_cast<uint8_t>(y), attr, OneChar(c[5]));
  }
  // The bottom is drawn last, so in a frame of one row its pieces replace those of the top.
  WriteStrAttr(left, static_cast<uint8_t>(y2), attr, OneChar(c[2]));
  WriteStrAttr(inner, static_cast<uint8_t>(y2), attr, run);
  WriteStrAttr(right, static_cast<uint8_t>(y2), attr, OneChar(c[3]));
}

void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg, int16_t bg,
             int16_t style) {
  // Clearing has to come first, or it would wipe out the frame, which lies inside the same area
  // one column in from each side.
  ClearArea(x1, y1, x2, y2, fg, bg);
  DrawFrame(static_cast<int16_t>(x1 + 1), y1, static_cast<int16_t>(x2 - 1), y2, fg, bg, style);
}

}  // namespace screen
