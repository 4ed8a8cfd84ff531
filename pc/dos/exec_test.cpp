// DOS EXEC on a temporary drive C:: the child in the largest free block,
// filled with the pattern, with a prefix of its own (parent, tail,
// environment, inherited handles) that DOS calls current while it runs;
// its end (terminate, its handles, its memory); DOS's errors; and the host
// program run through the front end with its arguments split at blanks in
// the DOS current directory.

#include "pc/dos/exec.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "pc/dos/dos.h"
#include "pc/dos/memory_arena.h"
#include "pc/dos/temp_drives_test_support.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

using testing::Scratch;
using testing::TempDrives;

// The parameter block and the tail (count, characters, CR) in the program's
// data; the FCBs blank; the current environment.
uint16_t ExecWithTail(const std::string& path, const std::string& tail) {
  // The block fills 14 bytes from offset 0, the tail starts at 0x20 and the FCB at 0x100. A tail
  // of up to 222 characters, with its count and CR, therefore stays clear of the FCB.
  const FarPtr block = Scratch(0), tailAt = Scratch(0x20), fcb = Scratch(0x100);
  WriteByte(tailAt, static_cast<uint8_t>(tail.size()));
  for (size_t i = 0; i < tail.size(); ++i)
    WriteByte(Advance(tailAt, static_cast<uint16_t>(1 + i)), static_cast<uint8_t>(tail[i]));
  WriteByte(Advance(tailAt, static_cast<uint16_t>(1 + tail.size())), 0x0D);
  WriteWord(block, 0);
  WriteFarPtr(Advance(block, 2), tailAt);
  WriteFarPtr(Advance(block, 6), fcb);
  // One FCB serves for both pointers because Exec only reads from them, copying 16 bytes of each
  // into the child's prefix.
  WriteFarPtr(Advance(block, 10), fcb);
  return dos::Exec(path, block);
}

// The MCB of the free block right behind the program's block.
uint16_t FreeMcbBehindProgram() {
  // A block's MCB is the paragraph before its segment, and the next MCB follows the block's last
  // paragraph. For example, a block at 0x1000 of 0x200 paragraphs has the next MCB at 0x1200.
  return static_cast<uint16_t>(Layout().pspSegment + Layout().blockParagraphs);
}

// Answers a chosen start, and keeps what it was asked to run.
struct RecordingFrontEnd : FrontEnd {
  // Refused starts are recorded here too, since the child is stored before the answer is given.
  std::vector<HostChild> children;
  HostChildEnd answer;
  HostChildEnd RunHostChild(const HostChild& child) override {
    children.push_back(child);
    return answer;
  }
};

// KID.COM must be a real file even for tests that install a program of that name: Exec looks up
// the host path first and consults the installed programs after that. The file's content is not
// run then.
struct DosExecTest : ::testing::Test {
  TempDrives drives;
  MachinePtr machine;

  void SetUp() override {
    TempDrives::Write(drives.C("KID.COM"), "program");
    machine = testing::LoadedMachine(drives.Config());
  }
  void TearDown() override {
    // The front end a test sets is a local of its body and is gone by now, so the pointer to it
    // must not stay.
    SetFrontEnd(nullptr);
    Bind(nullptr);
  }
};

// What the child saw of itself while it ran.
struct ChildView {
  // The defaults are values that a child which ran would replace, so a body that is never called
  // fails the checks.
  uint16_t psp = 0, parent = 0, top = 0, environment = 0, ownerOfBlock = 0;
  std::string tail;
  bool patternFilled = false;
  uint8_t conReferences = 0;
  FarPtr dta;
};

