// The swap file on a drive that other viewers and their programs share,
// with the real launcher, swap core, virtual DOS and host file system: two
// runs racing for one swap file name, each in a process of its own, and a
// swap file that the child replaced by a link to a file of the user's.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "launcher/program_launcher.h"
#include "launcher/resident_block.h"
#include "launcher/swap_test_support.h"
#include "pc/dos/exec.h"
#include "pc/machine/hooks_test_support.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
using pc::testing::TempDrives;

// One byte through a pipe: a step of one process that the other waits for.
// A process that has gone closes its end, which ends the wait too.
void Tell(int fd) {
  const char step = 1;
  while (::write(fd, &step, 1) < 0 && errno == EINTR) {
  }
}
void WaitFor(int fd) {
  char step = 0;
  while (::read(fd, &step, 1) < 0 && errno == EINTR) {
  }
}

// A viewer's program: a book of its own, no EMS, drive C: on the shared
// folder, the launcher bound to the swap core as the entry routine binds it,
// and C:\CHILD.COM running body inside the PC.
struct Viewer {
  pc::MachinePtr machine;
  std::vector<uint8_t> book = std::vector<uint8_t>(book_sizes::kBlockBytes);

  bool Start(const TempDrives& drives, uint8_t seed, std::function<void()> body) {
    pc::Bind(nullptr);
    pc::MachineConfig config = drives.Config();
    config.emsKilobytes = 0;
    machine = pc::NewMachine(config);
    pc::Bind(machine.get());
    for (size_t i = 0; i < book.size(); ++i) book[i] = static_cast<uint8_t>(i * 7 + seed);
    pc::ProgramImage image;
    image.bookBlocks = book.data();
    if (!pc::LoadProgram(image, {})) return false;
    LauncherUnitInit();
    SwapUnitInit();
    launch.swapPrepare = PrepareSwap;
    launch.swapRun = RunSwapped;
    launch.swapRelease = ReleaseSwap;
    TempDrives::Write(drives.C("CHILD.COM"), "child");
    return pc::InstallProgram({"CHILD.COM", 0x0100, 0, std::move(body)});
  }
  // The program's own book is in its memory again, byte for byte.
  bool BookIsBack() const {
    return std::equal(book.begin(), book.end(), pc::Host(pc::Layout().bookDescriptor));
  }
};

// The moments at which the first viewer lets the second one go on.
struct Race {
  int start = -1;    // the first has looked the name up: the second may start
  int running = -1;  // the second's child runs, its image in the swap file
  bool raced = false;
};
Race race;

// Between the first viewer's look-up and its create, the second viewer
// looks the same name up, creates the file and runs a child.
bool PrepareAfterTheOther(pc::FarPtr saveEnd, const LenString& swapName) {
  if (!race.raced) {
    race.raced = true;
    Tell(race.start);
    WaitFor(race.running);
  }
  return PrepareSwap(saveEnd, swapName);
}

TEST(SwapRaceTest, TwoRunsRacingForOneNameNeverShareTheFile) {
  TempDrives drives;
  int start[2], running[2], go[2];
  ASSERT_EQ(::pipe(start), 0);
  ASSERT_EQ(::pipe(running), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The second viewer: its own process, its own book; its child holds
    // the image in the swap file until the first viewer has been and gone.
    ::close(start[1]);
    ::close(running[0]);
    ::close(go[1]);
    WaitFor(start[0]);
    Viewer viewer;
    bool good = viewer.Start(drives, 0x5B, [&] {
      Tell(running[1]);
      WaitFor(go[0]);
    });
    if (good) RunProgram(MakeLen("CHILD.COM"), LenString{}, false);
    good = good && launch.execStatus == 0 && viewer.BookIsBack() &&
           ToStd(launch.swapFileName) == "rlswap1.$$$" && pc::hooks::ChildrenRun() == 1;
    ::_exit(good ? 0 : 1);
  }
  ::close(start[0]);
  ::close(running[1]);
  ::close(go[0]);
  race = Race{start[1], running[0], false};

  Viewer viewer;
  ASSERT_TRUE(viewer.Start(drives, 0xA0, nullptr));
  launch.swapPrepare = PrepareAfterTheOther;
  RunProgram(MakeLen("CHILD.COM"), LenString{}, false);
  EXPECT_TRUE(race.raced);
  EXPECT_EQ(launch.execStatus, 0);
  EXPECT_TRUE(viewer.BookIsBack()) << "the first viewer came back to another book";
  EXPECT_EQ(ToStd(launch.swapFileName), "rlswap2.$$$");  // past the other's fresh file
  EXPECT_EQ(pc::hooks::ChildrenRun(), 1u);

  Tell(go[1]);
  ::close(go[1]);
  ::close(start[1]);
  ::close(running[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the second viewer came back to another book";
  EXPECT_FALSE(fs::exists(drives.C("rlswap1.$$$")));
  EXPECT_FALSE(fs::exists(drives.C("rlswap2.$$$")));
  pc::Bind(nullptr);
}

using SwapLinkTest = SwapFixture;

// A child that puts a link, or another name of a file of the user's, where
// the swap file was: the release changes nothing of that file.
TEST_F(SwapLinkTest, ReleaseNeverChangesWhatTheSwapFileNameCameToName) {
  const fs::path swapFile = driveC / "rlswap1.$$$";
  const fs::path notes = driveC / "notes.txt";
  for (const bool hard : {false, true}) {
    Build(0);
    TempDrives::Write(notes, "the user's notes", fs::perms(0444));
    TempDrives::Write(driveC / "CHILD.COM", "child");
    pc::InstallProgram({"CHILD.COM", 0x0100, 0, [&] {
                          fs::remove(swapFile);
                          if (hard) {
                            fs::create_hard_link(notes, swapFile);
                          } else {
                            fs::create_symlink(notes, swapFile);
                          }
                        }});
    const uint32_t imageBytes = WholeBlock() - 100;
    const std::vector<uint8_t> before = Copy(imageBytes);
    ASSERT_TRUE(PrepareSwap(ImageEnd(imageBytes), MakeLen("C:\\rlswap1.$$$")));
    EXPECT_EQ(RunSwapped(MakeLen("C:\\CHILD.COM"), LenString{}), 0);
    EXPECT_EQ(Copy(imageBytes), before);  // read back from the file the run made
    ReleaseSwap();
    EXPECT_FALSE(swapCore.fileHeld);
    EXPECT_EQ(fs::status(notes).permissions(), fs::perms(0444)) << (hard ? "hard" : "symbolic");
    EXPECT_EQ(TempDrives::Read(notes), "the user's notes") << (hard ? "hard" : "symbolic");
    fs::remove(swapFile);
    fs::permissions(notes, fs::perms(0644));
    fs::remove(notes);
  }
}

}  // namespace
}  // namespace launcher
