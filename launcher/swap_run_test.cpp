// Swapped runs with a program that runs inside the PC: the image away while
// the child runs in the memory it gave up and back byte for byte after, on
// either medium; the child's view of the resident part; the cuts of path
// and tail; the answers that run nothing; and the ends of the process when
// the image cannot come back.

#include <fstream>

#include "launcher/resident_block.h"
#include "launcher/swap_test_support.h"
#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/dos/memory_arena.h"
#include "pc/machine/hooks_test_support.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;

const LenString kSwapName = MakeLen("C:\\rlswap1.$$$");

// What the child found while it ran.
struct ChildView {
  bool ran = false;
  uint16_t psp = 0;
  uint16_t viewerBlock = 0;  // the paragraphs of the viewer's block
  bool imageTrampled = false;
  pc::FarPtr stack;
  std::string tail;  // count, characters and the CR, as the child's prefix holds them
  std::string fcb1, fcb2;
  uint16_t environment = 0;
};

struct SwapRunTest : SwapFixture {
  ChildView seen;
  uint32_t imageBytes = 0;
  std::vector<uint8_t> before;

  // A medium for the whole image up to the heap's top, and the child at C:\CHILD.COM.
  void Ready(unsigned emsKilobytes, std::function<void()> alsoInChild = nullptr) {
    Build(emsKilobytes);
    std::ofstream(driveC / "CHILD.COM") << "child";
    pc::InstallProgram({"CHILD.COM", 0x0100, 0, [this, alsoInChild] {
                          Look();
                          if (alsoInChild) alsoInChild();
                        }});
    imageBytes = WholeBlock() - 100;  // the heap's top short of its end
    before = Copy(WholeBlock());
    ASSERT_TRUE(PrepareSwap(ImageEnd(imageBytes), kSwapName));
  }
  void Look() {
    const uint16_t viewerPsp = pc::Layout().pspSegment;
    seen.ran = true;
    seen.psp = pc::dos::GetPsp();
    seen.viewerBlock = pc::ReadMcb(static_cast<uint16_t>(viewerPsp - 1)).paragraphs;
    seen.imageTrampled = true;
    for (uint32_t i = 0x200; i < imageBytes; i += 997)
      seen.imageTrampled &= Image()[i] == pc::kChildMemoryFill;
    seen.stack = pc::StackPointer();
    const uint8_t count = pc::ReadByte({seen.psp, 0x80});
    seen.tail = std::string(reinterpret_cast<const char*>(pc::Host({seen.psp, 0x80})), count + 2u);
    seen.fcb1 = std::string(reinterpret_cast<const char*>(pc::Host({seen.psp, 0x5C})), 12);
    seen.fcb2 = std::string(reinterpret_cast<const char*>(pc::Host({seen.psp, 0x6C})), 12);
    seen.environment = pc::ReadWord({seen.psp, 0x2C});
  }
  // The image and the heap's free part behind it exactly as they were.
  void ExpectImageBack() {
    EXPECT_EQ(Copy(imageBytes), std::vector<uint8_t>(before.begin(), before.begin() + imageBytes));
  }
  static uint16_t Run(std::string_view path, std::string_view tail = "") {
    return RunSwapped(MakeLen(path), MakeLen(tail));
  }
};

TEST_F(SwapRunTest, ImageIsAwayWhileTheChildRunsAndBackAfter) {
  for (unsigned kilobytes : {1024u, 0u}) {
    seen = ChildView{};
    Ready(kilobytes);
    const uint16_t psp = pc::Layout().pspSegment;
    const uint16_t blockBefore = pc::ReadMcb(static_cast<uint16_t>(psp - 1)).paragraphs;
    const pc::FarPtr callerStack = pc::StackPointer();
    EXPECT_EQ(Run("C:\\CHILD.COM", "one.txt B:TWO.DAT"), 0) << kilobytes;
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.viewerBlock, pc::kResidentParagraphs);
    EXPECT_EQ(seen.psp, psp + pc::kResidentParagraphs + 1);  // right behind the resident part
    EXPECT_TRUE(seen.imageTrampled);
    EXPECT_TRUE(seen.stack == ResidentStackTop());
    EXPECT_LT(pc::Linear(seen.stack), pc::Linear(ImageStart()));
    EXPECT_EQ(seen.tail, std::string("\x11one.txt B:TWO.DAT\r"));
    EXPECT_EQ(seen.fcb1, std::string("\0ONE     TXT", 12));
    EXPECT_EQ(seen.fcb2, std::string("\x02TWO     DAT", 12));
    EXPECT_EQ(seen.environment, pc::Layout().environmentSegment);
    ExpectImageBack();
    EXPECT_EQ(pc::ReadMcb(static_cast<uint16_t>(psp - 1)).paragraphs, blockBefore);
    EXPECT_TRUE(pc::StackPointer() == callerStack);
    EXPECT_TRUE(pc::InterruptsEnabled());
    ReleaseSwap();
    EXPECT_EQ(pc::ems::PagesInUse(), 0);
    EXPECT_TRUE(SwapFilesLeft().empty());
  }
}

