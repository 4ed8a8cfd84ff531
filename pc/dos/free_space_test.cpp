// DOS 36h through INT 21h: a configured free space in clusters, the 2 GiB
// that a disk of 65,535 clusters can report, the host's own free space, and
// a drive that is not there.

#include <gtest/gtest.h>

#include <memory>

#include "pc/dos/dos.h"
#include "pc/machine/machine_state.h"
#include "pc/posix/host_files.h"

namespace pc {
namespace {

struct FreeSpaceTest : ::testing::Test {
  MachinePtr machine;

  void SetUp() override {
    MachineConfig config;
    config.driveCRoot = ::testing::TempDir();
    config.driveARoot = ::testing::TempDir();
    machine = NewMachine(config);
    Bind(machine.get());
  }
  void TearDown() override { Bind(nullptr); }

  static Registers FreeSpace(uint8_t drive) {
    Registers r;
    r.ax = 0x3600;
    r.dx = drive;
    Interrupt(0x21, r);
    return r;
  }
  static uint64_t Bytes(const Registers& r) { return uint64_t{r.ax} * r.cx * r.bx; }
};

TEST_F(FreeSpaceTest, ConfiguredFreeSpaceInClusters) {
  struct Case {
    int64_t freeBytes;
    uint16_t sectorsPerCluster;
    uint16_t freeClusters;
  };
  const Case cases[] = {
      {0, 1, 0},
      {65536, 1, 128},
      {65536 + 511, 1, 128},  // a part of a cluster is no room
      {100'000'000, 4, 48828},
      {int64_t{5} << 30, 64, 65535},  // more than a disk of 65,535 clusters holds
  };
  for (const Case& c : cases) {
    machine->dos.drives[2].freeBytes = c.freeBytes;
    const Registers r = FreeSpace(3);
    EXPECT_EQ(r.ax, c.sectorsPerCluster) << c.freeBytes;
    EXPECT_EQ(r.bx, c.freeClusters) << c.freeBytes;
    EXPECT_EQ(r.cx, 512) << c.freeBytes;
    EXPECT_GE(r.dx, r.bx) << c.freeBytes;
  }
}

TEST_F(FreeSpaceTest, CurrentDriveAndHostSpace) {
  machine->dos.drives[2].freeBytes = 1 << 20;
  EXPECT_EQ(Bytes(FreeSpace(0)), 1u << 20);  // C: is the current drive
  uint64_t hostFree = 0;
  uint64_t hostTotal = 0;
  ASSERT_TRUE(host::FreeSpace(::testing::TempDir(), &hostFree, &hostTotal));
  const Registers a = FreeSpace(1);
  ASSERT_NE(a.ax, 0xFFFF);
  EXPECT_LE(Bytes(a), hostFree);
  EXPECT_LE(Bytes(a), uint64_t{64} * 512 * 65535);
  if (hostFree >= (uint64_t{1} << 31)) {
    EXPECT_GE(Bytes(a), uint64_t{64} * 512 * 65000);
  }
}

TEST_F(FreeSpaceTest, MissingDriveAnswersFFFF) {
  for (uint8_t drive : {2, 4, 26, 27, 200}) {
    EXPECT_EQ(FreeSpace(drive).ax, 0xFFFF) << int{drive};
  }
  dos::DiskSpace space;
  EXPECT_EQ(dos::DiskFreeSpace(2, &space), dos::kInvalidDrive);
}

}  // namespace
}  // namespace pc