TEST_F(DosExecTest, TheChildRunsInTheLargestFreeBlockWithAPrefixOfItsOwn) {
  const uint16_t parent = dos::GetPsp();
  const uint16_t childMcb = FreeMcbBehindProgram();
  const uint16_t freeBefore = ReadMcb(childMcb).paragraphs;
  ChildView seen;
  // The name is in small letters on purpose of the match: installed programs are compared as DOS
  // names, so it still stands for KID.COM. The child asks for 0x0100 paragraphs but is given the
  // whole free block.
  InstallProgram(
      {"kid.com", 0x0100, 0, [&seen] {
         const uint16_t psp = dos::GetPsp();
         seen.psp = psp;
         seen.parent = ReadWord({psp, 0x16});
         seen.top = ReadWord({psp, 0x02});
         seen.environment = ReadWord({psp, 0x2C});
         seen.ownerOfBlock = ReadMcb(static_cast<uint16_t>(psp - 1)).owner;
         // The count is at 0x80 and the text starts at 0x81. For " /Q two" the count is 7, so 0x81
         // to 0x87 are read and the CR at 0x88 is left out.
         for (uint8_t i = 1; i <= ReadByte({psp, 0x80}); ++i)
           seen.tail += static_cast<char>(ReadByte({psp, static_cast<uint16_t>(0x80 + i)}));
         seen.patternFilled = true;
         // Samples the first byte of each paragraph. The start at 0x10 skips the 256 bytes of the
         // prefix, which no longer hold the pattern, and the end lies far beyond the 0x0100
         // paragraphs asked for.
         for (uint32_t p = 0x10; p < 0x1000; ++p)
           seen.patternFilled &= ReadByte({static_cast<uint16_t>(psp + p), 0}) == kChildMemoryFill;
         seen.conReferences = M().dos.files[1].references;
         seen.dta = dos::GetDta();
       }});
  // Taken before Exec, because the count is higher while the child holds its inherited handles.
  const uint8_t conReferences = M().dos.files[1].references;

  EXPECT_EQ(ExecWithTail("C:\\KID.COM", " /Q two"), 0);
  EXPECT_EQ(seen.psp, childMcb + 1);
  EXPECT_EQ(seen.ownerOfBlock, seen.psp);
  EXPECT_EQ(seen.parent, parent);
  EXPECT_EQ(seen.top, seen.psp + freeBefore);
  EXPECT_EQ(seen.environment, Layout().environmentSegment);
  EXPECT_EQ(seen.tail, " /Q two");
  EXPECT_TRUE(seen.patternFilled);
  EXPECT_EQ(seen.conReferences, conReferences + 3);  // handles 0 to 2 inherited
  EXPECT_TRUE((seen.dta == FarPtr{seen.psp, 0x80}));
  // Afterwards: the parent's prefix, its handles, its transfer area, the memory free again.
  EXPECT_EQ(dos::GetPsp(), parent);
  EXPECT_EQ(M().dos.files[1].references, conReferences);
  EXPECT_TRUE((dos::GetDta() == FarPtr{parent, 0x80}));
  EXPECT_EQ(ReadMcb(childMcb).owner, 0);
  EXPECT_EQ(ReadMcb(childMcb).paragraphs, freeBefore);
  EXPECT_EQ(M().exec.childrenRun, 1u);
}

// The exit handler is a plain function that cannot capture a test's locals, so it counts here, and
// the test using it sets the count back to 0 first.
int parentExitRuns = 0;
void ParentExitHandler() {
  ++parentExitRuns;
}

TEST_F(DosExecTest, TerminateEndsOnlyTheChildAndItsFilesAreClosed) {
  parentExitRuns = 0;
  SetExitHandler(ParentExitHandler);
  bool afterTerminate = false;
  InstallProgram({"KID.COM", 0x0100, 0, [&afterTerminate] {
                    uint16_t handle = 0;
                    ASSERT_EQ(dos::Create("C:\\KID.OUT", 0, &handle), 0);
                    // Terminate does not return to the body: Exec catches the child's end, and its
                    // own answer stays 0 whatever the exit code. The handle is left open so that
                    // only the child's end can close it.
                    dos::Terminate(3);
                    afterTerminate = true;
                  }});
  EXPECT_EQ(ExecWithTail("KID.COM", ""), 0);
  EXPECT_FALSE(afterTerminate);
  EXPECT_EQ(parentExitRuns, 0);
  EXPECT_EQ(GetExitHandler(), &ParentExitHandler);
  // Closing the last reference resets the table entry, so a path still found here would mean a
  // handle that outlived the child.
  for (const SystemFile& file : M().dos.files)
    EXPECT_NE(file.hostPath, drives.C("KID.OUT").string());
}

TEST_F(DosExecTest, ExecAnswersDosErrorsAndLeavesMemoryAsItWas) {
  std::filesystem::create_directories(drives.C("TOOLS"));
  TempDrives::Write(drives.C("NOTES.TXT"), "text");
  TempDrives::Write(drives.C("BAD.EXE"), "program");
  TempDrives::Write(drives.C("HUGE.EXE"), "program");
  InstallProgram({"BAD.EXE", 0x0100, dos::kBadFormat, nullptr});
  // The size of the prefix is added to 0xFFFF in 32 bits. In 16 bits the sum would wrap to a small
  // number and the program would seem to fit.
  InstallProgram({"HUGE.EXE", 0xFFFF, 0, nullptr});
  struct Case {
    const char* name;
    uint16_t error;
  };
  // Each case fails before Exec claims the block or counts a child, which is why the MCB, the
  // current prefix and childrenRun are unchanged afterwards.
  const Case cases[] = {
      {"MISSING.COM", dos::kFileNotFound}, {"C:\\NONE\\KID.COM", dos::kPathNotFound},
      {"Q:\\KID.COM", dos::kPathNotFound}, {"TOOLS", dos::kAccessDenied},
      {"NOTES.TXT", dos::kAccessDenied},   {"NUL", dos::kAccessDenied},
      {"BAD.EXE", dos::kBadFormat},        {"HUGE.EXE", dos::kNotEnoughMemory},
  };
  const uint16_t freeMcb = FreeMcbBehindProgram();
  const Mcb before = ReadMcb(freeMcb);
  for (const Case& c : cases) {
    EXPECT_EQ(ExecWithTail(c.name, ""), c.error) << c.name;
    EXPECT_EQ(ReadMcb(freeMcb).owner, before.owner) << c.name;
    EXPECT_EQ(ReadMcb(freeMcb).paragraphs, before.paragraphs) << c.name;
    EXPECT_EQ(dos::GetPsp(), Layout().pspSegment) << c.name;
  }
  EXPECT_EQ(M().exec.childrenRun, 0u);
}

