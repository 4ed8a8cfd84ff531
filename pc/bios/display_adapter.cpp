// The display adapters and their video BIOS: INT 10h as each adapter's own
// BIOS answers it, the equipment word (INT 11h), the display bytes of the
// BIOS data area and the CGA status and mode-control ports.

#include <cstring>

#include "pc/bios/data_area.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

// clang-format off
// What each adapter's BIOS offers. A function an adapter lacks leaves every
// register as it was, which is what the program's display probes rely on.
//
// | adapter    | mode | 1Ah code | 12h/10h info | 1Ch | 12h/32h | 1003h | 1112h | 0040:0084 | INT 11h 4-5 |
// |------------|------|----------|--------------|-----|---------|-------|-------|-----------|-------------|
// | MDA        | 7    | -        | -            | -   | -       | -     | -     | stays 0   | 11b         |
// | CGA        | 3    | -        | -            | -   | -       | -     | -     | stays 0   | 10b         |
// | EGA colour | 3    | -        | BH 0, BL 3   | -   | -       | yes   | 43    | rows - 1  | 10b         |
// | EGA mono   | 7    | -        | BH 1, BL 3   | -   | -       | yes   | 43    | rows - 1  | 11b         |
// | VGA colour | 3    | 08h      | BH 0, BL 3   | yes | yes     | yes   | 50    | rows - 1  | 10b         |
// | VGA mono   | 7    | 07h      | BH 1, BL 3   | yes | yes     | yes   | 50    | rows - 1  | 11b         |
// | MCGA colour| 3    | 0Ch      | -            | -   | yes     | yes   | -     | rows - 1  | 10b         |
// | MCGA mono  | 7    | 0Bh      | -            | -   | yes     | yes   | -     | rows - 1  | 11b         |
//
// The EGA information answer gives 256 KiB (BL 3), no feature bits (CH 0)
// and the switch setting of the attached display in CL (09h enhanced colour,
// 0Bh monochrome), so CX always changes from FFFFh. The equipment word's
// start-up video bits are 10b (80x25 colour) on every colour adapter, the
// EGA included, as its BIOS reports a colour display there; 11b on the mono
// ones. The CGA's blinking follows bit 5 of port 3D8h; the others' the
// blink/intensity switch 1003h.
struct Traits {
  bool mono;
  uint8_t displayCode;      // 0: no display combination service
  bool egaInformation;
  bool stateSize;
  bool videoAddressing;
  bool blinkSwitch;
  int fontRows;             // rows with the 8x8 font; 0: no such font service
  bool keepsRows;           // maintains 0040:0084
  uint8_t charHeight;       // scan lines of the normal character cell
};

constexpr Traits kTraits[] = {
    /* kMda        */ {true, 0x00, false, false, false, false, 0, false, 14},
    /* kCga        */ {false, 0x00, false, false, false, false, 0, false, 8},
    /* kEgaColour  */ {false, 0x00, true, false, false, true, 43, true, 14},
    /* kEgaMono    */ {true, 0x00, true, false, false, true, 43, true, 14},
    /* kVgaColour  */ {false, 0x08, true, true, true, true, 50, true, 16},
    /* kVgaMono    */ {true, 0x07, true, true, true, true, 50, true, 16},
    /* kMcgaColour */ {false, 0x0C, false, false, true, true, 0, true, 16},
    /* kMcgaMono   */ {true, 0x0B, false, false, true, true, 0, true, 16},
};
// clang-format on

const Traits& T() {
  return kTraits[static_cast<int>(M().display.adapter)];
}

constexpr uint16_t kEquipmentBase = 0x4201;    // one diskette drive, one serial, one printer
constexpr uint16_t kEquipmentColour = 0x0020;  // bits 4-5 = 10b: 80x25 colour
constexpr uint16_t kEquipmentMono = 0x0030;    // bits 4-5 = 11b: 80x25 monochrome
constexpr uint8_t kCgaModeText80Blink = 0x29;  // 80x25 text, video on, blinking

uint8_t NormalMode() {
  return T().mono ? 7 : 3;
}

bool AdapterHasMode(uint8_t mode) {
  if (T().mono) return mode == 7;
  return mode == 2 || mode == 3;
}

void SetCursorShapeBytes(uint8_t start, uint8_t end) {
  bda::SetByte(bda::kCursorStart, start);
  bda::SetByte(bda::kCursorEnd, end);
}

// The default cursor of a text mode: the last two scan lines but one.
void SetDefaultCursor() {
  if (T().mono && M().display.rows == 25) {
    SetCursorShapeBytes(0x0B, 0x0C);
  } else {
    SetCursorShapeBytes(0x06, 0x07);
  }
}

