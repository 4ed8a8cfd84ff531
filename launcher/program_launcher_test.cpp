// The launcher on temporary drives: the program search (as named, along
// PATH, ".com" before ".exe"), the swap file's place and name (its digit
// kept, stale files erased), the stale test, swapOff, the three hooks and
// the run without swapping with the vectors exchanged, and execStatus.

#include "launcher/program_launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "launcher/runtime_dos.h"
#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/dos/temp_drives_test_support.h"
#include "pc/machine/hooks_test_support.h"
#include "pc/machine/interrupt_vectors.h"

namespace launcher {
namespace {

using pc::testing::TempDrives;
namespace fs = std::filesystem;

// What the test's swap hooks saw.
struct SwapLog {
  bool ready = false;                 // what swapPrepare answers
  uint16_t runStatus = 0;             // what swapRun answers
  std::vector<std::string> prepared;  // swap names given to swapPrepare
  std::vector<std::string> runs;      // paths given to swapRun
  std::vector<std::string> tails;
  int releases = 0;
  bool vectorsOriginal = false;  // the DOS vector was DOS's own during swapRun
  char driveAtPrepare = 0;
  std::string directoryAtPrepare;
};
SwapLog swapLog;
pc::FarPtr dosVector;

bool TestPrepare(pc::FarPtr, const LenString& name) {
  swapLog.prepared.push_back(ToStd(name));
  swapLog.driveAtPrepare = static_cast<char>('A' + pc::dos::CurrentDrive());
  swapLog.directoryAtPrepare = ToStd(CurrentDirectory());
  return swapLog.ready;
}
uint16_t TestRun(const LenString& path, const LenString& tail) {
  swapLog.runs.push_back(ToStd(path));
  swapLog.tails.push_back(ToStd(tail));
  swapLog.vectorsOriginal = pc::dos::GetVector(0x21) == dosVector;
  return swapLog.runStatus;
}
void TestRelease() {
  ++swapLog.releases;
}

struct LauncherTest : ::testing::Test {
  TempDrives drives;
  pc::MachinePtr machine;

  void Start(bool withC, bool withA, char defaultDrive, const std::string& pathDirs = "") {
    pc::Bind(nullptr);
    pc::MachineConfig config = drives.Config(withC, withA, defaultDrive);
    config.environment = {"Path=/nowhere", "PATH=" + pathDirs, "HOME=/root"};
    config.today = {2024, 3, 10};
    machine = pc::NewMachine(config);
    pc::Bind(machine.get());
    dosVector = pc::dos::GetVector(0x21);
    ASSERT_TRUE(pc::LoadProgram(pc::ProgramImage{}, {}));
    LauncherUnitInit();
    swapLog = SwapLog{};
    launch.swapPrepare = TestPrepare;
    launch.swapRun = TestRun;
    launch.swapRelease = TestRelease;
  }
  void SetUp() override {
    fs::create_directories(drives.C("Bin"));
    fs::create_directories(drives.C("Work"));
    Start(true, true, 'C', drives.C("Bin").string());
  }
  void TearDown() override { pc::Bind(nullptr); }

