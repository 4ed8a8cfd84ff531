// The display adapters' answers to the program's display probes, mode sets,
// the 8x8-font switches with the BIOS data area following, cursor shapes,
// the blink switches and the retrace port.

#include <gtest/gtest.h>

#include <cstring>

#include "pc/bios_data.h"
#include "pc/machine_state.h"

namespace pc {
namespace {

// Binds its machine for as long as it lives. A second fixture in the same scope takes over the
// binding, and calls then reach the newer machine. The destructor's body runs before the members
// are destroyed, so the unbinding precedes the machine's end.
struct Fixture {
  std::unique_ptr<Machine> machine;
  explicit Fixture(Adapter adapter, int rows = 25) {
    MachineConfig config;
    config.adapter = adapter;
    config.rows = rows;
    machine = NewMachine(config);
    Bind(machine.get());
  }
  ~Fixture() { Bind(nullptr); }
};

// Answers the registers as the video interrupt leaves them, so an argument that comes back
// unchanged shows that the function was not answered.
Registers Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  Interrupt(0x10, r);
  return r;
}

// Compares the carry and zero flags too, since a function that is not answered must leave them
// alone.
bool Same(const Registers& a, const Registers& b) {
  return a.ax == b.ax && a.bx == b.bx && a.cx == b.cx && a.dx == b.dx && a.si == b.si &&
         a.di == b.di && a.bp == b.bp && a.ds == b.ds && a.es == b.es && a.carry == b.carry &&
         a.zero == b.zero;
}

struct ProbeCase {
  Adapter adapter;
  const char* name;
  uint8_t displayCode;  // 0: the display combination is not answered
  int egaBh;            // -1: no EGA information answer
  bool stateSize;
  bool videoAddressing;
  // 2 is 80-column colour and 3 is monochrome, so 3 goes with mode 7 in the table.
  uint8_t equipmentVideo;  // bits 4-5 of the equipment word
  uint8_t mode;
  uint8_t rowsByte;  // 0040:0084 after start
};

const ProbeCase kProbeCases[] = {
    {Adapter::kMda, "MDA", 0, -1, false, false, 3, 7, 0},
    {Adapter::kCga, "CGA", 0, -1, false, false, 2, 3, 0},
    {Adapter::kEgaColour, "EGA colour", 0, 0, false, false, 2, 3, 24},
    {Adapter::kEgaMono, "EGA mono", 0, 1, false, false, 3, 7, 24},
    {Adapter::kVgaColour, "VGA colour", 0x08, 0, true, true, 2, 3, 24},
    {Adapter::kVgaMono, "VGA mono", 0x07, 1, true, true, 3, 7, 24},
    {Adapter::kMcgaColour, "MCGA colour", 0x0C, -1, false, true, 2, 3, 24},
    {Adapter::kMcgaMono, "MCGA mono", 0x0B, -1, false, true, 3, 7, 24},
};

TEST(DisplayProbes, EachAdapterAnswersAsItsBios) {
  for (const ProbeCase& c : kProbeCases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.adapter);
    // Display combination, as the adapter class probe makes it.
    Registers r = Call(0x1A00, 0xABCD);
    // BX went in as ABCDh. An adapter without this function leaves both that marker and AX as they
    // were, while one with it answers 1Ah in AL.
    if (c.displayCode != 0) {
      EXPECT_EQ(r.AL(), 0x1A);
      EXPECT_EQ(r.BL(), c.displayCode);
    } else {
      EXPECT_EQ(r.ax, 0x1A00);
      EXPECT_EQ(r.bx, 0xABCD);
    }
    // EGA information with BH 0, BL 10h: BX changes only where an EGA answers.
    r = Call(0x1200, 0x0010);
    if (c.egaBh >= 0) {
      EXPECT_NE(r.bx, 0x0010);
      EXPECT_EQ(r.BH(), c.egaBh);
      EXPECT_EQ(r.BL(), 3);                             // 256 KiB
      EXPECT_EQ(r.cx, c.egaBh == 0 ? 0x0009 : 0x000B);  // no features; the display's switches
    } else {
      EXPECT_EQ(r.bx, 0x0010);
    }
    // The three EGA/VGA probes.
    EXPECT_EQ(Call(0x1C00, 0, 0x0007).AL() == 0x1C, c.stateSize);
    // AL goes in as 0, and an adapter that knows the function answers with the function's number
    // in AL.
    EXPECT_EQ(Call(0x1200, 0x0032).AL() == 0x12, c.videoAddressing);
    // CX goes in as FFFFh, a value the answer never has here, so any change means an EGA or VGA is
    // present.
    EXPECT_EQ(Call(0x1200, 0x0010, 0xFFFF).cx != 0xFFFF, c.egaBh >= 0);
    // Equipment word, mode, rows byte.
    Registers e;
    Interrupt(0x11, e);
    EXPECT_EQ((e.ax >> 4) & 3, c.equipmentVideo);
    r = Call(0x0F00);
    EXPECT_EQ(r.AL(), c.mode);
    EXPECT_EQ(r.AH(), 80);
    EXPECT_EQ(bda::Byte(bda::kRowsMinusOne), c.rowsByte);
    EXPECT_EQ(ViewScreen().mono, c.mode == 7);
  }
}

