// Choosing and releasing the swap medium: EMS pages for the image, the swap
// file when EMS cannot be used and the drive has room, the answers that
// hold nothing, the private swap file, the exit handler, and the helpers.

#include <sys/stat.h>

#include <fstream>

#include "launcher/resident_block.h"
#include "launcher/swap_test_support.h"
#include "pc/dos/dos.h"
#include "pc/machine/hooks_test_support.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;

const LenString kSwapName = MakeLen("C:\\rlswap1.$$$");

// SwapPath is the host's path to the file that kSwapName names for DOS.
struct SwapCoreTest : SwapFixture {
  fs::path SwapPath() const { return driveC / "rlswap1.$$$"; }
};

// Pages are rounded up: 16384 bytes fill one page exactly, and one byte more takes a second.
TEST_F(SwapCoreTest, EmsTakesOnePagePerStartedSixteenKilobytes) {
  struct Case {
    uint32_t imageBytes;
    uint16_t pages;
  };
  for (const Case c : {Case{1, 1}, Case{16384, 1}, Case{16385, 2},
                       Case{WholeBlock(), static_cast<uint16_t>((WholeBlock() + 16383) / 16384)}}) {
    ASSERT_TRUE(PrepareSwap(ImageEnd(c.imageBytes), kSwapName)) << c.imageBytes;
    EXPECT_TRUE(swapCore.emsHeld);
    EXPECT_FALSE(swapCore.fileHeld);
    EXPECT_EQ(swapCore.imageBytes, static_cast<int32_t>(c.imageBytes));
    EXPECT_EQ(swapCore.emsFrameSegment, pc::kEmsFrameSegment);
    EXPECT_EQ(pc::ems::PagesInUse(), c.pages) << c.imageBytes;
    EXPECT_TRUE(SwapFilesLeft().empty());
    ReleaseSwap();
    EXPECT_FALSE(swapCore.emsHeld);
    EXPECT_EQ(pc::ems::PagesInUse(), 0);
  }
}

// PrepareSwap tests the held flags before it writes imageBytes, so a refused call leaves the first
// image's size in place. 20000 bytes hold two pages; 50000 would have needed four.
TEST_F(SwapCoreTest, SecondPrepareAnswersFalseAndChangesNothing) {
  ASSERT_TRUE(PrepareSwap(ImageEnd(20000), kSwapName));
  const SwapCoreState before = swapCore;
  EXPECT_FALSE(PrepareSwap(ImageEnd(50000), kSwapName));
  EXPECT_EQ(swapCore.imageBytes, before.imageBytes);
  EXPECT_EQ(swapCore.emsHandle, before.emsHandle);
  EXPECT_EQ(pc::ems::PagesInUse(), 2);
  ReleaseSwap();

  // Without EMS the same rule is checked for an open swap file, whose handle must survive the
  // refused call.
  Build(0);
  ASSERT_TRUE(PrepareSwap(ImageEnd(20000), kSwapName));
  const uint16_t handle = swapCore.swapFileHandle;
  EXPECT_FALSE(PrepareSwap(ImageEnd(50000), kSwapName));
  EXPECT_TRUE(swapCore.fileHeld);
  EXPECT_EQ(swapCore.swapFileHandle, handle);
  EXPECT_EQ(swapCore.imageBytes, 20000);
}

// The size test comes before either medium is tried, so neither pages nor a file may be left
// behind.
TEST_F(SwapCoreTest, EmptyOrNegativeImageHoldsNothing) {
  EXPECT_FALSE(PrepareSwap(ImageStart(), kSwapName));
  EXPECT_FALSE(PrepareSwap({ImageStart().segment, 0}, kSwapName));
  // Offset 15 in the segment below is one byte before the start of the image's segment: -16 + 15 =
  // -1.
  EXPECT_FALSE(PrepareSwap({static_cast<uint16_t>(ImageStart().segment - 1), 15}, kSwapName));
  EXPECT_FALSE(swapCore.emsHeld || swapCore.fileHeld);
  EXPECT_EQ(pc::ems::PagesInUse(), 0);
}

