// The virtual DOS's drive, directory, date, name and vector services on
// temporary drives: selecting drives, current directories changed and read,
// the media byte of 1Bh, today's date and its override, FCB parsing, find
// first with its attribute mask and the entry's date and time, and the
// vectors the program takes over at start and exchanges.

#include <gtest/gtest.h>

#include <string>

#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/dos/kernel.h"
#include "pc/dos/temp_drives_test_support.h"
#include "pc/machine/interrupt_vectors.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

using testing::Scratch;
using testing::TempDrives;
using testing::WriteAsciiz;

// Reads exactly count bytes and does not stop at a zero, so a comparison can take in a name's
// terminator or the blanks that pad an FCB field.
std::string ReadText(FarPtr at, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += static_cast<char>(ReadByte(Advance(at, i)));
  return text;
}

// Each test starts with C: and A: present, B: absent and C: current; the checks on B: rely on that
// gap.
struct DosServicesTest : ::testing::Test {
  TempDrives drives;
  MachinePtr machine;

  void Start(bool withC, bool withA, char defaultDrive) {
    // The assignment below destroys the machine of an earlier Start, so it is unbound first and
    // M() is not left on a destroyed one.
    Bind(nullptr);
    machine = testing::LoadedMachine(drives.Config(withC, withA, defaultDrive));
  }
  void SetUp() override { Start(true, true, 'C'); }
  void TearDown() override { Bind(nullptr); }
};

TEST_F(DosServicesTest, DrivesAreSelectedAndTheirDirectoriesKeptApart) {
  std::filesystem::create_directories(drives.C("Books/Old"));
  std::filesystem::create_directories(drives.A("Games"));
  EXPECT_EQ(dos::ChangeDirectory("books\\old"), 0);
  EXPECT_EQ(dos::ChangeDirectory("A:\\GAMES"), 0);  // A:'s directory; the drive stays
  EXPECT_EQ(dos::CurrentDrive(), 2);
  std::string directory;
  // GetCurrentDirectory counts drives from 1 and takes 0 as the current one, while CurrentDrive
  // and SelectDrive count from 0 for A:. B: is therefore 2 here but 1 in SelectDrive below.
  EXPECT_EQ(dos::GetCurrentDirectory(0, &directory), 0);
  EXPECT_EQ(directory, "BOOKS\\OLD");
  EXPECT_EQ(dos::GetCurrentDirectory(1, &directory), 0);
  EXPECT_EQ(directory, "GAMES");
  EXPECT_EQ(dos::GetCurrentDirectory(2, &directory), dos::kInvalidDrive);  // no B:

  // The answer counts drive letters and is no error code: a successful selection can give 5 as
  // well, so the refusal shows only in CurrentDrive.
  EXPECT_EQ(dos::SelectDrive(1), 5);  // no B: the drive stays; five letters at least
  EXPECT_EQ(dos::CurrentDrive(), 2);
  dos::SelectDrive(0);
  EXPECT_EQ(dos::CurrentDrive(), 0);
  EXPECT_EQ(dos::ChangeDirectory(".."), 0);
  EXPECT_EQ(dos::GetCurrentDirectory(0, &directory), 0);
  EXPECT_EQ(directory, "");

  // Each name fails in its own way: a missing directory, a third ".." after two have used up BOOKS
  // and OLD, a device, and an absent drive. ResolveDosName accepts NUL with 0 and answers
  // kInvalidDrive for Q:, so ChangeDirectory has to turn both into kPathNotFound.
  const char* refused[] = {"NOWHERE", "C:\\BOOKS\\OLD\\..\\..\\..", "NUL", "Q:\\"};
  for (const char* name : refused)
    EXPECT_EQ(dos::ChangeDirectory(name), dos::kPathNotFound) << name;
  // ResolveDosName checks only the parts before the last for being directories, so a plain file as
  // the last part resolves and ChangeDirectory must refuse it.
  TempDrives::Write(drives.C("file.txt"), "x");
  EXPECT_EQ(dos::ChangeDirectory("C:\\FILE.TXT"), dos::kPathNotFound);
}