TEST(DisplayProbes, UnansweredFunctionsLeaveEveryRegister) {
  struct Unanswered {
    Adapter adapter;
    uint16_t ax, bx, cx;
  };
  // Each row pairs an adapter with a function it does not answer. The CX values of FFFFh and 5678h
  // would show an answer written there.
  const Unanswered cases[] = {
      {Adapter::kMda, 0x1A00, 0x0000, 0x0000},
      {Adapter::kCga, 0x1200, 0x0010, 0xFFFF},
      {Adapter::kCga, 0x1200, 0x0032, 0x0000},
      {Adapter::kEgaColour, 0x1C00, 0x0000, 0x0007},
      {Adapter::kEgaColour, 0x1A00, 0x0000, 0x0000},
      {Adapter::kMcgaColour, 0x1200, 0x0010, 0xFFFF},
      {Adapter::kMcgaColour, 0x1112, 0x0000, 0x0000},
      {Adapter::kCga, 0x1003, 0x0000, 0x0000},
      {Adapter::kVgaColour, 0x4F00, 0x1234, 0x5678},
  };
  for (const Unanswered& u : cases) {
    Fixture f(u.adapter);
    Registers before;
    before.ax = u.ax;
    before.bx = u.bx;
    before.cx = u.cx;
    // Each register gets its own value, so a swap between two of them would be noticed as well as
    // a change. The carry is set because a handler that cleared it to report success would
    // otherwise go unseen.
    before.dx = 0x1111;
    before.si = 0x2222;
    before.di = 0x3333;
    before.bp = 0x4444;
    before.ds = 0x5555;
    before.es = 0x6666;
    before.carry = true;
    Registers r = before;
    Interrupt(0x10, r);
    EXPECT_TRUE(Same(r, before)) << "adapter " << static_cast<int>(u.adapter) << " ax " << std::hex
                                 << u.ax;
  }
}

TEST(DisplayModes, SetModeClearsVideoMemoryAndSetsTheBiosData) {
  Fixture f(Adapter::kVgaColour);
  // Offset 3998 is 24 * 160 + 79 * 2, the last cell of a screen of 25 rows. The first and last
  // cells together show that the clear covers the whole screen.
  WriteWord({kColourVideoSegment, 0}, 0x1F41);
  WriteWord({kColourVideoSegment, 3998}, 0x1F42);
  // Moves the cursor away from the top left corner, so that finding it there afterwards proves the
  // mode set homed it.
  Call(0x0200, 0, 0, 0x0A05);
  Call(0x0003);
  EXPECT_EQ(ReadWord({kColourVideoSegment, 0}), 0x0720);
  EXPECT_EQ(ReadWord({kColourVideoSegment, 3998}), 0x0720);
  EXPECT_EQ(bda::Byte(bda::kVideoMode), 3);
  EXPECT_EQ(bda::Word(bda::kColumns), 80);
  const ScreenView v = ViewScreen();
  EXPECT_EQ(v.cursorColumn, 1);
  EXPECT_EQ(v.cursorRow, 1);
  EXPECT_EQ(v.cells, Host({kColourVideoSegment, 0}));
}