  // Runs name with the swap hooks ready: the path that swapRun got.
  std::string SwappedPath(const std::string& name) {
    swapLog = SwapLog{};
    swapLog.ready = true;
    RunProgram(MakeLen(name), LenString{}, false);
    return swapLog.runs.empty() ? "(no run)" : swapLog.runs[0];
  }
  static void Dated(const fs::path& path, int month, int day, int year = 2024) {
    TempDrives::Write(path, "image");
    TempDrives::SetDate(path, year, month, day);
  }
};

TEST_F(LauncherTest, TheProgramIsFoundAsNamedElseAlongPathComBeforeExe) {
  TempDrives::Write(drives.C("GAME.EXE"), "exe here");
  TempDrives::Write(drives.C("Bin/Game.com"), "com on the path");
  TempDrives::Write(drives.C("Bin/UTIL"), "no extension");
  TempDrives::Write(drives.C("Bin/NOTES.TXT.com"), "never tried");
  TempDrives::Write(drives.C("V1.0/RUN.COM"), "never tried");
  TempDrives::Write(drives.C("Bin/TOOLS.COM"), "not chosen");
  fs::create_directories(drives.C("Tools"));
  TempDrives::Write(drives.C("Secret"), "hidden");
  ASSERT_EQ(pc::dos::SetAttributes("SECRET", pc::dos::kAttrHidden), 0);
  TempDrives::Write(drives.C("Work/HERE.COM"), "in the current directory");

  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"GAME", "C:\\BIN\\GAME.COM"},  // a .com along PATH before an .exe in the current directory
      {"game", "C:\\BIN\\GAME.COM"},
      {"UTIL", "C:\\BIN\\UTIL"},   // the name in its own form along PATH
      {"GAME.EXE", "GAME.EXE"},    // as named: not expanded
      {"NOTES.TXT", "NOTES.TXT"},  // a "." is never extended
      {"V1.0\\RUN", "V1.0\\RUN"},  // ... also in a directory part
      {"TOOLS", "TOOLS"},          // a directory is used as named
      {"SECRET", "SECRET"},        // so is a hidden file
      {"WORK\\HERE", "C:\\WORK\\HERE.COM"},
      {"MISSING", "MISSING"},  // not found: still run as named
  };
  for (const Case& c : cases) EXPECT_EQ(SwappedPath(c.name), c.path) << c.name;
}

// PATH is searched whole, however long: here its DOS form has over 400
// characters, the program's folder last.
TEST_F(LauncherTest, TheWholeOfALongPathIsSearched) {
  std::string dirs;
  for (int i = 10; i < 40; ++i) dirs += drives.C("Far/Folder" + std::to_string(i)).string() + ":";
  Start(true, true, 'C', dirs + drives.C("Bin").string());
  ASSERT_GT(EnvironmentValue(MakeLen("path")).size(), 400u);
  TempDrives::Write(drives.C("Bin/LAST.COM"), "last on the path");
  EXPECT_EQ(SwappedPath("LAST"), "C:\\BIN\\LAST.COM");
}

TEST_F(LauncherTest, AnEmptyNameRunsNothingAndLooksAtNoSwapFile) {
  Dated(drives.C("rlswap1.$$$"), 3, 10);  // fresh: would raise the digit
  launch.execStatus = 0;
  RunProgram(LenString{}, MakeLen("x"), false);
  EXPECT_EQ(launch.execStatus, 2);
  EXPECT_TRUE(swapLog.prepared.empty());
  EXPECT_TRUE(swapLog.runs.empty());
  EXPECT_EQ(ToStd(launch.swapFileName), "rlswap1.$$$");
  EXPECT_EQ(pc::hooks::ChildrenRun(), 0u);
}

TEST_F(LauncherTest, ExecStatusTellsEachOutcome) {
  TempDrives::Write(drives.C("OK.COM"), "x");
  TempDrives::Write(drives.C("BAD.COM"), "x");
  TempDrives::Write(drives.C("HUGE.COM"), "x");
  pc::InstallProgram({"OK.COM", 0x100, 0, nullptr});
  pc::InstallProgram({"BAD.COM", 0x100, pc::dos::kBadFormat, nullptr});
  pc::InstallProgram({"HUGE.COM", 0xFFFF, 0, nullptr});
  struct Case {
    const char* name;
    bool swapReady;
    uint16_t swapStatus;
    uint16_t execStatus;
  };
  const Case cases[] = {
      {"OK", false, 0, 0},      {"BAD", false, 0, 11}, {"HUGE", false, 0, 8},
      {"MISSING", false, 0, 2},  // DOS EXEC's file not found replaces the search's 2
      {"OK", true, 1, 1},        // the swap failed: nothing ran, the medium released
      {"MISSING", true, 0, 0},   // the swapped run's answer replaces the search's 2
  };
  for (const Case& c : cases) {
    swapLog = SwapLog{};
    swapLog.ready = c.swapReady;
    swapLog.runStatus = c.swapStatus;
    RunProgram(MakeLen(c.name), LenString{}, false);
    EXPECT_EQ(launch.execStatus, c.execStatus) << c.name;
    EXPECT_EQ(swapLog.prepared.size(), 1u) << c.name;
    EXPECT_EQ(swapLog.runs.size(), c.swapReady ? 1u : 0u) << c.name;
    EXPECT_EQ(swapLog.releases, c.swapReady ? 1 : 0) << c.name;
  }
}