// Each case closes the way to EMS at a different step, and all of them must end with the swap file
// and no pages in use.
TEST_F(SwapCoreTest, SwapFileWhenEmsCannotBeUsed) {
  struct Case {
    const char* why;
    unsigned emsKilobytes;
    bool useEms;
    bool refuse;
    bool noFrame;
  };
  const Case cases[] = {
      {"no driver", 0, true, false, false},
      {"EMS not to be used", 1024, false, false, false},
      {"allocation refused", 1024, true, true, false},
      {"too few pages", 16, true, false, false},
      {"no page frame", 1024, true, false, true},
  };
  for (const Case& c : cases) {
    Build(c.emsKilobytes);
    swapCore.useEms = c.useEms;
    pc::hooks::Ems().refuseAllocation = c.refuse;
    pc::hooks::Ems().noPageFrame = c.noFrame;
    // 16385 bytes need two pages, so the 16 KB of the "too few pages" case fall one short.
    ASSERT_TRUE(PrepareSwap(ImageEnd(16385), kSwapName)) << c.why;
    EXPECT_FALSE(swapCore.emsHeld) << c.why;
    EXPECT_TRUE(swapCore.fileHeld) << c.why;
    EXPECT_EQ(pc::ems::PagesInUse(), 0) << c.why;  // pages without a frame went back
    // The stored path carries its NUL within the counted length, so the expected string has one
    // character more than the name.
    EXPECT_EQ(ToStd(swapCore.swapFilePath), std::string("C:\\rlswap1.$$$") + '\0');
    ASSERT_TRUE(fs::exists(SwapPath())) << c.why;
    uint16_t attributes = 0;
    ASSERT_EQ(pc::dos::GetAttributes("C:\\RLSWAP1.$$$", &attributes), 0);
    EXPECT_EQ(attributes & (pc::dos::kAttrHidden | pc::dos::kAttrSystem),
              pc::dos::kAttrHidden | pc::dos::kAttrSystem);
    ReleaseSwap();
    EXPECT_FALSE(swapCore.fileHeld);
    EXPECT_TRUE(SwapFilesLeft().empty()) << c.why;
    // The file is looked for through DOS as well as on the host, since a hidden file must be gone,
    // not merely unseen.
    EXPECT_EQ(pc::dos::GetAttributes("C:\\RLSWAP1.$$$", &attributes), pc::dos::kFileNotFound);
  }
}

// The comparison is strict: 32768 free bytes refuse an image of 32768, while one sector of 512
// more accepts it.
TEST_F(SwapCoreTest, FileNeedsMoreFreeSpaceThanTheImage) {
  Build(0);
  constexpr uint32_t kImage = 64 * 512;
  struct Case {
    int64_t freeBytes;
    bool ready;
  };
  for (const Case c :
       {Case{kImage, false}, Case{kImage - 512, false}, Case{0, false}, Case{kImage + 512, true}}) {
    // The hook counts drives from 0 and DriveFreeBytes from 1, so 2 here and 3 below both mean C:.
    pc::hooks::SetDriveFreeBytes(2, c.freeBytes);
    EXPECT_EQ(DriveFreeBytes(3), c.freeBytes);
    EXPECT_EQ(PrepareSwap(ImageEnd(kImage), kSwapName), c.ready) << c.freeBytes;
    EXPECT_EQ(swapCore.fileHeld, c.ready);
    EXPECT_EQ(fs::exists(SwapPath()), c.ready) << c.freeBytes;
    ReleaseSwap();
  }
  EXPECT_FALSE(PrepareSwap(ImageEnd(kImage), LenString{}));                 // EMS only, and none
  EXPECT_FALSE(PrepareSwap(ImageEnd(kImage), MakeLen("Q:\\rlswap1.$$$")));  // no drive Q:
  // The -1 for a missing drive is below every image size PrepareSwap lets through, so the room
  // test refuses it without a special case.
  EXPECT_EQ(DriveFreeBytes(17), -1);
  EXPECT_FALSE(swapCore.fileHeld);
}

