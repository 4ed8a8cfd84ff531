// The display adapters' answers to the program's display probes, mode sets,
// the 8x8-font switches with the BIOS data area following, cursor shapes,
// the blink switches and the retrace port.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pc/bios/data_area.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

// Makes one machine with the given adapter the bound one for its lifetime; the calls below name no
// machine and work on whichever is bound. A second Fixture in the same scope takes over the
// binding, so checks on the first must come before it.
struct Fixture {
  MachinePtr machine;
  explicit Fixture(Adapter adapter, int rows = 25) {
    MachineConfig config;
    config.adapter = adapter;
    // Rows other than 25 take effect only when they equal the row count of the adapter's 8x8 font,
    // as DisplayInit compares the two.
    config.rows = rows;
    machine = NewMachine(config);
    Bind(machine.get());
  }
  // The destructor body runs before the member is destroyed, so the machine is unbound while it
  // still exists.
  ~Fixture() { Bind(nullptr); }
};

// Runs one INT 10h call on the bound machine and returns the registers as the BIOS left them.
// Arguments left out go in as 0, so a test that must notice an unchanged register passes a marker
// value instead.
Registers Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  Interrupt(0x10, r);
  return r;
}

// Compares field by field, flags included; a register missing from this list could change without
// any test noticing.
bool Same(const Registers& a, const Registers& b) {
  return a.ax == b.ax && a.bx == b.bx && a.cx == b.cx && a.dx == b.dx && a.si == b.si &&
         a.di == b.di && a.bp == b.bp && a.ds == b.ds && a.es == b.es && a.carry == b.carry &&
         a.zero == b.zero;
}

// The expected answers of one adapter, shared by the two tests that loop over kProbeCases.
// displayCode and egaBh also tell whether the service answers at all.
struct ProbeCase {
  Adapter adapter;
  const char* name;
  uint8_t displayCode;  // 0: the display combination is not answered
  // Signed, because 0 is a real answer (colour) and cannot stand for "none".
  int egaBh;            // -1: no EGA information answer
  bool stateSize;
  bool videoAddressing;
  // Already shifted down: a colour adapter's word 4221h gives 2, a mono adapter's 4231h gives 3.
  uint8_t equipmentVideo;  // bits 4-5 of the equipment word
  uint8_t mode;
  uint8_t rowsByte;  // 0040:0084 after start
};

// Written out by hand rather than taken from the BIOS's own traits table, so a wrong edit there
// fails here. An adapter added there needs a row here to be covered.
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
    // BX went in as ABCDh, which no answer yields: a VGA colour adapter returns 0008h, code in BL
    // and 0 in BH, while an adapter without the service leaves the marker.
    if (c.displayCode != 0) {
      EXPECT_EQ(r.AL(), 0x1A);
      EXPECT_EQ(r.BL(), c.displayCode);
    } else {
      EXPECT_EQ(r.ax, 0x1A00);
      EXPECT_EQ(r.bx, 0xABCD);
    }
    // EGA information with BH 0, BL 10h: BX changes only where an EGA answers.
    r = Call(0x1200, 0x0010);
    // From 0010h, BX becomes 0003h on a colour EGA or VGA and 0103h on a mono one.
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
    EXPECT_EQ(Call(0x1200, 0x0032).AL() == 0x12, c.videoAddressing);
    // Comparing two booleans checks both directions: an answer that is missing fails, and so does
    // one that should not be there. FFFFh serves as the marker because an answer always clears CH.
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

// Registers with a distinct value in each, so that any change shows.
Registers Filled(uint16_t ax, uint16_t bx, uint16_t cx) {
  Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = 0x1111;
  r.si = 0x2222;
  r.di = 0x3333;
  r.bp = 0x4444;
  r.ds = 0x5555;
  r.es = 0x6666;
  // The flags go in set, so a service that clears one is caught.
  r.carry = true;
  r.zero = true;
  return r;
}

// Every probe that an adapter's BIOS lacks comes back with every register as
// it went in (the probes read "unchanged" as "not there"); a probe that is
// answered changes nothing beyond AX, BX and CX.
TEST(DisplayProbes, EachProbeAnAdapterLacksLeavesEveryRegister) {
  // One probe's input registers, with a function that looks up in the adapter's row whether an
  // answer is due.
  struct Probe {
    uint16_t ax, bx, cx;
    bool (*answers)(const ProbeCase&);
  };
  const Probe probes[] = {
      {0x1A00, 0x0000, 0x0000, [](const ProbeCase& c) { return c.displayCode != 0; }},
      {0x1200, 0x0010, 0xFFFF, [](const ProbeCase& c) { return c.egaBh >= 0; }},
      {0x1200, 0x0010, 0x0000, [](const ProbeCase& c) { return c.egaBh >= 0; }},
      {0x1C00, 0x0000, 0x0007, [](const ProbeCase& c) { return c.stateSize; }},
      {0x1200, 0x0032, 0x0000, [](const ProbeCase& c) { return c.videoAddressing; }},
  };
  for (const ProbeCase& c : kProbeCases) {
    Fixture f(c.adapter);
    for (const Probe& p : probes) {
      // The numbers appear in decimal: the EGA information probe reads "probe 4608/16", for both
      // of its CX values.
      SCOPED_TRACE(std::string(c.name) + " probe " + std::to_string(p.ax) + "/" +
                   std::to_string(p.bx));
      const Registers before = Filled(p.ax, p.bx, p.cx);
      Registers r = before;
      Interrupt(0x10, r);
      if (!p.answers(c)) {
        EXPECT_TRUE(Same(r, before));
      } else {
        // An answer must change at least one of the three registers; video addressing, for
        // instance, changes only AX, from 1200h to 1212h.
        EXPECT_FALSE(r.ax == before.ax && r.bx == before.bx && r.cx == before.cx);
        Registers rest = r;
        // Putting the three answer registers back lets Same check all the others and the flags in
        // one go.
        rest.ax = before.ax;
        rest.bx = before.bx;
        rest.cx = before.cx;
        EXPECT_TRUE(Same(rest, before));
      }
    }
  }
}