TEST_F(LauncherTest, TheSwapFileGoesToAFixedDiskRoot) {
  TempDrives::Write(drives.C("OK.COM"), "x");
  TempDrives::Write(drives.A("OK.COM"), "x");
  fs::create_directories(drives.A("Games"));
  struct Case {
    bool withC;
    char defaultDrive;
    const char* swapName;
  };
  const Case cases[] = {
      {true, 'C', "C:\\rlswap1.$$$"},   // from C:\WORK too
      {true, 'A', "C:\\rlswap1.$$$"},   // a floppy default drive: C:, then back to A:
      {false, 'A', "A:\\rlswap1.$$$"},  // a floppy and no C:
  };
  for (const Case& c : cases) {
    Start(c.withC, true, c.defaultDrive, drives.C("Bin").string());
    ASSERT_EQ(ChangeDirectory(MakeLen(c.defaultDrive == 'C' ? "C:\\WORK" : "A:\\GAMES")), 0);
    const std::string before = ToStd(CurrentDirectory());
    RunProgram(MakeLen("\\OK.COM"), LenString{}, false);
    ASSERT_EQ(swapLog.prepared.size(), 1u);
    EXPECT_EQ(swapLog.prepared[0], c.swapName) << c.defaultDrive << c.withC;
    EXPECT_EQ(swapLog.driveAtPrepare, c.defaultDrive);
    EXPECT_EQ(swapLog.directoryAtPrepare, before);
  }
}

TEST_F(LauncherTest, TheDigitRisesPastFreshFilesAndStaysRisen) {
  Dated(drives.C("rlswap1.$$$"), 3, 9);  // yesterday: fresh
  RunProgram(MakeLen("X"), LenString{}, false);
  EXPECT_EQ(swapLog.prepared.back(), "C:\\rlswap2.$$$");
  EXPECT_TRUE(fs::exists(drives.C("rlswap1.$$$")));
  fs::remove(drives.C("rlswap1.$$$"));
  RunProgram(MakeLen("X"), LenString{}, false);
  EXPECT_EQ(swapLog.prepared.back(), "C:\\rlswap2.$$$");  // kept for the process

  // Three days ago in the same month: stale, erased, its name taken.
  LauncherUnitInit();
  launch.swapPrepare = TestPrepare;
  Dated(drives.C("rlswap1.$$$"), 3, 7);
  RunProgram(MakeLen("X"), LenString{}, false);
  EXPECT_EQ(swapLog.prepared.back(), "C:\\rlswap1.$$$");
  EXPECT_FALSE(fs::exists(drives.C("rlswap1.$$$")));

  // A stale file that cannot be erased counts as fresh.
  LauncherUnitInit();
  launch.swapPrepare = TestPrepare;
  Dated(drives.C("rlswap1.$$$"), 1, 1);
  fs::permissions(drives.C("rlswap1.$$$"), fs::perms(0444));
  RunProgram(MakeLen("X"), LenString{}, false);
  EXPECT_EQ(swapLog.prepared.back(), "C:\\rlswap2.$$$");

  // Fresh files up to the digit 9: no swap file name, EMS alone may serve.
  for (char d = '1'; d <= '9'; ++d) Dated(drives.C(std::string("rlswap") + d + ".$$$"), 3, 10);
  RunProgram(MakeLen("X"), LenString{}, false);
  EXPECT_EQ(swapLog.prepared.back(), "");
  EXPECT_EQ(ToStd(launch.swapFileName), "rlswap9.$$$");
}