void SetRowsInBios() {
  if (T().keepsRows) bda::SetByte(bda::kRowsMinusOne, static_cast<uint8_t>(M().display.rows - 1));
  const uint16_t page = static_cast<uint16_t>(M().display.rows * 160);
  bda::SetWord(bda::kPageBytes, page <= 4096 ? 4096 : static_cast<uint16_t>((page + 255) & ~255));
}

// AH=00h: set a text mode the adapter has; bit 7 keeps video memory (EGA on).
void SetMode(uint8_t requested) {
  const uint8_t mode = requested & 0x7F;
  if (!AdapterHasMode(mode)) return;
  DisplayAdapterState& d = M().display;
  d.rows = 25;
  d.blinkEnabled = true;
  d.cgaModeControl = mode == 2 ? 0x2D : kCgaModeText80Blink;
  const bool keep = (requested & 0x80) != 0 && T().egaInformation;
  if (!keep) {
    const uint16_t segment = mode == 7 ? kMonoVideoSegment : kColourVideoSegment;
    for (uint32_t i = 0; i < 0x8000; i += 2) WriteWord({segment, static_cast<uint16_t>(i)}, 0x0720);
  }
  bda::SetByte(bda::kVideoMode, mode);
  bda::SetWord(bda::kColumns, 80);
  bda::SetWord(bda::kPageStart, 0);
  for (uint16_t i = 0; i < 16; ++i) bda::SetByte(bda::kCursorPositions + i, 0);
  bda::SetByte(bda::kActivePage, 0);
  bda::SetWord(bda::kCrtcPort, mode == 7 ? 0x3B4 : 0x3D4);
  bda::SetByte(bda::kModeControl, mode == 7 ? 0x29 : d.cgaModeControl);
  if (T().keepsRows) bda::SetWord(bda::kCharHeight, T().charHeight);
  SetRowsInBios();
  SetDefaultCursor();
}

// AX=1112h: the 8x8 font with the rows recomputed (43 on EGA, 50 on VGA).
void LoadFont8x8() {
  M().display.rows = T().fontRows;
  bda::SetWord(bda::kCharHeight, 8);
  SetRowsInBios();
  SetCursorShapeBytes(0x06, 0x07);
}

// AH=12h BL=10h: the EGA information answer.
void EgaInformation(Registers& r) {
  r.SetBH(T().mono ? 1 : 0);
  r.SetBL(3);
  r.SetCH(0);
  r.SetCL(T().mono ? 0x0B : 0x09);
}

// AH=1Ch AL=00h: the size of a video state buffer, in 64-byte blocks, for
// the state parts named by CX (hardware 70 bytes, BIOS data 32, DAC 772).
void VideoStateSize(Registers& r) {
  unsigned bytes = 0;
  if (r.cx & 1) bytes += 70;
  if (r.cx & 2) bytes += 32;
  if (r.cx & 4) bytes += 772;
  r.SetAL(0x1C);
  r.bx = static_cast<uint16_t>((bytes + 63) / 64);
}

// AH=10h: only the blink/intensity switch (AL=03h) is modelled.
void PaletteService(Registers& r) {
  if (!T().blinkSwitch || r.AL() != 0x03) return;
  if (r.BL() == 0) {
    M().display.blinkEnabled = false;
  } else if (r.BL() == 1) {
    M().display.blinkEnabled = true;
  }
}

// AH=11h: only the 8x8 font with mode recalculation (AL=12h).
void FontService(Registers& r) {
  if (T().fontRows == 0 || r.AL() != 0x12) return;
  LoadFont8x8();
}

// AH=12h: alternate select; EGA information (BL=10h), video addressing (BL=32h).
void AlternateSelect(Registers& r) {
  if (r.BL() == 0x10) {
    if (T().egaInformation) EgaInformation(r);
  } else if (r.BL() == 0x32) {
    if (T().videoAddressing) r.SetAL(0x12);
  }
}

// AH=1Ah: the display combination code (read with AL=00h).
void DisplayCombination(Registers& r) {
  if (T().displayCode == 0 || r.AL() != 0x00) return;
  r.SetAL(0x1A);
  r.SetBL(T().displayCode);
  r.SetBH(0x00);
}

}  // namespace