TEST(DisplayProbes, UnansweredFunctionsLeaveEveryRegister) {
  struct Unanswered {
    Adapter adapter;
    uint16_t ax, bx, cx;
  };
  // Beyond the probes, this covers the font service on an MCGA, the blink switch on a CGA, and
  // 4F00h, which falls to the default case of VideoInterrupt.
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
    const Registers before = Filled(u.ax, u.bx, u.cx);
    Registers r = before;
    Interrupt(0x10, r);
    EXPECT_TRUE(Same(r, before)) << "adapter " << static_cast<int>(u.adapter) << " ax " << std::hex
                                 << u.ax;
  }
}

TEST(DisplayModes, SetModeClearsVideoMemoryAndSetsTheBiosData) {
  Fixture f(Adapter::kVgaColour);
  WriteWord({kColourVideoSegment, 0}, 0x1F41);
  // Offset 3998 is the last cell of a 25-row screen: 80 * 25 * 2 = 4000 bytes.
  WriteWord({kColourVideoSegment, 3998}, 0x1F42);
  // Moves the cursor to row 10, column 5 first; otherwise the position check below would pass even
  // if the mode set left the cursor alone.
  Call(0x0200, 0, 0, 0x0A05);
  Call(0x0003);
  EXPECT_EQ(ReadWord({kColourVideoSegment, 0}), 0x0720);
  EXPECT_EQ(ReadWord({kColourVideoSegment, 3998}), 0x0720);
  EXPECT_EQ(bda::Byte(bda::kVideoMode), 3);
  EXPECT_EQ(bda::Word(bda::kColumns), 80);
  const ScreenView v = ViewScreen();
  // ViewScreen counts from 1, so the BIOS position 0,0 appears as 1,1.
  EXPECT_EQ(v.cursorColumn, 1);
  EXPECT_EQ(v.cursorRow, 1);
  EXPECT_EQ(v.cells, Host({kColourVideoSegment, 0}));
}

TEST(DisplayModes, AModeTheAdapterLacksIsIgnored) {
  Fixture colour(Adapter::kCga);
  WriteWord({kColourVideoSegment, 0}, 0x1F41);
  Call(0x0007);
  EXPECT_EQ(Call(0x0F00).AL(), 3);
  // The marker cell survives only if SetMode returns before its clearing loop.
  EXPECT_EQ(ReadWord({kColourVideoSegment, 0}), 0x1F41);
  // From here on the calls reach the MDA machine, so the CGA checks had to be finished above.
  Fixture mono(Adapter::kMda);
  Call(0x0003);
  EXPECT_EQ(Call(0x0F00).AL(), 7);
  EXPECT_EQ(ViewScreen().cells, Host({kMonoVideoSegment, 0}));
}

TEST(DisplayModes, TheEightByEightFontGivesFortyThreeOrFiftyRows) {
  struct FontCase {
    Adapter adapter;
    int rows;
    uint8_t rowsByte;
    uint16_t charHeight;  // 0040:0085 after the mode set; 0: not kept
  };
  // Adapters without the font service expect 25 rows both before and after the call.
  const FontCase cases[] = {
      {Adapter::kEgaColour, 43, 42, 14},  {Adapter::kEgaMono, 43, 42, 14},
      {Adapter::kVgaColour, 50, 49, 16},  {Adapter::kVgaMono, 50, 49, 16},
      {Adapter::kCga, 25, 0, 0},          {Adapter::kMda, 25, 0, 0},
      {Adapter::kMcgaColour, 25, 24, 16}, {Adapter::kMcgaMono, 25, 24, 16},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adapter));
    Fixture f(c.adapter);
    const uint8_t mode = Call(0x0F00).AL();
    EXPECT_EQ(bda::Word(bda::kCharHeight), c.charHeight);
    Call(0x0200, 0, 0, 0x0A05);
    Call(0x1112, 0x0000);
    EXPECT_EQ(ViewScreen().rows, c.rows);
    EXPECT_EQ(bda::Byte(bda::kRowsMinusOne), c.rowsByte);
    const bool switched = c.rows != 25;
    EXPECT_EQ(bda::Word(bda::kCharHeight), switched ? 8 : c.charHeight);
    // The page size is rounded up to 256 bytes: 43 rows need 6880 and get 6912, 50 rows need 8000
    // and get 8192.
    EXPECT_GE(bda::Word(bda::kPageBytes), c.rows * 160);
    // The switch keeps the mode, the columns and the cursor's place.
    EXPECT_EQ(Call(0x0F00).AL(), mode);
    EXPECT_EQ(bda::Word(bda::kColumns), 80);
    EXPECT_EQ(Call(0x0300).dx, 0x0A05);
    // A mode set goes back to 25 rows and the font of the mode.
    Call(mode);
    EXPECT_EQ(ViewScreen().rows, 25);
    EXPECT_EQ(bda::Byte(bda::kRowsMinusOne), c.rowsByte == 0 ? 0 : 24);
    EXPECT_EQ(bda::Word(bda::kCharHeight), c.charHeight);
    // 25 rows need only 4000 bytes, but the page size never goes below 4096.
    EXPECT_EQ(bda::Word(bda::kPageBytes), 4096);
  }
}