TEST_F(SwapCoreTest, NameWithoutDriveChecksTheCurrentDrive) {
  Build(0, true, 'A');
  const fs::path floppy = drives.A();
  EXPECT_EQ(CurrentDriveLetter(), 'A');
  // C: has ample room while A: has too little for 4096 bytes. The refusal shows that the current
  // drive was asked, and the 8192 bytes set later let the same call succeed.
  pc::hooks::SetDriveFreeBytes(2, int64_t{1} << 30);
  pc::hooks::SetDriveFreeBytes(0, 1024);
  EXPECT_FALSE(PrepareSwap(ImageEnd(4096), MakeLen("rlswap1.$$$")));
  EXPECT_FALSE(fs::exists(floppy / "rlswap1.$$$"));
  pc::hooks::SetDriveFreeBytes(0, 8192);
  EXPECT_TRUE(PrepareSwap(ImageEnd(4096), MakeLen("rlswap1.$$$")));
  EXPECT_TRUE(fs::exists(floppy / "rlswap1.$$$"));
  ReleaseSwap();
  // A drive letter in either case names that drive.
  pc::hooks::SetDriveFreeBytes(0, 0);
  // A: is now full, so success can only come from the room on C:, found through the lower-case
  // letter.
  EXPECT_TRUE(PrepareSwap(ImageEnd(4096), MakeLen("c:\\rlswap1.$$$")));
  EXPECT_TRUE(fs::exists(driveC / "rlswap1.$$$"));
  ReleaseSwap();
}

// A failed creation must leave fileHeld false; otherwise ReleaseSwap would close and delete a file
// that was never opened.
TEST_F(SwapCoreTest, FileThatCannotBeCreatedHoldsNothing) {
  Build(0);
  fs::create_directory(SwapPath());  // a directory in the way
  EXPECT_FALSE(PrepareSwap(ImageEnd(4096), kSwapName));
  EXPECT_FALSE(swapCore.fileHeld);
  fs::remove(SwapPath());
  // kSwapPathChars counts the NUL: 80 characters are refused, while 79 and the NUL fill it
  // exactly.
  EXPECT_FALSE(PrepareSwap(ImageEnd(4096), MakeLen(std::string(80, 'x'))));  // no room for its NUL
  EXPECT_TRUE(PrepareSwap(ImageEnd(4096), MakeLen(std::string(79, 'x'))));
  ReleaseSwap();
  // An empty drive shows that the refused names left nothing and that the release deleted the
  // accepted one.
  EXPECT_TRUE(fs::is_empty(driveC));
}

// The swap file holds the viewer's memory: only its owner may read it, and
// a name planted beforehand never leads the swap to another file.
TEST_F(SwapCoreTest, SwapFileIsPrivateAndNeverFollowsALink) {
  Build(0);
  const fs::path victim = driveC / "victim";
  std::ofstream(victim) << "keep me";
  // The victim is readable by others so that a tightening of its permissions through the link
  // would show, just as its seven bytes would show a truncation.
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  // The two kinds of link are tried separately because a hard link looks like an ordinary file,
  // while a symbolic one can be told apart.
  for (bool hard : {false, true}) {
    if (hard) {
      fs::create_hard_link(victim, SwapPath());
    } else {
      fs::create_symlink(victim, SwapPath());
    }
    EXPECT_FALSE(PrepareSwap(ImageEnd(4096), kSwapName)) << (hard ? "hard" : "symbolic");
    EXPECT_FALSE(swapCore.fileHeld);
    EXPECT_EQ(fs::file_size(victim), 7u);
    EXPECT_NE(fs::status(victim).permissions() & fs::perms::others_read, fs::perms::none);
    fs::remove(SwapPath());
  }
  // A file of the name is never taken over: it may hold the image of
  // another viewer's run (the launcher erases the stale ones beforehand).
  std::ofstream(SwapPath()) << "old swap file";
  // With every permission granted, the refusal can only come from the file being there, not from a
  // lack of access.
  fs::permissions(SwapPath(), fs::perms::all);
  EXPECT_FALSE(PrepareSwap(ImageEnd(4096), kSwapName));
  EXPECT_FALSE(swapCore.fileHeld);
  EXPECT_EQ(pc::testing::TempDrives::Read(SwapPath()), "old swap file");
  EXPECT_EQ(fs::status(SwapPath()).permissions(), fs::perms::all);
  fs::remove(SwapPath());
  // The new one is private.
  ASSERT_TRUE(PrepareSwap(ImageEnd(4096), kSwapName));
  struct stat st {};
  ASSERT_EQ(::stat(SwapPath().c_str(), &st), 0);
  // Owner read and write, and no bits for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ReleaseSwap();
}

