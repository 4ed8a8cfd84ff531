// A swapped run in the whole program on the headless front end: a book
// open on its second page, X runs a program while the viewer's image waits
// in EMS, and again with no EMS while it waits in the swap file on drive C:
// (a temporary folder). Each time the child finds the image gone from
// memory, and afterwards the image is back byte for byte, the page shows as
// it did, and neither EMS pages nor the swap file are left.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "launcher/program_launcher.h"
#include "pc/console/console.h"
#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/dos/temp_drives_test_support.h"
#include "pc/ems/ems.h"
#include "tests/startup_scenario_test_support.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using pc::testing::TempDrives;

// What the child found while the viewer was away.
struct ChildView {
  bool ran = false;
  bool imageAway = false;      // the book's memory holds the child's pattern
  std::vector<uint8_t> saved;  // the image as the medium holds it
};

uint32_t ImageBytes() {
  return pc::Linear(pc::HeapTop()) - pc::Linear(pc::Layout().imageStart);
}

std::vector<uint8_t> MemoryAt(pc::FarPtr at, uint32_t bytes) {
  const uint8_t* p = pc::Host(at);
  return {p, p + bytes};
}

// The image read back from the medium: the EMS pages through physical
// page 1 (which the swap core leaves alone), or the swap file.
std::vector<uint8_t> ImageOnTheMedium(const fs::path& swapFile, uint16_t pagesHandle) {
  const uint32_t bytes = ImageBytes();
  if (pagesHandle == 0) {
    std::ifstream file(swapFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  std::vector<uint8_t> out;
  for (uint16_t k = 0; out.size() < bytes; ++k) {
    EXPECT_EQ(pc::ems::MapPage(1, k, pagesHandle), pc::kEmsOk);
    const std::vector<uint8_t> page = MemoryAt({pc::kEmsFrameSegment + 0x400, 0}, 16384);
    out.insert(out.end(), page.begin(), page.begin() + std::min<size_t>(16384, bytes - out.size()));
  }
  pc::ems::MapPage(1, pc::kEmsUnmap, pagesHandle);
  return out;
}

struct SwapScenario {
  TempDrives drives;
  std::vector<uint8_t> blocks;
  pc::MachinePtr machine;
  RunResult result;
  ChildView seen;
  ~SwapScenario() { pc::Bind(nullptr); }
};

// A 60-line book whose line 30 runs C:\CHILD.COM; PgDn, X, a key after
// the return message.
std::unique_ptr<SwapScenario> RunChildSwapped(unsigned emsKilobytes) {
  auto run = std::make_unique<SwapScenario>();
  bookmake::Book book = NumberedBook(29, "Swapping");
  bookmake::AddPlainLine(book, "[X:child one two]Run the child");
  AddNumberedLines(book, 30);
  bookmake::Problem problem;
  EXPECT_TRUE(bookmake::BuildBlocks(book, viewer::CarrierFragmentTable(), run->blocks, problem))
      << bookmake::Describe(problem);
  pc::MachineConfig config = run->drives.Config();
  config.emsKilobytes = emsKilobytes;
  TempDrives::Write(run->drives.C("CHILD.COM"), "program");
  run->machine = MakeMachine(config);
  pc::ProgramImage image;
  image.bookBlocks = run->blocks.data();
  image.fragmentTable = viewer::CarrierFragmentTable();
  EXPECT_TRUE(pc::LoadProgram(image, {}));
  SwapScenario* r = run.get();
  const fs::path swapFile = run->drives.C("rlswap1.$$$");
  EXPECT_TRUE(pc::InstallProgram({"CHILD.COM", 0x0100, 0, [r, swapFile, emsKilobytes] {
                                    r->seen.ran = true;
                                    r->seen.imageAway =
                                        pc::ReadByte(pc::Layout().bookText) == pc::kChildMemoryFill;
                                    // The swap core's one handle: the first after the driver's.
                                    r->seen.saved =
                                        ImageOnTheMedium(swapFile, emsKilobytes ? 1 : 0);
                                    pc::console::Write("the child ran\r\n");
                                  }}));
  run->result = Run(viewer::ProgramMain, Keys({kPgDn, KeyWordOf('x'), kEsc}));
  return run;
}

TEST(SwapScenario, TheBookComesBackFromEmsAndFromTheSwapFile) {
  for (unsigned kilobytes : {1024u, 0u}) {
    SCOPED_TRACE(kilobytes ? "EMS" : "swap file");
    auto run = RunChildSwapped(kilobytes);
    const RunResult& r = run->result;
    ASSERT_EQ(r.snapshots.size(), 4u);  // page 1, page 2, the return message, page 2 again
    ASSERT_TRUE(run->seen.ran);
    EXPECT_EQ(launcher::launch.execStatus, 0);
    EXPECT_TRUE(run->seen.imageAway);
    EXPECT_TRUE(r.snapshots[2].Contains("the child ran"));
    // The image as it was saved is in memory again up to the data (which
    // the viewer's own work changes since), and the book is the one built.
    EXPECT_EQ(run->seen.saved.size(), ImageBytes());
    const uint32_t beforeData = pc::Linear(pc::Layout().data) - pc::Linear(pc::Layout().imageStart);
    run->seen.saved.resize(beforeData);
    EXPECT_TRUE(run->seen.saved == MemoryAt(pc::Layout().imageStart, beforeData));
    EXPECT_TRUE(MemoryAt(pc::Layout().bookDescriptor, book_sizes::kBlockBytes) == run->blocks);
    EXPECT_EQ(FirstLineShown(r.snapshots[3]), 23);
    ExpectSameScreen(r.snapshots[3], r.snapshots[1]);
    EXPECT_EQ(pc::ems::PagesInUse(), 0);
    EXPECT_FALSE(fs::exists(run->drives.C("rlswap1.$$$")));
    for (const auto& entry : fs::directory_iterator(run->drives.C()))
      EXPECT_NE(entry.path().filename().string().rfind("rlswap", 0), 0u) << entry.path();
  }
}

}  // namespace
}  // namespace scenario
