// The printer port on its host target: the status byte of INT 17h while the
// target can be written and while it cannot (none set, a directory, a pipe
// without a reader), bytes appended to what an earlier run printed, the
// printer device by its DOS names, the failures a test switches on, a
// target removed or replaced under the port, and a printer that stops
// taking bytes.

#include "pc/bios/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "pc/dos/dos.h"
#include "pc/dos/printer_device.h"
#include "pc/dos/process.h"
#include "pc/dos/temp_drives_test_support.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kReadyMask = 0xB8;  // busy, out of paper, selected, I/O error
constexpr uint8_t kReady = 0x90;

// A front end that puts a key into the keyboard buffer at its nth poll.
struct KeyAtPoll : FrontEnd {
  int polls = 0;
  int keyAt = 0;
  void Poll() override {
    if (++polls == keyAt) PushKey(0x011B);
  }
};

struct PrinterTest : ::testing::Test {
  testing::TempDrives drives;
  const fs::path folder = drives.C();
  MachinePtr machine;

  void TearDown() override {
    if (IsBound()) SetFrontEnd(nullptr);
    Bind(nullptr);
  }
  void Start(const std::string& target) {
    Bind(nullptr);
    machine.reset();
    MachineConfig config;
    config.printerPath = target;
    config.driveCRoot = folder.string();
    machine = NewMachine(config);
    Bind(machine.get());
  }
  static Registers StatusCall(uint16_t port = 0) {
    Registers r;
    r.ax = 0x0200;
    r.dx = port;
    r.bx = 0x1234;
    Interrupt(0x17, r);
    return r;
  }
  static uint16_t Print(const std::string& text) {
    uint16_t done = 0;
    return PrinterWrite(reinterpret_cast<const uint8_t*>(text.data()),
                        static_cast<uint16_t>(text.size()), &done);
  }
  std::string Printed(const std::string& name = "lpt1.out") const {
    return testing::TempDrives::Read(folder / name);
  }
  // A FIFO as the target, with a reader that takes nothing until asked.
  int StartOnFifo() {
    const fs::path pipe = folder / "printer.pipe";
    EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(reader, 0);
    Start(pipe.string());
    return reader;
  }
  // What the reader finds in the pipe now.
  static std::string ReadAll(int reader) {
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    return got;
  }
  static bool Ready() { return (StatusCall().AH() & kReadyMask) == kReady; }
};

TEST_F(PrinterTest, StatusFollowsWhetherTheTargetCanBeWritten) {
  fs::create_directory(folder / "adir");
  struct Case {
    const char* name;
    std::string target;
    bool ready;
  };
  const Case cases[] = {
      {"NoTargetSet", "", false},
      {"AFileToBeMade", (folder / "lpt1.out").string(), true},
      {"ADevice", "/dev/null", true},
      {"ADirectory", (folder / "adir").string(), false},
      {"AFolderThatIsGone", (folder / "gone" / "lpt1.out").string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.target);
    const Registers r = StatusCall();
    EXPECT_EQ((r.AH() & kReadyMask) == kReady, c.ready) << std::hex << int{r.AH()};
    EXPECT_EQ(r.AL(), 0x00);
    EXPECT_EQ(r.bx, 0x1234);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(Print("x") == 0, c.ready);
  }
}

TEST_F(PrinterTest, OnlyLpt1IsFitted) {
  Start((folder / "lpt1.out").string());
  const Registers r = StatusCall(1);
  EXPECT_EQ(r.ax, 0x0200);
}

// A print adds to the end of the target; an earlier one stays.
TEST_F(PrinterTest, BytesAreAppendedToTheTarget) {
  testing::TempDrives::Write(folder / "lpt1.out", "earlier print\r\n");
  Start((folder / "lpt1.out").string());
  EXPECT_EQ(Print("\x1b"
                  "E bold"),
            0);
  EXPECT_EQ(Print("\r\n"), 0);
  Start((folder / "lpt1.out").string());
  EXPECT_EQ(Print("next run"), 0);
  machine.reset();
  EXPECT_EQ(Printed(),
            "earlier print\r\n\x1b"
            "E bold\r\nnext run");
}