// Another run takes each name between the look-up and the create: the
// search goes on past it, and with no name left the program runs unswapped.
fs::path takenRoot;
bool TakenAtTheCreate(pc::FarPtr, const LenString& name) {
  swapLog.prepared.push_back(ToStd(name));
  TempDrives::Write(takenRoot / ToStd(SubStr(name, 4, LenString::kMax)), "another run's");
  return false;
}

TEST_F(LauncherTest, ANameTakenAtTheCreateSendsTheSearchOnToTheNextDigit) {
  TempDrives::Write(drives.C("OK.COM"), "x");
  bool ran = false;
  pc::InstallProgram({"OK.COM", 0x100, 0, [&ran] { ran = true; }});
  takenRoot = drives.C();
  launch.swapPrepare = TakenAtTheCreate;
  RunProgram(MakeLen("OK.COM"), LenString{}, false);
  std::vector<std::string> names;
  for (char d = '1'; d <= '9'; ++d) names.push_back(std::string("C:\\rlswap") + d + ".$$$");
  EXPECT_EQ(swapLog.prepared, names);
  EXPECT_EQ(ToStd(launch.swapFileName), "rlswap9.$$$");
  EXPECT_TRUE(ran);
  EXPECT_EQ(launch.execStatus, 0);
  EXPECT_TRUE(swapLog.runs.empty());
  EXPECT_EQ(swapLog.releases, 0);
}

// A link at a swap file's name is judged by its own date, never by the date
// of what it leads to, which is left as it was.
TEST_F(LauncherTest, TheStaleTestLooksAtALinkNotAtWhatItLeadsTo) {
  struct Case {
    const char* what;
    int linkMonth, linkDay;
    int fileMonth, fileDay;
    const char* chosen;
    bool linkStays;
  };
  const Case cases[] = {
      {"a new link to an old file", 3, 10, 1, 1, "C:\\rlswap2.$$$", true},
      {"an old link to a new file", 1, 1, 3, 10, "C:\\rlswap1.$$$", false},
  };
  const fs::path link = drives.C("rlswap1.$$$");
  const fs::path file = drives.C("Notes.txt");
  for (const Case& c : cases) {
    LauncherUnitInit();
    launch.swapPrepare = TestPrepare;
    Dated(file, c.fileMonth, c.fileDay);
    fs::create_symlink(file, link);
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = c.linkMonth - 1;
    t.tm_mday = c.linkDay;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, link.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    RunProgram(MakeLen("X"), LenString{}, false);
    EXPECT_EQ(swapLog.prepared.back(), c.chosen) << c.what;
    EXPECT_EQ(fs::is_symlink(link), c.linkStays) << c.what;
    EXPECT_EQ(TempDrives::Read(file), "image") << c.what;
    fs::remove(link);
  }
}

TEST_F(LauncherTest, TheStaleTestComparesDayAndMonthEachOnItsOwn) {
  auto packed = [](int year, int month, int day) {
    return uint32_t(((year - 1980) << 9) | (month << 5) | day) << 16;
  };
  struct Case {
    pc::CalendarDate today;
    int year, month, day;
    bool stale;
  };
  const Case cases[] = {
      {{2024, 3, 10}, 2024, 2, 25, false}, {{2024, 3, 10}, 2024, 1, 25, true},
      {{2024, 1, 1}, 2023, 12, 31, false}, {{2024, 3, 10}, 2021, 3, 20, false},
      {{2024, 3, 10}, 2024, 3, 9, false},  {{2024, 3, 10}, 2024, 3, 10, false},
      {{2024, 3, 10}, 2024, 3, 8, true},
  };
  for (const Case& c : cases) {
    pc::hooks::SetToday(c.today);
    EXPECT_EQ(SwapFileIsStale(packed(c.year, c.month, c.day)), c.stale)
        << c.day << "." << c.month << "." << c.year;
  }
}