TEST(DisplayModes, StartRowsFromTheConfiguration) {
  Fixture vga(Adapter::kVgaColour, 50);
  EXPECT_EQ(ViewScreen().rows, 50);
  EXPECT_EQ(bda::Byte(bda::kRowsMinusOne), 49);
  // DisplayInit first sets the normal mode with 25 rows and then loads the font, so the rows byte
  // ends at 42, not 24.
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
    // The shape bytes are stored and returned unmasked; only ViewScreen separates the off bit from
    // the line number.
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
  Call(0x0200, 0, 0, 0x1734);
  const Registers r = Call(0x0300);
  EXPECT_EQ(r.dx, 0x1734);
  // DH 17h is row 23 counted from 0, hence 18h here; column 34h likewise becomes 35h.
  EXPECT_EQ(ViewScreen().cursorRow, 0x18);
  EXPECT_EQ(ViewScreen().cursorColumn, 0x35);
}

TEST(DisplayBlink, TheSwitchOnEgaVgaMcgaAndThePortOnCga) {
  Fixture vga(Adapter::kVgaColour);
  Call(0x1003, 0x0000);
  EXPECT_FALSE(ViewScreen().blinkEnabled);
  // This value has bit 5 set, so it would turn blinking back on if the VGA took the write.
  OutPort(0x3D8, 0x29);  // no CGA register here
  EXPECT_FALSE(ViewScreen().blinkEnabled);
  Call(0x1003, 0x0001);
  EXPECT_TRUE(ViewScreen().blinkEnabled);
  // A mode set gives blinking back.
  Call(0x1003, 0x0000);
  Call(0x0003);
  EXPECT_TRUE(ViewScreen().blinkEnabled);

  Fixture cga(Adapter::kCga);
  Call(0x1003, 0x0000);
  // The CGA ignores service 1003h; its blinking is read from bit 5 of the last mode-control value.
  EXPECT_TRUE(ViewScreen().blinkEnabled);
  // 09h is 29h without bit 5 (20h).
  OutPort(0x3D8, 0x09);
  EXPECT_FALSE(ViewScreen().blinkEnabled);
  OutPort(0x3D8, 0x29);
  EXPECT_TRUE(ViewScreen().blinkEnabled);
  OutPort(0x3D8, 0x09);
  Call(0x0003);
  EXPECT_TRUE(ViewScreen().blinkEnabled);
  // The mode set writes 29h to both the adapter state and the BIOS data byte, which must agree.
  EXPECT_EQ(bda::Byte(bda::kModeControl), 0x29);
}

// The screen writer's wait: bit 3 ends it; else past a running horizontal
// retrace to the start of the next one.
int ReadsForOneWait() {
  int reads = 0;
  for (;;) {
    ++reads;
    const uint8_t s = InPort(0x3DA);
    if (s & 0x08) return reads;
    if ((s & 0x01) == 0) break;
    // The limits of about 100 reads turn a port whose bits never change into a failed check
    // instead of an endless loop.
    if (reads > 100) return reads;
  }
  while (reads < 100) {
    ++reads;
    if (InPort(0x3DA) & 0x01) return reads;
  }
  return reads;
}

TEST(DisplayPorts, RetraceBitsChangeSoEveryWaitEnds) {
  Fixture f(Adapter::kCga);
  // The first index picks the bit (0 horizontal, 1 vertical), the second the value it was seen
  // with.
  bool seen[2][2] = {};
  // Eight reads run through the four-step cycle twice.
  for (int i = 0; i < 8; ++i) {
    const uint8_t s = InPort(0x3DA);
    seen[0][s & 1] = true;
    seen[1][(s >> 3) & 1] = true;
  }
  EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]);
  // With the cycle 00h, 01h, 00h, 09h, a wait starting at the 01h is the longest: 01h, 00h, 09h,
  // three reads. Starting at the 09h takes one, at either 00h two.
  for (int wait = 0; wait < 12; ++wait) EXPECT_LE(ReadsForOneWait(), 4);
}

}  // namespace
}  // namespace pc