// ReleaseSwap goes by the held flags, not by the name, so a file it did not create stays even
// under the swap file's name.
TEST_F(SwapCoreTest, ReleaseWithNothingHeldDoesNothing) {
  std::ofstream(driveC / "rlswap1.$$$") << "someone else's";
  ReleaseSwap();
  ReleaseSwap();
  EXPECT_FALSE(swapCore.emsHeld || swapCore.fileHeld);
  EXPECT_EQ(SwapFilesLeft().size(), 1u);
}

// Stands for a handler installed before the swap core; the count shows whether the chain reached
// it.
int earlierHandlerRuns = 0;
void EarlierHandler() {
  ++earlierHandlerRuns;
}

TEST_F(SwapCoreTest, ExitHandlerReleasesAMediumStillHeldAndGoesOnDownTheChain) {
  for (unsigned kilobytes : {1024u, 0u}) {
    Build(kilobytes);
    // The order matters: SwapUnitInit saves the handler it finds, so the earlier one must be in
    // place first to be put back at exit.
    pc::SetExitHandler(EarlierHandler);
    SwapUnitInit();
    earlierHandlerRuns = 0;
    ASSERT_TRUE(PrepareSwap(ImageEnd(40000), kSwapName));
    // The end of the program arrives here as an exception, which lets the test look at the state
    // the handlers left.
    EXPECT_THROW(pc::ExitProgram(0), pc::ProcessEnded);
    EXPECT_FALSE(swapCore.emsHeld || swapCore.fileHeld);
    EXPECT_EQ(pc::ems::PagesInUse(), 0);
    EXPECT_TRUE(SwapFilesLeft().empty());
    EXPECT_EQ(earlierHandlerRuns, 1);
  }
  // DOS terminate passes the handlers by: the medium stays.
  ASSERT_TRUE(PrepareSwap(ImageEnd(40000), kSwapName));
  EXPECT_THROW(pc::dos::Terminate(254), pc::ProcessEnded);
  // The last pass of the loop was built without EMS, so the medium left behind is a swap file.
  EXPECT_EQ(SwapFilesLeft().size(), 1u);
}

TEST_F(SwapCoreTest, EmsDriverIsADeviceNotAFileOfItsName) {
  EXPECT_TRUE(EmsDriverPresent());
  Build(0);
  EXPECT_FALSE(EmsDriverPresent());
  // A plain file under the driver's name must not pass for the device.
  std::ofstream(driveC / "EMMXXXX0") << "not a driver";
  EXPECT_FALSE(EmsDriverPresent());
  // The record's nine bytes include the NUL, so they can be read as a C string.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Resident().emsDeviceName)), "EMMXXXX0");
}

// Different segment and offset pairs can name one byte: 1000:0010 and 1001:0000 are both 10010h, a
// distance of 0. The last case is FFFF0h + FFFFh = 10FFEFh, which shows that the sum does not wrap
// at 1 MiB.
TEST_F(SwapCoreTest, PointerDistanceCountsLinearBytes) {
  struct Case {
    pc::FarPtr a, b;
    int32_t distance;
  };
  const Case cases[] = {
      {{0x1000, 0}, {0x1000, 0}, 0},        {{0x1000, 0x10}, {0x1001, 0}, 0},
      {{0x2000, 5}, {0x1000, 0}, 0x10005},  {{0x1000, 0}, {0x2000, 5}, -0x10005},
      {{0xFFFF, 0xFFFF}, {0, 0}, 0x10FFEF},
  };
  for (const Case& c : cases) EXPECT_EQ(PointerDistance(c.a, c.b), c.distance);
}

}  // namespace
}  // namespace launcher
