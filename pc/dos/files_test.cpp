// The virtual DOS on a temporary folder as drive C: names resolved as DOS
// resolves them (any case, both separators, devices in every directory, never
// above the root), files by handle with DOS's answers and errors, attributes
// the host cannot keep, and the registers of INT 21h.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "pc/console/console.h"
#include "pc/dos/dos.h"
#include "pc/dos/kernel.h"
#include "pc/dos/process.h"
#include "pc/dos/temp_drives_test_support.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Runs the DOS file services against a real temporary folder that serves as drive C: and compares
// DOS's answers with what the host's file system then holds. Before a test body runs, the fixture
// writes a small mixed-case tree, builds a machine with Books as the current directory, binds it
// and loads an empty program. The tests then call name resolution, the handle functions or INT
// 21h, which work on whichever machine is bound. A test that needs another configuration or
// directory calls Start again, which replaces the machine but leaves the folder as it is.
struct DosFilesTest : ::testing::Test {
  // Members are built in the order declared, and root is read from drives, so drives has to come
  // first. Destruction runs backwards, so the machine goes before the folder it works on.
  testing::TempDrives drives;
  const fs::path root = drives.C();
  MachinePtr machine;

  // The host names mix upper and lower case on purpose: a lookup such as "guide.txt" succeeds on a
  // case-sensitive host only if the DOS layer matches names without regard to case.
  void SetUp() override {
    fs::create_directories(root / "Books" / "Old");
    WriteHostFile("Books/Guide.TXT", "guide");
    Start(root / "Books");
  }
  // The binding is a raw pointer, so it is cleared while the machine still exists; the fixture's
  // members are destroyed after this.
  void TearDown() override { Bind(nullptr); }
  // A machine with the folder as C: and workingDirectory as the host's current directory.
  void Start(const fs::path& workingDirectory, MachineConfig config = {}) {
    // A second Start in one test still has the previous machine bound, so that one is unbound
    // before reset destroys it.
    Bind(nullptr);
    machine.reset();
    config.driveCRoot = root.string();
    config.workingDirectory = workingDirectory.string();
    machine = NewMachine(config);
    Bind(machine.get());
    // A fatal assertion returns from Start alone. When SetUp made the call, gtest then skips the
    // test body; when a test body made it, the body goes on.
    ASSERT_TRUE(LoadProgram(ProgramImage{}, {}));
  }
  void WriteHostFile(const std::string& relative, const std::string& text) {
    testing::TempDrives::Write(root / relative, text);
  }
  std::string HostFile(const std::string& relative) {
    return testing::TempDrives::Read(root / relative);
  }
  // Writes the whole text in one call and returns DOS's error, checking on the way that the count
  // is the full length on success and 0 on an error. A write that succeeds but takes fewer bytes
  // breaks that check, so the disk-full test calls dos::Write itself. The length is cut to 16
  // bits, so texts have to stay below 65,536 bytes.
  uint16_t WriteText(uint16_t handle, const std::string& text) {
    uint16_t done = 0;
    const uint16_t error = dos::Write(handle, reinterpret_cast<const uint8_t*>(text.data()),
                                      static_cast<uint16_t>(text.size()), &done);
    EXPECT_EQ(done, error == 0 ? text.size() : 0u);
    return error;
  }
};