TEST_F(LauncherTest, SwapOffStillChoosesTheSwapFileButRunsWithoutSwapping) {
  Dated(drives.C("rlswap1.$$$"), 3, 10);  // fresh: the digit rises
  Dated(drives.C("rlswap2.$$$"), 3, 1);   // stale: erased
  TempDrives::Write(drives.C("OK.COM"), "x");
  std::string tail;
  bool vectorsOriginal = false;
  pc::InstallProgram(
      {"OK.COM", 0x100, 0, [&] {
         const uint16_t psp = pc::dos::GetPsp();
         for (uint8_t i = 1; i <= pc::ReadByte({psp, 0x80}); ++i)
           tail += static_cast<char>(pc::ReadByte({psp, static_cast<uint16_t>(0x80 + i)}));
         vectorsOriginal = pc::dos::GetVector(0x21) == dosVector;
       }});
  swapLog.ready = true;
  RunProgram(MakeLen("OK"), MakeLen("one two "), true);
  EXPECT_EQ(launch.execStatus, 0);
  EXPECT_TRUE(swapLog.prepared.empty());
  EXPECT_TRUE(swapLog.runs.empty());
  EXPECT_FALSE(fs::exists(drives.C("rlswap2.$$$")));
  EXPECT_EQ(ToStd(launch.swapFileName), "rlswap2.$$$");
  EXPECT_EQ(tail, "one two ");  // no blank put in front, trailing blanks kept
  EXPECT_TRUE(vectorsOriginal);
  EXPECT_TRUE(pc::dos::GetVector(0x21) == pc::ProgramHandler(3));
}

TEST_F(LauncherTest, TheVectorsAreTheOriginalOnesWhileASwappedProgramRuns) {
  swapLog.ready = true;
  RunProgram(MakeLen("X"), MakeLen("/Q"), false);
  EXPECT_TRUE(swapLog.vectorsOriginal);
  EXPECT_EQ(swapLog.tails[0], "/Q");
  EXPECT_TRUE(pc::dos::GetVector(0x21) == pc::ProgramHandler(3));
}

TEST_F(LauncherTest, AtStartEveryRunGoesWithoutSwapping) {
  LauncherUnitInit();
  TempDrives::Write(drives.C("OK.COM"), "x");
  bool ran = false;
  pc::InstallProgram({"OK.COM", 0x100, 0, [&ran] { ran = true; }});
  RunProgram(MakeLen("OK.COM"), LenString{}, false);
  EXPECT_TRUE(ran);
  EXPECT_EQ(launch.execStatus, 0);
  EXPECT_EQ(launch.swapRun(MakeLen("OK.COM"), LenString{}), 1);
}

TEST_F(LauncherTest, TheRunGetsTheTailAndTwoFcbsCutAsDosTakesThem) {
  TempDrives::Write(drives.C("OK.COM"), "x");
  std::string fcb1, fcb2;
  uint8_t count = 0;
  pc::InstallProgram(
      {"OK.COM", 0x100, 0, [&] {
         const uint16_t psp = pc::dos::GetPsp();
         for (uint16_t i = 0; i < 12; ++i) {
           fcb1 += static_cast<char>(pc::ReadByte({psp, static_cast<uint16_t>(0x5C + i)}));
           fcb2 += static_cast<char>(pc::ReadByte({psp, static_cast<uint16_t>(0x6C + i)}));
         }
         count = pc::ReadByte({psp, 0x80});
       }});
  RunProgram(MakeLen("OK.COM"), MakeLen("a:file.txt other " + std::string(130, 'x')), true);
  EXPECT_EQ(fcb1, std::string("\x01"
                              "FILE    TXT"));
  EXPECT_EQ(fcb2, std::string("\0OTHER      ", 12));
  EXPECT_EQ(count, 126);
}