// The printer device by its DOS names in any directory: what a program
// writes to LPT1 or PRN reaches the target unchanged.
TEST_F(PrinterTest, TheDosDeviceWritesToThePort) {
  fs::create_directory(folder / "Sub");
  Start((folder / "lpt1.out").string());
  ASSERT_TRUE(LoadProgram(ProgramImage{}, {}));
  uint16_t lpt1 = 0, prn = 0, done = 0;
  ASSERT_EQ(dos::Create("LPT1", 0, &lpt1), 0);
  ASSERT_EQ(dos::Open("c:\\sub\\.\\prn.txt", dos::kOpenWrite, &prn), 0);
  const uint8_t bytes[] = {0x1B, 'C', 0x1A, 0x0C, 0x00, 0xC4};
  EXPECT_EQ(dos::Write(lpt1, bytes, 3, &done), 0);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(dos::Write(prn, bytes + 3, 3, &done), 0);
  EXPECT_EQ(dos::Close(lpt1), 0);
  EXPECT_EQ(dos::Close(prn), 0);
  machine.reset();
  EXPECT_EQ(Printed(), std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

TEST_F(PrinterTest, FaultsSwitchedOnByATest) {
  Start((folder / "lpt1.out").string());
  M().printer.faults.status = 0x90 | kPrinterOutOfPaper;
  EXPECT_EQ(StatusCall().AH(), 0xB0);
  M().printer.faults.status = -1;
  // From the third write on the printer takes nothing.
  M().printer.faults.failAtWrite = 3;
  uint16_t done = 99;
  const uint8_t bytes[] = {'a', 'b'};
  EXPECT_EQ(PrinterWrite(bytes, 2, &done), 0);
  EXPECT_EQ(PrinterWrite(bytes, 1, &done), 0);
  EXPECT_EQ(PrinterWrite(bytes, 2, &done), dos::kWriteFault);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(PrinterWrite(bytes, 2, &done), dos::kWriteFault);
  machine.reset();
  EXPECT_EQ(Printed(), "aba");
}

// A pipe is ready only while something reads it; a write after its reader
// has gone fails, and the process goes on.
TEST_F(PrinterTest, APipeWithoutAReaderIsNotReady) {
  const fs::path pipe = folder / "printer.pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  Start(pipe.string());
  EXPECT_NE(StatusCall().AH() & kReadyMask, kReady);
  EXPECT_EQ(Print("lost"), dos::kWriteFault);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(StatusCall().AH() & kReadyMask, kReady);
  EXPECT_EQ(Print("read"), 0);
  char got[4] = {};
  EXPECT_EQ(read(reader, got, 4), 4);
  EXPECT_EQ(std::string(got, 4), "read");
  close(reader);
  EXPECT_NE(StatusCall().AH() & kReadyMask, kReady);
  EXPECT_EQ(Print("nobody reads this"), dos::kWriteFault);
}

// The port prints to the file its target names now: a removed target is
// made again, a replaced one is written in its new form, and a target that
// cannot be opened again leaves the port not ready until it can.
TEST_F(PrinterTest, ATargetRemovedOrReplacedIsOpenedAgain) {
  Start((folder / "lpt1.out").string());
  EXPECT_EQ(Print("first"), 0);
  fs::remove(folder / "lpt1.out");
  EXPECT_EQ(Print("second"), 0);
  EXPECT_EQ(Printed(), "second");
  testing::TempDrives::Write(folder / "other", "other:");
  fs::rename(folder / "lpt1.out", folder / "moved");
  fs::rename(folder / "other", folder / "lpt1.out");
  EXPECT_TRUE(Ready());
  EXPECT_EQ(Print("third"), 0);
  EXPECT_EQ(Printed(), "other:third");
  EXPECT_EQ(Printed("moved"), "second");

  fs::create_directory(folder / "sub");
  Start((folder / "sub" / "lpt1.out").string());
  EXPECT_EQ(Print("a"), 0);
  fs::remove_all(folder / "sub");
  EXPECT_EQ(Print("b"), dos::kWriteFault);
  EXPECT_FALSE(Ready());
  fs::create_directory(folder / "sub");
  EXPECT_TRUE(Ready());
  EXPECT_EQ(Print("c"), 0);
  EXPECT_EQ(Printed("sub/lpt1.out"), "c");
}

// A printer that takes nothing: the write that waits for it fails once it
// has taken no byte for the time-out, and the port is not ready; what the
// printer got is the start of what was written.
TEST_F(PrinterTest, AStuckPrinterFailsTheWaitingWriteAfterTheTimeOut) {
  const int reader = StartOnFifo();
  M().printer.faults.timeoutMs = 200;
  std::string sent;
  uint16_t error = 0;
  for (int i = 0; i < 100 && error == 0; ++i) {
    const std::string block(4000, static_cast<char>('A' + i % 26));
    error = Print(block);
    if (error == 0) sent += block;
  }
  EXPECT_EQ(error, dos::kWriteFault);
  EXPECT_FALSE(Ready());
  const std::string got = ReadAll(reader);
  EXPECT_GE(got.size(), sent.size());
  EXPECT_EQ(got.substr(0, sent.size()), sent);
  close(reader);
}

// While the write waits for a printer that takes nothing, the front end
// takes keys in; once a key waits the write returns with its bytes spooled,
// later ones are spooled at once, and the printer gets them all, in order,
// when it reads again and the program idles. The end of the machine is not
// held by them for longer than the time-out.
TEST_F(PrinterTest, AWaitingWriteLetsKeysInAndKeepsItsBytes) {
  const int reader = StartOnFifo();
  KeyAtPoll frontEnd;
  frontEnd.keyAt = 3;
  SetFrontEnd(&frontEnd);
  M().printer.faults.timeoutMs = 600'000;  // only the key ends the wait
  std::string sent;
  for (int i = 0; i < 200 && frontEnd.polls < frontEnd.keyAt; ++i) {
    const std::string block(1000, static_cast<char>('a' + i % 26));
    ASSERT_EQ(Print(block), 0);
    sent += block;
  }
  EXPECT_EQ(frontEnd.polls, frontEnd.keyAt);
  EXPECT_FALSE(KeyBufferEmpty());
  ASSERT_EQ(Print("while the key waits"), 0);
  sent += "while the key waits";
  EXPECT_EQ(frontEnd.polls, frontEnd.keyAt);
  EXPECT_FALSE(Ready());  // bytes still wait for the printer

  std::string got;
  for (int i = 0; i < 1000 && got.size() < sent.size(); ++i) {
    got += ReadAll(reader);
    PrinterIdle();
  }
  EXPECT_EQ(got, sent);
  EXPECT_TRUE(Ready());

  // Bytes spooled for a printer that takes nothing at the end: the end
  // waits for the time-out at most, then gives up what is spooled, while
  // the printer still holds its reader open.
  M().printer.faults.timeoutMs = 200;
  size_t printed = 0;
  for (int i = 0; i < 100 && M().printer.spooled == 0; ++i) {
    ASSERT_EQ(Print(std::string(1000, 'z')), 0);
    printed += 1000;
  }
  EXPECT_GT(M().printer.spooled, 0u);
  SetFrontEnd(nullptr);
  machine.reset();
  EXPECT_LT(ReadAll(reader).size(), printed);
  close(reader);
}

}  // namespace
}  // namespace pc