TEST_F(DosServicesTest, AllocationInformationPointsAtTheDefaultDrivesMediaByte) {
  Registers r;
  r.ax = 0x1B00;
  Interrupt(0x21, r);
  // AL is the sectors per cluster and CX the bytes per sector: 8 * 512 gives 4096-byte clusters on
  // the fixed disk, against 512 on the floppy.
  EXPECT_EQ(r.AL(), 8);
  EXPECT_EQ(r.cx, 512);
  EXPECT_GT(r.dx, 0);
  EXPECT_EQ(ReadByte({r.ds, r.bx}), dos::kMediaFixed);
  dos::SelectDrive(0);
  r.ax = 0x1B00;
  Interrupt(0x21, r);
  EXPECT_EQ(r.AL(), 1);
  EXPECT_EQ(ReadByte({r.ds, r.bx}), dos::kMediaFloppy);
}

// A working directory below C:'s root whose DOS form has so many characters
// (a "/" every tenth); 63 fit a current directory, 64 do not.
std::string FolderOfDepth(size_t chars) {
  std::string folder(chars, 'x');
  // The bound keeps the last character from becoming a "/": for 90 the separators stand at 9, 19,
  // up to 79, and index 89 stays an "x". A trailing "/" would be stripped from the root and leave
  // the folder one character short.
  for (size_t i = 9; i + 1 < chars; i += 10) folder[i] = '/';
  return folder;
}

TEST_F(DosServicesTest, AWorkingDirectoryTooDeepForCIsTheRootOfAFixedDiskOfItsOwn) {
  struct Case {
    size_t depth;
    bool withA;
    uint8_t currentDrive;  // 0 is A
  };
  // 63 and 64 lie on either side of the limit in DirectoryUnder. The last case adds A: to show
  // that the search for a free letter still starts at D:, index 3.
  const Case cases[] = {{63, false, 2}, {64, false, 3}, {90, true, 3}};
  for (const Case& c : cases) {
    const std::string folder = FolderOfDepth(c.depth);
    std::filesystem::create_directories(drives.C(folder));
    MachineConfig config = drives.Config(true, c.withA);
    // DosInit reads the working directory while it sets up the drives, so it must be in the
    // configuration before the machine is made.
    config.workingDirectory = drives.C(folder).string();
    Bind(nullptr);
    machine = testing::LoadedMachine(config);

    ASSERT_EQ(dos::CurrentDrive(), c.currentDrive) << c.depth;
    EXPECT_EQ(CurrentHostDirectory(c.currentDrive), drives.C(folder).string()) << c.depth;
    std::string directory;
    ASSERT_EQ(dos::GetCurrentDirectory(3, &directory), 0);  // C: keeps what fits
    std::string dosForm = folder;
    // DosInit stores the directory in the host's lower case, but GetCurrentDirectory answers in
    // upper case, so the expected text is converted.
    for (char& ch : dosForm) ch = ch == '/' ? '\\' : 'X';
    EXPECT_EQ(directory, c.depth < 64 ? dosForm : "") << c.depth;
    EXPECT_EQ(dos::SelectDrive(c.currentDrive), 5);
    if (c.currentDrive == 2) {
      EXPECT_EQ(dos::GetCurrentDirectory(4, &directory), dos::kInvalidDrive) << c.depth;
      continue;
    }
    // The drive of its own: its root the folder, a fixed disk with the host's free space.
    EXPECT_EQ(dos::GetCurrentDirectory(0, &directory), 0);
    EXPECT_EQ(directory, "");
    Registers r;
    r.ax = 0x1B00;
    Interrupt(0x21, r);
    EXPECT_EQ(r.AL(), 8);
    EXPECT_EQ(ReadByte({r.ds, r.bx}), dos::kMediaFixed);
    dos::DiskSpace own, onC;
    ASSERT_EQ(dos::DiskFreeSpace(0, &own), 0);
    ASSERT_EQ(dos::DiskFreeSpace(3, &onC), 0);
    EXPECT_GT(own.freeClusters, 0);
    // The folder lies below C:'s root on the same host disk, so both drives must report the same
    // total.
    EXPECT_EQ(own.totalClusters, onC.totalClusters);
    uint16_t handle = 0;
    ASSERT_EQ(dos::Create("notes.txt", 0, &handle), 0);
    dos::Close(handle);
    EXPECT_TRUE(std::filesystem::exists(drives.C(folder + "/notes.txt"))) << c.depth;
    EXPECT_FALSE(std::filesystem::exists(drives.C("notes.txt"))) << c.depth;
    // The new drive's current directory is empty, so ".." has no part to remove and the name fails
    // before any host directory is looked at.
    EXPECT_EQ(dos::ChangeDirectory(".."), dos::kPathNotFound);  // no way above its root
  }
}