TEST(DisplayModes, AModeTheAdapterLacksIsIgnored) {
  Fixture colour(Adapter::kCga);
  WriteWord({kColourVideoSegment, 0}, 0x1F41);
  Call(0x0007);
  EXPECT_EQ(Call(0x0F00).AL(), 3);
  // A mode that is refused must not clear the screen either.
  EXPECT_EQ(ReadWord({kColourVideoSegment, 0}), 0x1F41);
  Fixture mono(Adapter::kMda);
  Call(0x0003);
  EXPECT_EQ(Call(0x0F00).AL(), 7);
  // The MDA's screen lies in the monochrome segment, and the refused mode 3 has not moved the view
  // to the colour one.
  EXPECT_EQ(ViewScreen().cells, Host({kMonoVideoSegment, 0}));
}

TEST(DisplayModes, TheEightByEightFontGivesFortyThreeOrFiftyRows) {
  struct FontCase {
    Adapter adapter;
    int rows;
    uint8_t rowsByte;
  };
  const FontCase cases[] = {
      {Adapter::kEgaColour, 43, 42},  {Adapter::kEgaMono, 43, 42},  {Adapter::kVgaColour, 50, 49},
      {Adapter::kVgaMono, 50, 49},    {Adapter::kCga, 25, 0},       {Adapter::kMda, 25, 0},
      {Adapter::kMcgaColour, 25, 24}, {Adapter::kMcgaMono, 25, 24},
  };
  for (const FontCase& c : cases) {
    Fixture f(c.adapter);
    // The BIOS byte holds the rows less one, 42 for 43 rows and 49 for 50. The CGA and MDA leave
    // it at 0, and the MCGA stays at 24 because it does not answer this font switch.
    Call(0x1112, 0x0000);
    EXPECT_EQ(ViewScreen().rows, c.rows);
    EXPECT_EQ(bda::Byte(bda::kRowsMinusOne), c.rowsByte);
    // A mode set goes back to 25 rows.
    Call(Call(0x0F00).AL());
    // The inner call answers the current mode in AL, and passing that alone as AX makes function 0
    // with the same mode. The test thus needs no separate mode for the monochrome adapters.
    EXPECT_EQ(ViewScreen().rows, 25);
    EXPECT_EQ(bda::Byte(bda::kRowsMinusOne), c.rowsByte == 0 ? 0 : 24);
  }
}

TEST(DisplayModes, StartRowsFromTheConfiguration) {
  Fixture vga(Adapter::kVgaColour, 50);
  EXPECT_EQ(ViewScreen().rows, 50);
  EXPECT_EQ(bda::Byte(bda::kRowsMinusOne), 49);
  // From here on the checks read the EGA machine, which has become the bound one.
  Fixture ega(Adapter::kEgaColour, 43);
  EXPECT_EQ(bda::Byte(bda::kRowsMinusOne), 42);
}