TEST_F(SwapRunTest, PathAndTailAreCutToWhatTheRecordHolds) {
  Ready(1024);
  // A path of 70 characters whose first 63 name the child.
  const std::string dir(63 - std::string("C:\\\\CHILD.COM").size(), 'D');
  fs::create_directories(driveC / dir);
  std::ofstream(driveC / dir / "CHILD.COM") << "child";
  const std::string path = "C:\\" + dir + "\\CHILD.COM";
  ASSERT_EQ(path.size(), 63u);
  const std::string tail(130, 'x');
  EXPECT_EQ(Run(path + "1234567", tail), 0);
  EXPECT_TRUE(seen.ran);
  const ResidentBlock& rb = Resident();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rb.pathBuffer)), path);
  EXPECT_EQ(rb.tailBuffer[0], 126);
  EXPECT_EQ(rb.tailBuffer[127], '\r');
  EXPECT_EQ(seen.tail, '\x7E' + std::string(126, 'x') + '\r');
  ExpectImageBack();
}

TEST_F(SwapRunTest, ProgramThatDoesNotRunStillBringsTheImageBack) {
  Ready(0);
  EXPECT_EQ(Run("C:\\MISSING.COM"), pc::dos::kFileNotFound);
  EXPECT_FALSE(seen.ran);
  ExpectImageBack();
}

TEST_F(SwapRunTest, FailuresBeforeTheShrinkRunNothingAndLeaveTheImage) {
  struct Case {
    const char* what;
    unsigned emsKilobytes;
    void (*fault)(SwapRunTest&);
  };
  const Case cases[] = {
      {"nothing held", 1024, [](SwapRunTest&) { ReleaseSwap(); }},
      {"a page not mapped", 1024, [](SwapRunTest&) { pc::hooks::Ems().mapFailsAt = 4; }},
      {"the disk full", 0, [](SwapRunTest&) { pc::hooks::Dos().diskFullAtWrite = 3; }},
      {"the block not shrunk", 1024,
       [](SwapRunTest&) {
         pc::WriteByte({pc::kFirstMcbSegment, 0}, 'X');
       }},  // a broken arena
  };
  for (const Case& c : cases) {
    seen = ChildView{};
    Ready(c.emsKilobytes);
    const uint16_t psp = pc::Layout().pspSegment;
    const uint16_t blockBefore = pc::ReadMcb(static_cast<uint16_t>(psp - 1)).paragraphs;
    const pc::FarPtr callerStack = pc::StackPointer();
    c.fault(*this);
    EXPECT_EQ(Run("C:\\CHILD.COM"), 1) << c.what;
    EXPECT_FALSE(seen.ran) << c.what;
    ExpectImageBack();
    EXPECT_EQ(pc::ReadMcb(static_cast<uint16_t>(psp - 1)).paragraphs, blockBefore) << c.what;
    EXPECT_TRUE(pc::StackPointer() == callerStack) << c.what;
    ReleaseSwap();
    EXPECT_EQ(pc::ems::PagesInUse(), 0) << c.what;
    EXPECT_TRUE(SwapFilesLeft().empty()) << c.what;
  }
}

// A program left resident right above the shrunk block: the child keeps
// the start of its memory and gives what is behind to a resident block.
void StayResident() {
  const uint16_t psp = pc::dos::GetPsp();
  ASSERT_EQ(pc::dos::ResizeBlock(psp, 0x40), 0);
  const auto behind = static_cast<uint16_t>(psp + 0x40);
  pc::Mcb resident = pc::ReadMcb(behind);
  resident.owner = pc::kDosOwner;
  pc::WriteMcb(behind, resident, "RESIDENT");
}

TEST_F(SwapRunTest, ImageThatCannotComeBackEndsTheProcess) {
  struct Case {
    const char* what;
    unsigned emsKilobytes;
    std::function<void(SwapRunTest&)> inChild;
    uint8_t exitCode;
  };
  const Case cases[] = {
      {"a child that stays resident", 1024, [](SwapRunTest&) { StayResident(); }, 255},
      {"a child that stays resident", 0, [](SwapRunTest&) { StayResident(); }, 255},
      {"a page not mapped on the way in", 1024,
       [](SwapRunTest&) { pc::hooks::Ems().mapFailsAt = pc::hooks::Ems().maps + 2; }, 253},
      {"a read fault", 0,
       [](SwapRunTest&) { pc::hooks::Dos().readFaultAtRead = pc::hooks::Dos().diskReads + 1; },
       254},
      {"a swap file cut short", 0,
       [](SwapRunTest& t) { fs::resize_file(t.driveC / "rlswap1.$$$", 32768 * 2 + 1); }, 254},
  };
  for (const Case& c : cases) {
    seen = ChildView{};
    Ready(c.emsKilobytes, [this, &c] { c.inChild(*this); });
    bool returned = false;
    try {
      Run("C:\\CHILD.COM");
      returned = true;
    } catch (const pc::ProcessEnded& ended) {
      EXPECT_EQ(ended.exitCode, c.exitCode) << c.what;
    }
    EXPECT_FALSE(returned) << c.what;
    EXPECT_TRUE(seen.ran) << c.what;
    // These ends pass the exit handlers by: the medium stays where it is.
    EXPECT_TRUE(c.emsKilobytes == 0 ? SwapFilesLeft().size() == 1 : pc::ems::PagesInUse() > 0)
        << c.what;
  }
}

}  // namespace
}  // namespace launcher