TEST_F(DosServicesTest, TodaysDateIsTheHostsUnlessATestSetsIt) {
  const dos::Date host = dos::GetDate();
  EXPECT_GE(host.year, 2020);
  // GetDate consults the configuration at each call, so the date can be changed on a machine that
  // is already running.
  M().config.today = {2024, 3, 10};
  Registers r;
  r.ax = 0x2A00;
  Interrupt(0x21, r);
  EXPECT_EQ(r.cx, 2024);
  EXPECT_EQ(r.DH(), 3);
  EXPECT_EQ(r.DL(), 10);
  EXPECT_EQ(r.AL(), 0);  // a Sunday
  M().config.today = {2000, 1, 1};
  EXPECT_EQ(dos::GetDate().weekday, 6);
}

TEST_F(DosServicesTest, FileNamesParseIntoAnFcb) {
  struct Case {
    const char* text;
    uint8_t control;
    uint8_t answer;
    uint8_t drive;
    const char* name;  // 11 characters
    uint16_t consumed;
  };
  // Bit 0 of control skips leading separators, and consumed counts them too: "  ;a:*.b" gives 8.
  // An answer of 1 means wildcards, with "*" filling the rest of its field with "?". Characters
  // beyond 8 and 3 are dropped but still consumed, and the absent B: answers FFh although drive
  // and name are filled in.
  const Case cases[] = {
      {"report.txt rest", 1, 0, 0, "REPORT  TXT", 10},
      {"  ;a:*.b", 1, 1, 1, "????????B  ", 8},
      {"/Q", 1, 0, 0, "           ", 0},
      {"longername.text", 0, 0, 0, "LONGERNATEX", 15},
      {"B:X", 0, 0xFF, 2, "X          ", 3},
      {"f?le", 0, 1, 0, "F?LE       ", 4},
      {"", 1, 0, 0, "           ", 0},
  };
  for (const Case& c : cases) {
    WriteAsciiz(Scratch(0), c.text);
    uint16_t consumed = 0;
    EXPECT_EQ(dos::ParseFileName(Scratch(0), c.control, Scratch(0x100), &consumed), c.answer)
        << c.text;
    EXPECT_EQ(ReadByte(Scratch(0x100)), c.drive) << c.text;
    EXPECT_EQ(ReadText(Scratch(0x101), 11), c.name) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
  // Bits 1 to 3 keep what the text does not give.
  WriteAsciiz(Scratch(0x100), "\x03OLDNAME EXT");
  WriteAsciiz(Scratch(0), " ");
  uint16_t consumed = 0;
  // 0Eh sets bits 1, 2 and 3, for drive, name and extension. The blank text gives none of them, so
  // all 12 bytes must survive; with the bits clear, the empty text above gave drive 0 and blanks.
  dos::ParseFileName(Scratch(0), 0x0E, Scratch(0x100), &consumed);
  EXPECT_EQ(ReadText(Scratch(0x100), 12), "\x03OLDNAME EXT");
}

TEST_F(DosServicesTest, FindFirstMatchesNameAndAttributesAndGivesDateAndTime) {
  TempDrives::Write(drives.C("Game.exe"), "12345");
  TempDrives::SetDate(drives.C("Game.exe"), 2023, 2, 25);
  TempDrives::Write(drives.C("swap.$$$"), "image");
  ASSERT_EQ(dos::SetAttributes("SWAP.$$$", dos::kAttrHidden | dos::kAttrSystem), 0);
  std::filesystem::create_directories(drives.C("Tools"));
  // FindFirst writes its result to the disk transfer area, so this has to be set before the first
  // search.
  dos::SetDta(Scratch(0));

  ASSERT_EQ(dos::FindFirst("game.EXE", 0), 0);
  EXPECT_EQ(ReadText(Scratch(dos::kFoundName), 9), std::string("GAME.EXE\0", 9));
  // The archive attribute is reported though the mask was 0: it does not have to be asked for,
  // unlike hidden, system and directory.
  EXPECT_EQ(ReadByte(Scratch(dos::kFoundAttribute)), dos::kAttrArchive);
  EXPECT_EQ(ReadWord(Scratch(dos::kFoundSize)), 5);
  const uint16_t date = ReadWord(Scratch(dos::kFoundDate));
  // The date word holds the day in bits 0 to 4, the month in bits 5 to 8 and the years since 1980
  // above them: 43 * 512 + 2 * 32 + 25 = 22105 for 25 February 2023.
  EXPECT_EQ(date & 0x1F, 25);
  EXPECT_EQ((date >> 5) & 0x0F, 2);
  EXPECT_EQ((date >> 9) + 1980, 2023);
  EXPECT_EQ(ReadWord(Scratch(dos::kFoundTime)) >> 11, 12);  // noon

  struct Case {
    const char* name;
    uint16_t attributes;
    uint16_t error;
  };
  // The mask adds to the ordinary files: 06h is hidden plus system and so finds SWAP.$$$, while
  // 08h asks for volume labels and finds no directory. A root without a name part matches nothing,
  // even with 3Fh.
  const Case cases[] = {
      {"SWAP.$$$", 0, dos::kNoMoreFiles},
      {"SWAP.$$$", 0x06, 0},
      {"SWAP.$$$", 0x3F, 0},
      {"TOOLS", 0, dos::kNoMoreFiles},
      {"TOOLS", dos::kAttrDirectory, 0},
      {"TOOLS", 0x08, dos::kNoMoreFiles},
      {"G*.E?E", 0, 0},
      {"*.COM", 0x3F, dos::kNoMoreFiles},
      {"NONE\\GAME.EXE", 0, dos::kPathNotFound},
      {"C:\\", 0x3F, dos::kNoMoreFiles},
      {"Q:\\GAME.EXE", 0, dos::kPathNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::FindFirst(c.name, c.attributes), c.error) << c.name;

  Registers r;
  r.ax = 0x1A00;
  r.ds = Scratch(0x80).segment;
  r.dx = Scratch(0x80).offset;
  Interrupt(0x21, r);
  WriteAsciiz(Scratch(0x200), "*.*");
  r.ax = 0x4E00;
  r.cx = 0;
  // DS still holds the scratch segment from the call that set the transfer area, so only the
  // offset changes.
  r.dx = Scratch(0x200).offset;
  Interrupt(0x21, r);
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(ReadText(Scratch(0x80 + dos::kFoundName), 8),
            "GAME.EXE");  // hidden and directories left out
  r.ax = 0x2F00;
  Interrupt(0x21, r);
  EXPECT_TRUE((FarPtr{r.es, r.bx} == Scratch(0x80)));
}

TEST_F(DosServicesTest, TheProgramTakesVectorsOverAtStartAndExchangesThem) {
  // Before the start every vector holds a handler of the BIOS or DOS.
  auto fresh = NewMachine(drives.Config());
  Bind(fresh.get());
  // This must be read before LoadProgram replaces the vector; it is what the first SwapVectors has
  // to bring back.
  const FarPtr dosHandler = dos::GetVector(0x21);
  ASSERT_TRUE(LoadProgram(ProgramImage{}, {}));
  for (int i = 0; i < kTakenVectorCount; ++i)
    EXPECT_TRUE(dos::GetVector(kTakenVectors[i]) == ProgramHandler(i)) << i;
  const FarPtr timer = dos::GetVector(0x08);
  // One call puts the earlier handlers back and a second returns the program's. The timer vector
  // 08h stays the same through the exchange.
  SwapVectors();
  EXPECT_TRUE(dos::GetVector(0x21) == dosHandler);
  EXPECT_TRUE(dos::GetVector(0x08) == timer);
  SwapVectors();
  EXPECT_TRUE(dos::GetVector(0x21) == ProgramHandler(3));

  Registers r;
  r.ax = 0x2560;
  r.ds = 0x1234;
  r.dx = 0x5678;
  Interrupt(0x21, r);
  // Clearing the registers makes sure that the address read back comes from the vector table and
  // not from values left by the call that set it.
  r = Registers{};
  r.ax = 0x3560;
  Interrupt(0x21, r);
  EXPECT_EQ(r.es, 0x1234);
  EXPECT_EQ(r.bx, 0x5678);
  // The local machine is destroyed when the test returns, so the fixture's own is bound again
  // first.
  Bind(machine.get());
}

}  // namespace
}  // namespace pc