TEST(DisplayCursor, ShapesAndTheCursorOffBit) {
  struct ShapeCase {
    uint16_t cx;
    bool visible;
    uint8_t start, end;
  };
  const ShapeCase cases[] = {
      {0x0607, true, 6, 7},   {0x2000, false, 0, 0}, {0x2607, false, 6, 7},
      {0x0C0D, true, 12, 13}, {0x0000, true, 0, 0},
  };
  for (const ShapeCase& c : cases) {
    Fixture f(Adapter::kVgaColour);
    Call(0x0100, 0, c.cx);
    const Registers r = Call(0x0300);
    EXPECT_EQ(r.cx, c.cx);
    const ScreenView v = ViewScreen();
    EXPECT_EQ(v.cursorVisible, c.visible);
    EXPECT_EQ(v.cursorStart, c.start);
    EXPECT_EQ(v.cursorEnd, c.end);
    EXPECT_EQ(bda::Byte(bda::kCursorStart), c.cx >> 8);
    EXPECT_EQ(bda::Byte(bda::kCursorEnd), c.cx & 0xFF);
  }
}

TEST(DisplayCursor, PositionIsSetAndReadBack) {
  Fixture f(Adapter::kCga);
  // DH 17h and DL 34h count from 0 and come back unchanged from the BIOS, while the screen view
  // counts from 1 and answers one more for each.
  Call(0x0200, 0, 0, 0x1734);
  const Registers r = Call(0x0300);
  EXPECT_EQ(r.dx, 0x1734);
  EXPECT_EQ(ViewScreen().cursorRow, 0x18);
  EXPECT_EQ(ViewScreen().cursorColumn, 0x35);
}

TEST(DisplayBlink, TheSwitchOnEgaVgaMcgaAndThePortOnCga) {
  Fixture vga(Adapter::kVgaColour);
  Call(0x1003, 0x0000);
  EXPECT_FALSE(ViewScreen().blinkEnabled);
  // The value has the blink bit set, so a VGA that listened to this port would turn blinking back
  // on.
  OutPort(0x3D8, 0x29);  // no CGA register here
  EXPECT_FALSE(ViewScreen().blinkEnabled);
  Call(0x1003, 0x0001);
  EXPECT_TRUE(ViewScreen().blinkEnabled);

  Fixture cga(Adapter::kCga);
  // The CGA does not answer this call, so blinking stays on as it was at the start.
  Call(0x1003, 0x0000);
  EXPECT_TRUE(ViewScreen().blinkEnabled);
  // 09h and 29h differ only in bit 5, the blink bit of the CGA's mode register.
  OutPort(0x3D8, 0x09);
  EXPECT_FALSE(ViewScreen().blinkEnabled);
  OutPort(0x3D8, 0x29);
  EXPECT_TRUE(ViewScreen().blinkEnabled);
}

// The screen writer's wait: bit 3 ends it; else past a running horizontal
// retrace to the start of the next one.
int ReadsForOneWait() {
  // Answers how many port reads one wait took. The limits near 100 keep a status that never
  // changes from hanging the test, and then the count is far above what the caller allows.
  int reads = 0;
  for (;;) {
    ++reads;
    const uint8_t s = InPort(0x3DA);
    if (s & 0x08) return reads;
    if ((s & 0x01) == 0) break;
    if (reads > 100) return reads;
  }
  // Bit 0 was clear at the last read, so the first read that finds it set is the start of a new
  // horizontal retrace.
  while (reads < 100) {
    ++reads;
    if (InPort(0x3DA) & 0x01) return reads;
  }
  return reads;
}

TEST(DisplayPorts, RetraceBitsChangeSoEveryWaitEnds) {
  Fixture f(Adapter::kCga);
  // The first index is the bit looked at, 0 for the horizontal and 1 for the vertical retrace, and
  // the second is the value it had. Eight reads must show both values of both bits.
  bool seen[2][2] = {};
  for (int i = 0; i < 8; ++i) {
    const uint8_t s = InPort(0x3DA);
    seen[0][s & 1] = true;
    seen[1][(s >> 3) & 1] = true;
  }
  EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]);
  // Each wait goes on from where the last one left the status sequence, so repeated waits start at
  // different points in it.
  for (int wait = 0; wait < 12; ++wait) EXPECT_LE(ReadsForOneWait(), 4);
}

}  // namespace
}  // namespace pc