// A path is never cut to a shorter one, which may name another program: a
// path that the swapped run cannot hold whole runs beside the viewer, and
// one that the run without swapping cannot hold runs nowhere.
TEST_F(LauncherTest, ALongPathRunsUnswappedAndATooLongOneNotAtAll) {
  bool ran = false;
  pc::InstallProgram({"PROG.COM", 0x100, 0, [&ran] { ran = true; }});
  struct Case {
    size_t pathChars;
    const char* file;
    bool swapped;  // given to swapRun
    bool ranBeside;
    uint16_t execStatus;
  };
  const Case cases[] = {
      {63, "PROG.COM", true, false, 0},
      {70, "PROG.COM", false, true, 0},
      {79, "PROG.COM", false, true, 0},
      // Its first 79 characters name C:\...\PROG.COM.
      {80, "PROG.COMX", false, false, pc::dos::kFileNotFound},
  };
  for (const Case& c : cases) {
    const std::string file = c.file;
    const std::string dir(c.pathChars - 4 - file.size(), 'D');
    TempDrives::Write(drives.C(dir + "/" + file), "x", fs::perms(0755));
    TempDrives::Write(drives.C(dir + "/PROG.COM"), "x", fs::perms(0755));
    const std::string path = "C:\\" + dir + "\\" + file;
    ASSERT_EQ(path.size(), c.pathChars);
    ran = false;
    EXPECT_EQ(SwappedPath(path), c.swapped ? path : "(no run)") << c.pathChars;
    EXPECT_EQ(ran, c.ranBeside) << c.pathChars;
    EXPECT_EQ(launch.execStatus, c.execStatus) << c.pathChars;
  }
  // A program found in a deep current directory, whose full form has 81
  // characters, the first 79 naming C:\...\PROGRAMMING.C.
  pc::InstallProgram({"PROGRAMMING.C", 0x100, 0, [&ran] { ran = true; }});
  const std::string deep(62, 'W');
  TempDrives::Write(drives.C(deep + "/PROGRAMMING.COM"), "x", fs::perms(0755));
  TempDrives::Write(drives.C(deep + "/PROGRAMMING.C"), "x", fs::perms(0755));
  ASSERT_EQ(ChangeDirectory(MakeLen("C:\\" + deep)), 0);
  ran = false;
  EXPECT_EQ(SwappedPath("PROGRAMMING"), "(no run)");
  EXPECT_FALSE(ran);
  EXPECT_EQ(launch.execStatus, pc::dos::kFileNotFound);
}

TEST_F(LauncherTest, NamesAreExpandedAndVariablesLookedUpAsTheRuntimeDoes) {
  EXPECT_EQ(EnvironmentValue(MakeLen("path")), "C:\\BIN");
  EXPECT_EQ(EnvironmentValue(MakeLen("home")), "/root");
  EXPECT_EQ(EnvironmentValue(MakeLen("PAT")), "");
  fs::create_directories(drives.A("Games"));
  ASSERT_EQ(ChangeDirectory(MakeLen("C:\\WORK")), 0);
  ASSERT_EQ(pc::dos::ChangeDirectory("A:\\GAMES"), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"game.com", "C:\\WORK\\GAME.COM"},
      {"..\\x", "C:\\X"},
      {"\\bin\\.\\t", "C:\\BIN\\T"},
      {"a:y", "A:\\GAMES\\Y"},
      {"A:\\..\\Z", "A:\\Z"},
  };
  for (const auto& [name, full] : cases) EXPECT_EQ(ToStd(ExpandName(MakeLen(name))), full) << name;
  EXPECT_EQ(ChangeDirectory(MakeLen("B:")), pc::dos::kInvalidDrive);
  EXPECT_EQ(ToStd(CurrentDirectory()), "C:\\WORK");
  EXPECT_EQ(ChangeDirectory(MakeLen("A:")), 0);
  EXPECT_EQ(ToStd(CurrentDirectory()), "A:\\GAMES");
}

}  // namespace
}  // namespace launcher
