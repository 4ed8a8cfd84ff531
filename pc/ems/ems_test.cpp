// The EMS driver through INT 67h: the page frame, allocation and its limits,
// mapping pages in and out with their contents kept, the saved page map,
// freeing, the device name, and the faults a test can switch on.

#include "pc/ems/ems.h"

#include <gtest/gtest.h>

#include <memory>

#include "pc/dos/dos.h"
#include "pc/dos/process.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

// Each test plays a program calling INT 67h on a machine of its own and judges the driver by the
// returned registers and by the bytes in the page frame. SetUp builds 1024 KiB of expanded memory;
// a test that needs another size calls Build again, which replaces the machine and binds the new
// one. The static helpers reach whichever machine is bound, so they work only after Build.
// Contents are followed by writing a pattern into a window with Fill, mapping other pages, and
// asking Holds whether the pattern came back.
struct EmsTest : ::testing::Test {
  MachinePtr machine;

  void Build(unsigned kilobytes) {
    MachineConfig config;
    config.emsKilobytes = kilobytes;
    config.driveCRoot = ::testing::TempDir();
    machine = NewMachine(config);
    Bind(machine.get());
  }
  void SetUp() override { Build(1024); }
  // Unbound here because the machine member is destroyed only after TearDown, and the binding
  // would outlive it.
  void TearDown() override { Bind(nullptr); }

  static Registers Call(uint8_t function, uint16_t bx = 0, uint16_t dx = 0, uint8_t al = 0) {
    Registers r;
    r.ax = static_cast<uint16_t>((function << 8) | al);
    r.bx = bx;
    r.dx = dx;
    Interrupt(0x67, r);
    return r;
  }
  static uint16_t Allocate(uint16_t pages) {
    // A refused call leaves DX at the 0 passed in, so the test would go on with the driver's own
    // handle, which has no pages.
    const Registers r = Call(0x43, pages);
    EXPECT_EQ(r.AH(), kEmsOk);
    return r.dx;
  }
  static uint8_t Map(uint16_t handle, uint16_t logical, uint8_t physical = 0) {
    return Call(0x44, logical, handle, physical).AH();
  }
  static uint8_t* Frame(int physical = 0) {
    // Segments count 16-byte paragraphs, so 0x400 of them make one 16 KiB page: window 2 starts at
    // segment 0xD800.
    return Host({static_cast<uint16_t>(kEmsFrameSegment + physical * 0x400), 0});
  }
  static void Fill(uint8_t value, int physical = 0) {
    // The sum wraps at 256, so patterns with different start values differ in every byte.
    for (uint32_t i = 0; i < kEmsPageBytes; ++i)
      Frame(physical)[i] = static_cast<uint8_t>(value + i);
  }
  static bool Holds(uint8_t value, int physical = 0) {
    for (uint32_t i = 0; i < kEmsPageBytes; ++i) {
      if (Frame(physical)[i] != static_cast<uint8_t>(value + i)) return false;
    }
    return true;
  }
};

TEST_F(EmsTest, NoDriverLeavesTheRegistersAndTheDeviceNameAlone) {
  Build(0);
  Registers r;
  r.ax = 0x4100;
  r.bx = 0x1234;
  Interrupt(0x67, r);
  EXPECT_EQ(r.ax, 0x4100);
  EXPECT_EQ(r.bx, 0x1234);
  ASSERT_TRUE(LoadProgram(ProgramImage{}, {}));
  uint16_t handle = 0;
  EXPECT_EQ(dos::Open("EMMXXXX0", dos::kOpenReadWrite, &handle), dos::kFileNotFound);
}

TEST_F(EmsTest, TheDeviceOpensAsADeviceInEveryDirectory) {
  ASSERT_TRUE(LoadProgram(ProgramImage{}, {}));
  for (const char* name : {"EMMXXXX0", "emmxxxx0", "C:\\EMMXXXX0", "C:\\EMMXXXX0.SYS"}) {
    uint16_t handle = 0;
    ASSERT_EQ(dos::Open(name, dos::kOpenReadWrite, &handle), 0) << name;
    uint16_t info = 0;
    EXPECT_EQ(dos::GetDeviceInfo(handle, &info), 0);
    EXPECT_NE(info & dos::kDeviceIsDevice, 0) << name;
    EXPECT_EQ(dos::Close(handle), 0);
  }
}

TEST_F(EmsTest, PageFrameLiesInTheUpperMemory) {
  const Registers r = Call(0x41);
  EXPECT_EQ(r.AH(), kEmsOk);
  EXPECT_EQ(r.bx, kEmsFrameSegment);
  EXPECT_GE(Linear({r.bx, 0}), 0xA0000u);
  // The frame covers 0xD0000 up to 0xE0000, four windows of 16 KiB.
  EXPECT_LE(Linear({r.bx, 0}) + kEmsPhysicalPages * kEmsPageBytes, kMemorySize);
}