TEST_F(DosFilesTest, NamesResolveAsDosResolvesThem) {
  struct Case {
    const char* name;
    uint16_t error;
    const char* dosPath;
    const char* hostRelative;  // under the root; nullptr: no host path (a device)
    bool found;
  };
  // Relative names start from C:\BOOKS. In the third row "old" goes down, ".." comes back to BOOKS
  // and "." stays there. In "..\..\etc" the first ".." reaches the root and the second would pass
  // it, which is an error. A missing last part still resolves, with the host path in the spelling
  // given, so that a create can use it; a missing or plain-file part before the last is
  // kPathNotFound. Wildcards fail here, while FindFirst passes a further argument and works with
  // patterns.
  const Case cases[] = {
      {"guide.txt", 0, "C:\\BOOKS\\GUIDE.TXT", "Books/Guide.TXT", true},
      {"C:/books/GUIDE.txt", 0, "C:\\BOOKS\\GUIDE.TXT", "Books/Guide.TXT", true},
      {"c:\\BOOKS\\old\\..\\.\\Guide.txt", 0, "C:\\BOOKS\\GUIDE.TXT", "Books/Guide.TXT", true},
      {"new.txt", 0, "C:\\BOOKS\\NEW.TXT", "Books/new.txt", false},
      {"\\", 0, "C:\\", "", true},
      {"..\\..\\etc", dos::kPathNotFound, "", nullptr, false},
      {"\\..", dos::kPathNotFound, "", nullptr, false},
      {"nosuch\\file", dos::kPathNotFound, "", nullptr, false},
      {"guide.txt\\file", dos::kPathNotFound, "", nullptr, false},
      {"Q:\\file", dos::kInvalidDrive, "", nullptr, false},
      {"", dos::kFileNotFound, "", nullptr, false},
      {"*.txt", dos::kFileNotFound, "", nullptr, false},
      {"bad\x01name", dos::kPathNotFound, "", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResolvedName r;
    ASSERT_EQ(ResolveDosName(c.name, &r), c.error);
    // The error rows carry a null hostRelative, which the code below would dereference.
    if (c.error != 0) continue;
    EXPECT_EQ(r.dosPath, c.dosPath);
    EXPECT_EQ(r.device, DeviceKind::kNone);
    EXPECT_EQ(r.lastPartFound, c.found);
    // Appending an empty path would add a trailing separator that lexically_normal keeps, and the
    // comparison with the root would fail. The root row therefore uses root itself.
    const fs::path expected = *c.hostRelative != 0 ? root / c.hostRelative : root;
    EXPECT_EQ(fs::path(r.hostPath).lexically_normal(), expected.lexically_normal());
  }
}

TEST_F(DosFilesTest, DeviceNamesAnswerInEveryDirectoryWithAnyExtension) {
  struct Case {
    const char* name;
    DeviceKind device;
  };
  // The extension and the directory play no part, so "nul.txt" is NUL. The base name has to match
  // in full: "console" merely begins with CON and stays a file name.
  const Case cases[] = {
      {"CON", DeviceKind::kCon},
      {"nul.txt", DeviceKind::kNul},
      {"C:\\BOOKS\\OLD\\lpt1", DeviceKind::kPrn},
      {"prn", DeviceKind::kPrn},
      {"aux", DeviceKind::kAux},
      {"EMMXXXX0", DeviceKind::kEmm},
      {"console", DeviceKind::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResolvedName r;
    ASSERT_EQ(ResolveDosName(c.name, &r), 0);
    EXPECT_EQ(r.device, c.device);
  }
  // Without an EMS driver its device name is an ordinary file name.
  MachineConfig noEms;
  noEms.emsKilobytes = 0;
  Start(root, noEms);
  ResolvedName r;
  ASSERT_EQ(ResolveDosName("EMMXXXX0", &r), 0);
  EXPECT_EQ(r.device, DeviceKind::kNone);
}

TEST_F(DosFilesTest, TheCurrentDirectoryComesFromTheHostOnlyUnderTheRoot) {
  // Drives count from 0 for A:, so index 2 is C:. The directory is kept without drive or leading
  // separator, in the host's spelling.
  EXPECT_STREQ(M().dos.drives[2].currentDirectory, "Books");
  EXPECT_EQ(fs::path(CurrentHostDirectory(2)), root / "Books");
  Start("/");  // outside the folder: the root of C:
  EXPECT_STREQ(M().dos.drives[2].currentDirectory, "");
  EXPECT_EQ(dos::CurrentDrive(), 2);
}

TEST_F(DosFilesTest, CreateWriteSeekReadCloseRoundTrip) {
  uint16_t h = 0;
  ASSERT_EQ(dos::Create("NOTES.TXT", 0, &h), 0);
  EXPECT_GE(h, 5);  // behind the five standard handles
  ASSERT_EQ(WriteText(h, "hello, world"), 0);
  uint32_t at = 0;
  // "hello, " is 7 bytes long, so the read starts at "world". It asks for 16 bytes and gets the 5
  // that are left: a short count at the end of the file is no error.
  ASSERT_EQ(dos::Seek(h, dos::kSeekStart, 7, &at), 0);
  EXPECT_EQ(at, 7u);
  uint8_t buffer[16] = {};
  uint16_t got = 0;
  ASSERT_EQ(dos::Read(h, buffer, sizeof buffer, &got), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), "world");
  ASSERT_EQ(dos::Close(h), 0);
  EXPECT_EQ(dos::Close(h), dos::kInvalidHandle);
  EXPECT_EQ(HostFile("Books/NOTES.TXT"), "hello, world");

  // A create truncates; an open for reading cannot write.
  ASSERT_EQ(dos::Create("notes.txt", 0, &h), 0);
  ASSERT_EQ(WriteText(h, "new"), 0);
  ASSERT_EQ(dos::Close(h), 0);
  // The lower-case name found NOTES.TXT rather than making a second file. Had the create not
  // truncated, the text would now be "newlo, world".
  EXPECT_EQ(HostFile("Books/NOTES.TXT"), "new");
  ASSERT_EQ(dos::Open("notes.txt", dos::kOpenRead, &h), 0);
  EXPECT_EQ(WriteText(h, "x"), dos::kAccessDenied);
  ASSERT_EQ(dos::Close(h), 0);
}

TEST_F(DosFilesTest, CreateAndOpenFailAsDosFails) {
  WriteHostFile("Books/locked.txt", "keep");
  ASSERT_EQ(chmod((root / "Books/locked.txt").c_str(), 0444), 0);
  struct Case {
    const char* name;
    uint16_t createError;
    uint16_t openError;
  };
  // The same name can fail differently by function: an empty name is kPathNotFound to a create but
  // kFileNotFound to an open. The drive error that name resolution gives for Q: comes out of both
  // as kPathNotFound.
  const Case cases[] = {
      {"locked.txt", dos::kAccessDenied, 0},            // read-only: opens for reading only
      {"old", dos::kAccessDenied, dos::kAccessDenied},  // a directory of that name
      {"nosuch\\file.txt", dos::kPathNotFound, dos::kPathNotFound},
      {"missing.txt", 0, dos::kFileNotFound},
      {"Q:\\x", dos::kPathNotFound, dos::kPathNotFound},
      {"", dos::kPathNotFound, dos::kFileNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint16_t h = 0;
    // The open comes before the create, since creating "missing.txt" would make the file whose
    // absence the open is to report.
    EXPECT_EQ(dos::Open(c.name, dos::kOpenRead, &h), c.openError);
    if (c.openError == 0) dos::Close(h);
    EXPECT_EQ(dos::Create(c.name, 0, &h), c.createError);
    if (c.createError == 0) dos::Close(h);
  }
  EXPECT_EQ(HostFile("Books/locked.txt"), "keep");
  uint16_t h = 0;
  EXPECT_EQ(dos::Open("locked.txt", dos::kOpenWrite, &h), dos::kAccessDenied);
  // Access codes run from 0 to 2 (read, write, both), so 3 is refused for itself although the file
  // exists.
  EXPECT_EQ(dos::Open("guide.txt", 3, &h), dos::kInvalidAccess);
}

TEST_F(DosFilesTest, EraseRefusesWhatDosRefuses) {
  WriteHostFile("Books/locked.txt", "keep");
  ASSERT_EQ(chmod((root / "Books/locked.txt").c_str(), 0444), 0);
  // The name differs in case from the host's Guide.TXT, which is the file that goes; the second
  // erase then finds nothing.
  EXPECT_EQ(dos::Erase("GUIDE.TXT"), 0);
  EXPECT_FALSE(fs::exists(root / "Books/Guide.TXT"));
  EXPECT_EQ(dos::Erase("GUIDE.TXT"), dos::kFileNotFound);
  EXPECT_EQ(dos::Erase("locked.txt"), dos::kAccessDenied);
  EXPECT_EQ(dos::Erase("old"), dos::kAccessDenied);
  EXPECT_EQ(dos::Erase(""), dos::kFileNotFound);
  EXPECT_EQ(dos::Erase("prn"), dos::kAccessDenied);
  EXPECT_TRUE(fs::exists(root / "Books/locked.txt"));
}

// A name that ends in a separator names no file, whichever separator and
// whether or not a directory of that name exists.
TEST_F(DosFilesTest, ANameEndingInASeparatorNamesNoFile) {
  for (const char* name :
       {"trail/", "trail\\", "old/", "old\\", "guide.txt\\", "C:/books/guide.txt/"}) {
    SCOPED_TRACE(name);
    uint16_t h = 0;
    EXPECT_EQ(dos::Create(name, 0, &h), dos::kPathNotFound);
    EXPECT_EQ(dos::Open(name, dos::kOpenRead, &h), dos::kPathNotFound);
    EXPECT_EQ(dos::Erase(name), dos::kPathNotFound);
  }
  // Dropping the separator and creating "trail" would leave a file here. In the same way,
  // guide.txt would have been emptied by the create or removed by the erase.
  EXPECT_FALSE(fs::exists(root / "Books/trail"));
  EXPECT_EQ(HostFile("Books/Guide.TXT"), "guide");
}

// Host files that are neither plain files nor directories could hold an
// open, a read or a write until a partner comes: none of them opens, at
// once, and each stays what it was.
TEST_F(DosFilesTest, FilesThatCouldWaitForAPartnerDoNotOpen) {
  // Opening a pipe for reading in the ordinary blocking way waits for a writer, so a regression
  // here may show as a test that hangs rather than fails.
  ASSERT_EQ(mkfifo((root / "Books/pipe").c_str(), 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string sockPath = (root / "Books/sock").string();
  // sun_path is a fixed array, and the copy below includes the terminating zero. The strict
  // comparison leaves room for it.
  ASSERT_LT(sockPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, sockPath.c_str(), sockPath.size() + 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // A link to a character device, to show that the kind of the target counts. Its name is "null",
  // which is not the DOS device NUL.
  fs::create_symlink("/dev/null", root / "Books/null");
  for (const char* name : {"pipe", "PIPE", "sock", "null"}) {
    SCOPED_TRACE(name);
    uint16_t h = 0;
    for (uint8_t access : {dos::kOpenRead, dos::kOpenWrite, dos::kOpenReadWrite}) {
      EXPECT_EQ(dos::Open(name, access, &h), dos::kAccessDenied);
    }
    EXPECT_EQ(dos::Create(name, 0, &h), dos::kAccessDenied);
  }
  close(sock);
  // Closing a Unix socket leaves its name in the file system, so both special files can still be
  // checked here.
  EXPECT_TRUE(fs::is_fifo(root / "Books/pipe"));
  EXPECT_TRUE(fs::is_socket(root / "Books/sock"));
}

// The printer's target opens as the printer, under any spelling of its
// name: its bytes reach the printer's reader.
TEST_F(DosFilesTest, ThePrinterTargetOpensAsThePrinter) {
  const fs::path pipe = root / "Books/lpt.fifo";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  // A non-blocking open for reading returns at once without a writer. It comes before the machine
  // starts, so that whoever opens the pipe for writing finds a reader present.
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  MachineConfig config;
  config.printerPath = pipe.string();
  Start(root / "Books", config);
  uint16_t opened = 0, created = 0, info = 0;
  ASSERT_EQ(dos::Open("lpt.fifo", dos::kOpenWrite, &opened), 0);
  ASSERT_EQ(dos::GetDeviceInfo(opened, &info), 0);
  EXPECT_NE(info & dos::kDeviceIsDevice, 0);
  ASSERT_EQ(dos::Create("C:\\BOOKS\\LPT.FIFO", 0, &created), 0);
  EXPECT_EQ(WriteText(opened, "by name "), 0);
  EXPECT_EQ(WriteText(created, "and created"), 0);
  char got[64] = {};
  // "by name " is 8 bytes and "and created" 11, 19 together. Both handles feed the same pipe, so
  // one read returns the two texts in the order written; the zeroed buffer ends the string.
  EXPECT_EQ(read(reader, got, sizeof got), 19);
  EXPECT_EQ(std::string(got), "by name and created");
  close(reader);
}

TEST_F(DosFilesTest, AttributesTheHostCannotKeepAreKeptByTheMachine) {
  uint16_t h = 0;
  ASSERT_EQ(dos::Create("SWAP.$$$", dos::kAttrHidden | dos::kAttrSystem, &h), 0);
  ASSERT_EQ(dos::Close(h), 0);
  uint16_t attributes = 0;
  ASSERT_EQ(dos::GetAttributes("swap.$$$", &attributes), 0);
  // The create asked for hidden and system only; the archive bit is added to a newly created file.
  EXPECT_EQ(attributes, dos::kAttrHidden | dos::kAttrSystem | dos::kAttrArchive);
  // Hidden and system files are private to their owner.
  struct stat st {};
  ASSERT_EQ(stat((root / "Books/SWAP.$$$").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Setting replaces the whole set: hidden, system and archive are gone afterwards, and read-only
  // alone remains. That bit then blocks the erase until it is cleared.
  ASSERT_EQ(dos::SetAttributes("swap.$$$", dos::kAttrReadOnly), 0);
  ASSERT_EQ(dos::GetAttributes("swap.$$$", &attributes), 0);
  EXPECT_EQ(attributes, dos::kAttrReadOnly);
  EXPECT_EQ(dos::Erase("swap.$$$"), dos::kAccessDenied);
  ASSERT_EQ(dos::SetAttributes("swap.$$$", 0), 0);
  EXPECT_EQ(dos::Erase("swap.$$$"), 0);

  ASSERT_EQ(dos::GetAttributes("old", &attributes), 0);
  EXPECT_EQ(attributes, dos::kAttrDirectory);
  ASSERT_EQ(dos::GetAttributes("guide.txt", &attributes), 0);
  EXPECT_EQ(attributes, dos::kAttrArchive);
  EXPECT_EQ(dos::GetAttributes("none.txt", &attributes), dos::kFileNotFound);
  EXPECT_EQ(dos::SetAttributes("guide.txt", dos::kAttrDirectory), dos::kAccessDenied);
}

// A hidden create never reaches another file through its name: not through
// a symbolic link, nor through another name of the file (a hard link). A
// plain file of the program's own with no other name is taken over: emptied
// and made private.
TEST_F(DosFilesTest, AHiddenFileIsNeverCreatedThroughALinkAtItsName) {
  const fs::path victim = root / "victim.txt";
  const fs::path planted = root / "Books" / "planted.$$$";
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard" : "symbolic");
    // The victim is written afresh for both rounds, so the hard-link round does not depend on what
    // the symbolic one left.
    WriteHostFile("victim.txt", "precious");
    fs::permissions(victim, fs::perms(0644));
    if (hard) {
      fs::create_hard_link(victim, planted);
    } else {
      fs::create_symlink(victim, planted);
    }
    uint16_t h = 0;
    EXPECT_EQ(dos::Create("planted.$$$", dos::kAttrHidden | dos::kAttrSystem, &h),
              dos::kAccessDenied);
    EXPECT_EQ(HostFile("victim.txt"), "precious");
    // The mode is checked as well as the text, because making the file private through the link
    // would change the victim to 0600 even if its contents survived.
    EXPECT_EQ(fs::status(victim).permissions(), fs::perms(0644));
    // Removes just the planted name, not the victim, and frees it for the next round and for the
    // plain file below.
    fs::remove(planted);
  }
  WriteHostFile("Books/planted.$$$", "an earlier run's");
  fs::permissions(planted, fs::perms(0644));
  uint16_t h = 0;
  ASSERT_EQ(dos::Create("planted.$$$", dos::kAttrHidden | dos::kAttrSystem, &h), 0);
  ASSERT_EQ(dos::Close(h), 0);
  EXPECT_EQ(HostFile("Books/planted.$$$"), "");
  EXPECT_EQ(fs::status(planted).permissions(), fs::perms(0600));
}

// Create new takes only a name that nothing holds: a file there (another
// program's, perhaps being written) and whatever a link leads to stay as
// they were.
TEST_F(DosFilesTest, CreateNewMakesOnlyAFileThatIsNotThere) {
  WriteHostFile("victim.txt", "precious");
  WriteHostFile("Books/taken.$$$", "another run's");
  fs::create_symlink(root / "victim.txt", root / "Books" / "link.$$$");
  // The link's target does not exist, so a check that followed the link would see a free name and
  // create "nowhere" through it. The link itself holds the name, hence kFileExists.
  fs::create_symlink(root / "nowhere", root / "Books" / "dangling.$$$");
  struct Case {
    const char* name;
    uint16_t error;
  };
  const Case cases[] = {
      {"taken.$$$", dos::kFileExists},
      {"TAKEN.$$$", dos::kFileExists},
      {"link.$$$", dos::kFileExists},
      {"dangling.$$$", dos::kFileExists},
      {"nul", dos::kFileExists},
      {"old", dos::kAccessDenied},
      {"nosuch\\new.$$$", dos::kPathNotFound},
  };
  for (const Case& c : cases) {
    uint16_t h = 0;
    EXPECT_EQ(dos::CreateNew(c.name, dos::kAttrHidden | dos::kAttrSystem, &h), c.error) << c.name;
  }
  EXPECT_EQ(HostFile("victim.txt"), "precious");
  EXPECT_EQ(HostFile("Books/taken.$$$"), "another run's");
  EXPECT_FALSE(fs::exists(root / "nowhere"));

  uint16_t h = 0;
  ASSERT_EQ(dos::CreateNew("new.$$$", dos::kAttrHidden | dos::kAttrSystem, &h), 0);
  EXPECT_EQ(WriteText(h, "mine"), 0);
  ASSERT_EQ(dos::Close(h), 0);
  EXPECT_EQ(HostFile("Books/new.$$$"), "mine");
  struct stat st {};
  ASSERT_EQ(stat((root / "Books/new.$$$").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  uint16_t attributes = 0;
  ASSERT_EQ(dos::GetAttributes("new.$$$", &attributes), 0);
  EXPECT_EQ(attributes, dos::kAttrHidden | dos::kAttrSystem | dos::kAttrArchive);

  // INT 21h AH=5Bh answers the same, in AX with the carry.
  const FarPtr name{0x9000, 0};
  // Seven characters and the terminating zero: DOS reads the name at DS:DX up to a zero byte.
  std::memcpy(Host(name), "NEW.$$$", 8);
  Registers r;
  r.ax = 0x5B00;
  r.ds = name.segment;
  r.dx = name.offset;
  Interrupt(0x21, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, dos::kFileExists);
  EXPECT_EQ(HostFile("Books/new.$$$"), "mine");
}

TEST_F(DosFilesTest, DevicesOpenByNameAndTakeRawMode) {
  std::string out;
  SetStdOutSink([&out](std::string_view text) { out += text; });
  uint16_t con = 0, nul = 0, prn = 0;
  ASSERT_EQ(dos::Open("CON", dos::kOpenWrite, &con), 0);
  ASSERT_EQ(WriteText(con, "to the console"), 0);
  EXPECT_EQ(out, "to the console");
  ASSERT_EQ(dos::Create("c:\\books\\nul", 0, &nul), 0);
  ASSERT_EQ(WriteText(nul, "gone"), 0);
  uint8_t byte = 0;
  // Starts at a value other than 0, so that the 0 expected below shows that Read stored a count.
  // Reading NUL is an immediate end of file, not an error.
  uint16_t got = 7;
  EXPECT_EQ(dos::Read(nul, &byte, 1, &got), 0);
  EXPECT_EQ(got, 0);
  // A device opened by name answers as the standard handles that name it do.
  const struct {
    uint16_t standard;
    const char* name;
  } standardDevices[] = {{dos::kStdOut, "CON"}, {dos::kStdAux, "AUX"}, {dos::kStdPrn, "PRN"}};
  for (const auto& d : standardDevices) {
    SCOPED_TRACE(d.name);
    uint16_t byName = 0, infoByName = 0, infoStandard = 0;
    ASSERT_EQ(dos::Open(d.name, dos::kOpenRead, &byName), 0);
    ASSERT_EQ(dos::GetDeviceInfo(byName, &infoByName), 0);
    ASSERT_EQ(dos::GetDeviceInfo(d.standard, &infoStandard), 0);
    // The whole information word is compared, not just the device bit, so a program cannot tell
    // the two handles apart by it.
    EXPECT_EQ(infoStandard, infoByName);
    ASSERT_EQ(dos::Close(byName), 0);
  }

  ASSERT_EQ(dos::Open("LPT1", dos::kOpenWrite, &prn), 0);
  uint16_t info = 0;
  ASSERT_EQ(dos::GetDeviceInfo(prn, &info), 0);
  EXPECT_NE(info & dos::kDeviceIsDevice, 0);
  EXPECT_EQ(info & dos::kDeviceRaw, 0);
  // The word just read is passed back with one bit added, so the handle's other bits are kept.
  ASSERT_EQ(dos::SetDeviceInfo(prn, info | dos::kDeviceRaw), 0);
  ASSERT_EQ(dos::GetDeviceInfo(prn, &info), 0);
  EXPECT_NE(info & dos::kDeviceRaw, 0);

  uint16_t file = 0;
  ASSERT_EQ(dos::Open("guide.txt", dos::kOpenRead, &file), 0);
  ASSERT_EQ(dos::GetDeviceInfo(file, &info), 0);
  EXPECT_EQ(info, 2);  // a file on drive C:
  EXPECT_EQ(dos::SetDeviceInfo(file, dos::kDeviceRaw), dos::kInvalidFunction);
  EXPECT_EQ(dos::GetDeviceInfo(99, &info), dos::kInvalidHandle);
  // The sink refers to the local string, so it is removed before that string goes out of scope.
  SetStdOutSink(nullptr);
}

TEST_F(DosFilesTest, ADuplicateSharesTheFilePositionAndOutlivesTheOriginal) {
  uint16_t h = 0, copy = 0;
  ASSERT_EQ(dos::Create("log.txt", 0, &h), 0);
  ASSERT_EQ(dos::Duplicate(h, &copy), 0);
  EXPECT_NE(copy, h);
  ASSERT_EQ(WriteText(h, "one "), 0);
  ASSERT_EQ(dos::Close(h), 0);
  ASSERT_EQ(WriteText(copy, "two"), 0);
  ASSERT_EQ(dos::Close(copy), 0);
  // The copy went on at offset 4, where the original had stopped. With a position of its own it
  // would have written over the start and left "two ". Closing the original gave up one handle,
  // not the open file.
  EXPECT_EQ(HostFile("Books/log.txt"), "one two");
}

TEST_F(DosFilesTest, AFullDiskTakesNothingAndAnswersNoError) {
  uint16_t h = 0;
  ASSERT_EQ(dos::Create("full.txt", 0, &h), 0);
  // Writes count from one: "fits" is the first and goes through, and the second finds the disk
  // full.
  M().dos.faults.diskFullAtWrite = 2;
  ASSERT_EQ(WriteText(h, "fits"), 0);
  uint16_t done = 9;
  // DOS reports a full disk through a count below the one asked for, with no error, so a program
  // has to compare the two.
  EXPECT_EQ(dos::Write(h, reinterpret_cast<const uint8_t*>("lost"), 4, &done), 0);
  EXPECT_EQ(done, 0);
  ASSERT_EQ(dos::Close(h), 0);
  EXPECT_EQ(HostFile("Books/full.txt"), "fits");
}

TEST_F(DosFilesTest, HandlesRunOutAtTwenty) {
  uint16_t h = 0;
  int opened = 0;
  while (dos::Open("guide.txt", dos::kOpenRead, &h) == 0) ++opened;
  // The standard handles hold five places of the table, so a table of twenty leaves fifteen for
  // the program.
  EXPECT_EQ(opened, kHandleCount - 5);
  // Asks once more for the reason, since the loop would also have ended early on some unrelated
  // error.
  EXPECT_EQ(dos::Open("guide.txt", dos::kOpenRead, &h), dos::kTooManyOpenFiles);
}

TEST_F(DosFilesTest, TheInterruptAnswersInRegisters) {
  const FarPtr name{0x9000, 0};
  const char text[] = "C:\\BOOKS\\REGS.TXT";
  std::memcpy(Host(name), text, sizeof text);
  // The name takes 18 bytes with its zero, so data at offset 100h in the same segment does not
  // overlap it.
  const FarPtr data{0x9000, 0x100};
  std::memcpy(Host(data), "abc", 3);

  Registers r;
  r.ax = 0x3C00;
  r.cx = 0;
  r.ds = name.segment;
  r.dx = name.offset;
  Interrupt(0x21, r);
  ASSERT_FALSE(r.carry);
  // The handle comes back in AX, which the next request overwrites, so it is saved first.
  const uint16_t handle = r.ax;

  // Fresh registers for each new request keep leftovers out of it; the seek below, for one, takes
  // its distance from CX:DX.
  r = Registers{};
  r.ax = 0x4000;
  r.bx = handle;
  r.cx = 3;
  r.ds = data.segment;
  r.dx = data.offset;
  Interrupt(0x21, r);
  ASSERT_FALSE(r.carry);
  EXPECT_EQ(r.ax, 3);

  r = Registers{};
  r.ax = 0x4202;  // to the end: the length in DX:AX
  r.bx = handle;
  Interrupt(0x21, r);
  ASSERT_FALSE(r.carry);
  EXPECT_EQ(r.ax, 3);
  EXPECT_EQ(r.dx, 0);

  r = Registers{};
  r.ax = 0x3E00;
  r.bx = handle;
  Interrupt(0x21, r);
  EXPECT_FALSE(r.carry);
  // Uses the registers as the first close left them, so it relies on AH still being 3Eh and BX
  // still holding the handle.
  Interrupt(0x21, r);  // closed already
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, dos::kInvalidHandle);
  EXPECT_EQ(HostFile("Books/REGS.TXT"), "abc");

  r = Registers{};
  r.ax = 0x1900;
  Interrupt(0x21, r);
  // Only AL carries this answer, so AH is left out of the check.
  EXPECT_EQ(r.AL(), 2);  // C:
}

}  // namespace
}  // namespace pc