TEST_F(DosExecTest, AHostProgramGetsItsArgumentsSplitAtBlanksInTheCurrentDirectory) {
  TempDrives::Script(drives.C("Bin/Tool"), "exit 0");
  std::filesystem::create_directories(drives.C("Work"));
  ASSERT_EQ(dos::ChangeDirectory("\\WORK"), 0);
  RecordingFrontEnd frontEnd;
  SetFrontEnd(&frontEnd);

  EXPECT_EQ(ExecWithTail("C:\\BIN\\TOOL", " one  two\tthree $HOME;ls"), 0);
  ASSERT_EQ(frontEnd.children.size(), 1u);
  EXPECT_EQ(frontEnd.children[0].path, drives.C("Bin/Tool").string());
  EXPECT_EQ(frontEnd.children[0].arguments,
            (std::vector<std::string>{"one", "two", "three", "$HOME;ls"}));
  EXPECT_EQ(frontEnd.children[0].workingDirectory, drives.C("Work").string());

  // A start that the host refuses is DOS's error.
  const std::pair<int, uint16_t> starts[] = {{ENOENT, dos::kFileNotFound},
                                             {EACCES, dos::kAccessDenied},
                                             {ENOEXEC, dos::kBadFormat},
                                             {ENOMEM, dos::kNotEnoughMemory}};
  // These starts fail late, when the child already has its block and prefix, so the owner check
  // shows that Exec gives the memory back on this path as well.
  for (const auto& [hostError, dosError] : starts) {
    frontEnd.answer.startError = hostError;
    EXPECT_EQ(ExecWithTail("C:\\BIN\\TOOL", ""), dosError) << hostError;
    EXPECT_EQ(ReadMcb(FreeMcbBehindProgram()).owner, 0);
  }
  // A file the host may not run never reaches the front end.
  TempDrives::Write(drives.C("Bin/Plain"), "#!/bin/sh\n", std::filesystem::perms(0644));
  EXPECT_EQ(ExecWithTail("C:\\BIN\\PLAIN", ""), dos::kAccessDenied);
  // One successful start and four refused ones make five; the file without execute permission adds
  // none.
  EXPECT_EQ(frontEnd.children.size(), 1u + std::size(starts));
}

TEST_F(DosExecTest, WithoutAFrontEndTheHostProgramRunsAsGivenNeverThroughAShell) {
  const std::string out = drives.C("args.txt").string();
  // The script writes each argument in brackets and then its working directory, so any splitting
  // or expansion by a shell would show in the output.
  TempDrives::Script(drives.C("show"), "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + out +
                                           "'; pwd >> '" + out + "'");
  // The execute permission gets this file past Exec's check, so the error comes from the host's
  // attempt to start it.
  TempDrives::Write(drives.C("junk"),
                    "\x7f"
                    "not a program",
                    std::filesystem::perms(0755));

  EXPECT_EQ(ExecWithTail("SHOW", " a;b $(id) 'q' *"), 0);
  EXPECT_EQ(TempDrives::Read(out), "[a;b][$(id)]['q'][*]" + drives.C().string() + "\n");
  EXPECT_EQ(ExecWithTail("JUNK", ""), dos::kBadFormat);
}

TEST_F(DosExecTest, TheInterruptTakesThePathAndBlockInRegisters) {
  bool ran = false;
  InstallProgram({"KID.COM", 0x0100, 0, [&ran] {
                    Registers r;
                    r.ax = 0x6200;
                    Interrupt(0x21, r);
                    // Function 62h answers the current prefix in BX, which differs from the loaded
                    // program's only while the child is current.
                    ran = r.bx != Layout().pspSegment;
                  }});
  testing::WriteAsciiz(Scratch(0x200), "KID.COM");
  // This Exec fails because there is no such file, but the block it leaves at Scratch(0) is used
  // by the interrupt below. The path at 0x200 lies beyond everything it writes.
  ExecWithTail("NONE", "");  // writes the parameter block
  Registers r;
  r.ax = 0x4B00;
  r.ds = Scratch(0x200).segment;
  r.dx = Scratch(0x200).offset;
  r.es = Scratch(0).segment;
  r.bx = Scratch(0).offset;
  Interrupt(0x21, r);
  EXPECT_FALSE(r.carry);
  EXPECT_TRUE(ran);
  r.ax = 0x4B03;  // overlays are not offered
  Interrupt(0x21, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, dos::kInvalidFunction);
}

}  // namespace
}  // namespace pc