void DisplayInit() {
  DisplayAdapterState& d = M().display;
  d.adapter = M().config.adapter;
  d.mono = T().mono;
  d.blinkEnabled = true;
  d.cgaModeControl = kCgaModeText80Blink;
  d.statusReads = 0;
  d.rows = 25;
  bda::SetWord(bda::kEquipment, kEquipmentBase | (T().mono ? kEquipmentMono : kEquipmentColour));
  bda::SetByte(bda::kEgaInfo, T().egaInformation ? (T().mono ? 0x62 : 0x60) : 0);
  bda::SetByte(bda::kEgaSwitches, T().egaInformation ? (T().mono ? 0x0B : 0x09) : 0);
  SetMode(NormalMode());
  if (T().fontRows != 0 && M().config.rows == T().fontRows) LoadFont8x8();
}

void VideoInterrupt(Registers& r) {
  switch (r.AH()) {
    case 0x00:  // set video mode
      SetMode(r.AL());
      break;
    case 0x01:  // set cursor shape: CH start (bit 5 off), CL end
      SetCursorShapeBytes(r.CH(), r.CL());
      break;
    case 0x02:  // set cursor position of page BH
      if (r.BH() < 8) {
        bda::SetByte(bda::kCursorPositions + r.BH() * 2, r.DL());
        bda::SetByte(bda::kCursorPositions + r.BH() * 2 + 1, r.DH());
      }
      break;
    case 0x03:  // read cursor position of page BH and the shape
      if (r.BH() < 8) {
        r.SetDL(bda::Byte(bda::kCursorPositions + r.BH() * 2));
        r.SetDH(bda::Byte(bda::kCursorPositions + r.BH() * 2 + 1));
      }
      r.SetCH(bda::Byte(bda::kCursorStart));
      r.SetCL(bda::Byte(bda::kCursorEnd));
      break;
    case 0x0F:  // current mode, columns, active page
      r.SetAL(bda::Byte(bda::kVideoMode));
      r.SetAH(static_cast<uint8_t>(bda::Word(bda::kColumns)));
      r.SetBH(bda::Byte(bda::kActivePage));
      break;
    case 0x10:  // palette: blink/intensity
      PaletteService(r);
      break;
    case 0x11:  // character generator: the 8x8 font
      FontService(r);
      break;
    case 0x12:  // alternate select: EGA information, video addressing
      AlternateSelect(r);
      break;
    case 0x1A:  // display combination code
      DisplayCombination(r);
      break;
    case 0x1C:  // video state buffer size
      if (T().stateSize && r.AL() == 0x00) VideoStateSize(r);
      break;
    default:  // not offered: registers unchanged
      break;
  }
}

void EquipmentInterrupt(Registers& r) {
  r.ax = bda::Word(bda::kEquipment);
}

// Port 3DAh (3BAh on the mono adapters): the retrace bits run through a
// cycle of four reads (none, horizontal, none, both), so that every wait on
// them ends within a few reads. Port 3D8h exists on the CGA only.
bool DisplayReadPort(uint16_t port, uint8_t* value) {
  const uint16_t status = T().mono ? 0x3BA : 0x3DA;
  if (port != status) return false;
  static constexpr uint8_t kCycle[4] = {0x00, 0x01, 0x00, 0x09};
  *value = kCycle[M().display.statusReads++ & 3];
  return true;
}

bool DisplayWritePort(uint16_t port, uint8_t value) {
  if (port != 0x3D8 || M().display.adapter != Adapter::kCga) return false;
  M().display.cgaModeControl = value;
  bda::SetByte(bda::kModeControl, value);
  return true;
}

uint16_t ActiveVideoSegment() {
  return bda::Byte(bda::kVideoMode) == 7 ? kMonoVideoSegment : kColourVideoSegment;
}

int ActiveRows() {
  return M().display.rows;
}

ScreenView ViewScreen() {
  ScreenView v;
  const DisplayAdapterState& d = M().display;
  v.cells = Host({ActiveVideoSegment(), bda::Word(bda::kPageStart)});
  v.rows = d.rows;
  v.columns = 80;
  v.mono = d.mono;
  v.blinkEnabled = d.adapter == Adapter::kCga ? (d.cgaModeControl & 0x20) != 0 : d.blinkEnabled;
  const uint8_t page = bda::Byte(bda::kActivePage) & 7;
  v.cursorColumn = bda::Byte(bda::kCursorPositions + page * 2) + 1;
  v.cursorRow = bda::Byte(bda::kCursorPositions + page * 2 + 1) + 1;
  const uint8_t start = bda::Byte(bda::kCursorStart);
  v.cursorVisible = (start & 0x20) == 0;
  v.cursorStart = start & 0x1F;
  v.cursorEnd = bda::Byte(bda::kCursorEnd) & 0x1F;
  v.videoMode = bda::Byte(bda::kVideoMode);
  return v;
}

}  // namespace pc