TEST_F(EmsTest, AllocationCountsPagesOfTheConfiguredSize) {
  struct Case {
    unsigned kilobytes;
    uint16_t pages;
    uint8_t status;
  };
  // Only whole pages count: 40 KiB gives 2. With 15 KiB the driver is present but has 0 pages, so
  // it answers a status instead of leaving the registers alone.
  const Case cases[] = {
      {1024, 64, kEmsOk},
      {1024, 65, kEmsMorePagesThanAll},
      {40, 2, kEmsOk},
      {40, 3, kEmsMorePagesThanAll},
      {15, 1, kEmsMorePagesThanAll},
      {1024, 0, kEmsZeroPages},
  };
  for (const Case& c : cases) {
    Build(c.kilobytes);
    const Registers r = Call(0x43, c.pages);
    EXPECT_EQ(r.AH(), c.status) << c.kilobytes << " KiB, " << c.pages << " pages";
    EXPECT_EQ(ems::PagesInUse(), c.status == kEmsOk ? c.pages : 0);
  }
  // What is taken is no longer free; what is freed is free again.
  Build(64);
  // Of 4 pages 3 are taken, so asking for 2 stays within the total but exceeds the 1 left.
  const uint16_t first = Allocate(3);
  EXPECT_EQ(Call(0x43, 2).AH(), kEmsMorePagesThanFree);
  const uint16_t second = Allocate(1);
  EXPECT_NE(first, second);
  EXPECT_NE(first, 0);
  EXPECT_EQ(Call(0x45, 0, first).AH(), kEmsOk);
  EXPECT_EQ(ems::PagesInUse(), 1);
  EXPECT_EQ(Call(0x43, 3).AH(), kEmsOk);
}

TEST_F(EmsTest, MappedPagesKeepTheirContents) {
  const uint16_t a = Allocate(2);
  const uint16_t b = Allocate(1);
  ASSERT_EQ(Map(a, 0), kEmsOk);
  Fill(1);
  // Fill wrote only to the frame; this mapping into the same window is what copies the bytes to
  // the stored page.
  ASSERT_EQ(Map(a, 1), kEmsOk);
  Fill(2);
  ASSERT_EQ(Map(b, 0), kEmsOk);
  Fill(3);
  ASSERT_EQ(Map(a, 0), kEmsOk);
  EXPECT_TRUE(Holds(1));
  ASSERT_EQ(Map(a, 1, 2), kEmsOk);  // another window shows another page
  EXPECT_TRUE(Holds(2, 2));
  EXPECT_TRUE(Holds(1, 0));
  ASSERT_EQ(Map(b, 0), kEmsOk);
  EXPECT_TRUE(Holds(3));
  // Unmapped, the window shows no memory; the page is kept.
  ASSERT_EQ(Map(b, kEmsUnmap), kEmsOk);
  // The page was stored before the window was filled with FFh, so mapping it again restores the
  // pattern.
  EXPECT_EQ(Frame()[0], 0xFF);
  ASSERT_EQ(Map(b, 0), kEmsOk);
  EXPECT_TRUE(Holds(3));
}

TEST_F(EmsTest, MapRefusesWhatIsNotThere) {
  const uint16_t h = Allocate(2);
  EXPECT_EQ(Map(h, 2), kEmsLogicalPageRange);
  // The logical page is valid here, so only the window number, one past the last, can cause the
  // refusal.
  EXPECT_EQ(Map(h, 0, 4), kEmsPhysicalPageRange);
  EXPECT_EQ(Map(h + 1, 0), kEmsInvalidHandle);
  EXPECT_EQ(Map(200, 0), kEmsInvalidHandle);
  EXPECT_EQ(Call(0x45, 0, h + 1).AH(), kEmsInvalidHandle);
  EXPECT_EQ(Call(0x40).AH(), kEmsUnknownFunction);
}

TEST_F(EmsTest, SavedPageMapComesBackWithItsPages) {
  const uint16_t mine = Allocate(1);
  const uint16_t swap = Allocate(2);
  ASSERT_EQ(Map(mine, 0), kEmsOk);
  Fill(7);
  // The save records which pages the windows show, not their bytes; those reach the store when the
  // next mapping displaces them.
  ASSERT_EQ(Call(0x47, 0, swap).AH(), kEmsOk);
  EXPECT_EQ(Call(0x47, 0, swap).AH(), kEmsMapAlreadySaved);
  ASSERT_EQ(Map(swap, 1), kEmsOk);
  Fill(9);
  EXPECT_EQ(Call(0x45, 0, swap).AH(), kEmsMapContextHeld);  // the save still holds it
  ASSERT_EQ(Call(0x48, 0, swap).AH(), kEmsOk);
  EXPECT_TRUE(Holds(7));
  EXPECT_EQ(Call(0x48, 0, swap).AH(), kEmsNoMapSaved);
  ASSERT_EQ(Map(swap, 1), kEmsOk);
  EXPECT_TRUE(Holds(9));
  // Freed, the pages leave the window and the handle is gone.
  EXPECT_EQ(Call(0x45, 0, swap).AH(), kEmsOk);
  // Window 0 still showed a page of the freed handle, so freeing blanked it.
  EXPECT_EQ(Frame()[0], 0xFF);
  EXPECT_EQ(Map(swap, 0), kEmsInvalidHandle);
  EXPECT_EQ(ems::PagesInUse(), 1);
}

TEST_F(EmsTest, FaultsRefuseAllocationFrameOrMapping) {
  machine->ems.faults.refuseAllocation = true;
  EXPECT_EQ(Call(0x43, 1).AH(), kEmsMorePagesThanFree);
  machine->ems.faults = EmsFaults{};
  const uint16_t h = Allocate(4);

  machine->ems.faults.noPageFrame = true;
  EXPECT_NE(Call(0x41).AH(), kEmsOk);
  EXPECT_NE(Map(h, 0), kEmsOk);
  machine->ems.faults = EmsFaults{};

  // The third mapping and those after it fail. Refused ones are counted too, so four calls leave
  // the counter at 4.
  machine->ems.faults.mapFailsAt = 3;
  EXPECT_EQ(Map(h, 0), kEmsOk);
  EXPECT_EQ(Map(h, 1), kEmsOk);
  EXPECT_NE(Map(h, 2), kEmsOk);
  EXPECT_NE(Map(h, 3), kEmsOk);
  EXPECT_EQ(machine->ems.faults.maps, 4u);
}

}  // namespace
}  // namespace pc
