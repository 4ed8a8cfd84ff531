// The program as the loader builds it: the arena of memory control blocks,
// the program prefix with its command tail and environment, the image with
// the book blocks, DOS resize block, the heap and the ends of the process.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/dos/memory_arena.h"
#include "pc/dos/process.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

// Loads a small program image into a fresh machine for each test and checks the bytes, memory
// control blocks and registers that result. SetUp fills the image with patterns and binds a
// machine. A test then calls LoadProgram, which has to come before Layout, Chain or
// EnvironmentStrings, since these read what the load wrote. Chain is walked again after each
// resize, because its links are copies. Later tests use the same loaded program for DOS resize
// calls, the heap and the two ways to end a process.
struct LoaderTest : ::testing::Test {
  MachinePtr machine;
  // Descriptor and text share one buffer, as the loader takes the text from kDescriptorBytes
  // behind bookBlocks.
  std::vector<uint8_t> blocks =
      std::vector<uint8_t>(book_sizes::kDescriptorBytes + book_sizes::kTextBytes);
  std::vector<uint8_t> fragments = std::vector<uint8_t>(book_sizes::kFragmentTableBytes);
  // Holds bare pointers into blocks and fragments, so neither vector may be resized once SetUp has
  // run.
  ProgramImage image;

  // Replaces the machine that SetUp made, so a test that calls this again has to load its program
  // afterwards. With "/" as the root, each absolute host directory lies on drive C:.
  void Build(std::vector<std::string> environment, const std::string& driveC = "/") {
    MachineConfig config;
    config.environment = std::move(environment);
    config.driveCRoot = driveC;
    machine = NewMachine(config);
    Bind(machine.get());
  }
  void SetUp() override {
    // As 7 is odd, the pattern repeats only after 256 bytes, so a copy that starts a few bytes off
    // fails the comparison.
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = static_cast<uint8_t>(i * 7);
    for (size_t i = 0; i < fragments.size(); ++i) fragments[i] = static_cast<uint8_t>(i + 3);
    image.bookBlocks = blocks.data();
    image.fragmentTable = fragments.data();
    Build({});
  }
  // Unbinds before the fixture's machine is destroyed, so the binding does not outlive it.
  void TearDown() override { Bind(nullptr); }

  // The environment block's strings, up to the empty one.
  std::vector<std::string> EnvironmentStrings() {
    std::vector<std::string> out;
    const char* p = reinterpret_cast<const char*>(Host({Layout().environmentSegment, 0}));
    // An empty string ends the list. With no variables the block starts with that zero byte and
    // the result is empty.
    while (*p != 0) {
      out.emplace_back(p);
      p += out.back().size() + 1;
    }
    return out;
  }
  // The MCB chain as (segment, type, owner, size).
  struct Link {
    // The segment of the control block itself; the memory it describes starts one paragraph
    // higher.
    uint16_t segment;
    Mcb mcb;
  };
  std::vector<Link> Chain() {
    std::vector<Link> out;
    uint16_t s = kFirstMcbSegment;
    // The bound of 20 links ends the walk even when a damaged chain leads back to itself.
    for (int i = 0; i < 20; ++i) {
      const Mcb m = ReadMcb(s);
      out.push_back({s, m});
      if (m.type != 'M') break;
      // The extra 1 is the control block's own paragraph.
      s = static_cast<uint16_t>(s + m.paragraphs + 1);
    }
    return out;
  }
};

TEST_F(LoaderTest, BuildsPrefixResidentPartImageAndFreeMemory) {
  ASSERT_TRUE(LoadProgram(image, {"12", "x"}));
  const ProgramLayout& l = Layout();
  const uint16_t psp = l.pspSegment;
  // The bytes CDh 20h, INT 20h, read as a word with the low byte first.
  EXPECT_EQ(ReadWord({psp, 0}), 0x20CD);
  EXPECT_EQ(ReadWord({psp, 0x2C}), l.environmentSegment);
  // " 12 x" is five characters: each argument brings a blank in front, and the closing CR is not
  // counted.
  EXPECT_EQ(ReadByte({psp, 0x80}), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Host({psp, 0x81})), 6), " 12 x\r");
  EXPECT_EQ(Linear(l.imageStart), Linear({psp, 0}) + kResidentParagraphs * 16u);
  // Image order: code, descriptor, text, fragments, data, stack, heap.
  EXPECT_EQ(Linear(l.bookDescriptor), Linear(l.imageStart) + image.codeBytes);
  // The loader starts each piece on a new paragraph, so these sums without gaps hold only while
  // the sizes are multiples of 16.
  EXPECT_EQ(Linear(l.bookText), Linear(l.bookDescriptor) + book_sizes::kDescriptorBytes);
  EXPECT_EQ(Linear(l.fragmentTable), Linear(l.bookText) + book_sizes::kTextBytes);
  EXPECT_EQ(Linear(l.stackTop) - Linear(l.stackBottom), kStackBytes);
  EXPECT_EQ(Linear(l.heapEnd) - Linear(l.heapStart), kHeapBytes);
  EXPECT_EQ(Linear(l.heapEnd), Linear({psp, 0}) + l.blockParagraphs * 16u);
  EXPECT_EQ(std::memcmp(Host(l.bookDescriptor), blocks.data(), book_sizes::kDescriptorBytes), 0);
  EXPECT_EQ(std::memcmp(Host(l.bookText), blocks.data() + book_sizes::kDescriptorBytes,
                        book_sizes::kTextBytes),
            0);
  EXPECT_EQ(std::memcmp(Host(l.fragmentTable), fragments.data(), book_sizes::kFragmentTableBytes),
            0);
  // Arena: environment, program, one free block up to the end of conventional memory.
  const std::vector<Link> chain = Chain();
  ASSERT_EQ(chain.size(), 3u);
  // The environment lies in front of the program but belongs to it, so its owner is the program's
  // prefix.
  EXPECT_EQ(chain[0].mcb.owner, psp);
  EXPECT_EQ(chain[1].segment + 1, psp);
  EXPECT_EQ(chain[1].mcb.paragraphs, l.blockParagraphs);
  // The name field starts at byte 8 of the control block and has no terminator when all eight
  // characters are used. Directory and extension are cut from C:\BOOKVIEW.EXE.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Host({chain[1].segment, 8})), 8),
            std::string("BOOKVIEW", 8));
  EXPECT_EQ(chain[2].mcb.type, 'Z');
  EXPECT_EQ(chain[2].mcb.owner, 0);
  EXPECT_EQ(chain[2].segment + chain[2].mcb.paragraphs + 1, kMemoryTopSegment);
  // The prefix's word at 2 names the first segment behind the program's block, which is where the
  // free block's control block stands.
  EXPECT_EQ(ReadWord({psp, 2}), chain[2].segment);
}

TEST_F(LoaderTest, AnImageLargerThanConventionalMemoryIsRefused) {
  // The larger sizes catch arithmetic that wraps. 0x1000010 bytes are 0x100001 paragraphs, which
  // would look like 1 in 16 bits; 0xFFFFFFFF plus 15 would wrap in 32 bits and round to 0
  // paragraphs.
  const uint32_t sizes[] = {0x90000, 0x100000, 0x1000010, 0xFFFFFFFF};
  for (const uint32_t bytes : sizes) {
    ProgramImage big = image;
    big.codeBytes = bytes;
    EXPECT_FALSE(LoadProgram(big, {})) << bytes;
    big = image;
    big.dataBytes = bytes;
    EXPECT_FALSE(LoadProgram(big, {})) << bytes;
  }
  // A refused load leaves the machine usable: the next one starts again from an empty layout.
  EXPECT_TRUE(LoadProgram(image, {}));
}

TEST_F(LoaderTest, ArgumentsSplitAtBlanks) {
  ASSERT_TRUE(LoadProgram(image, {"one", "two"}));
  EXPECT_EQ(ArgumentCount(), 2);
  EXPECT_EQ(Argument(1), "one");
  EXPECT_EQ(Argument(2), "two");
  EXPECT_EQ(Argument(3), "");
  ASSERT_TRUE(LoadProgram(image, {}));
  EXPECT_EQ(ArgumentCount(), 0);
  // A tail longer than DOS carries is cut at 126 characters.
  ASSERT_TRUE(LoadProgram(image, {std::string(200, 'a')}));
  // The blank and 200 letters make 201 characters, cut to 126; without the blank, 125 letters are
  // left for the argument.
  EXPECT_EQ(ReadByte({Layout().pspSegment, 0x80}), 126);
  EXPECT_EQ(Argument(1).size(), 125u);
}

TEST_F(LoaderTest, EnvironmentInDosFormWithPathOnDriveC) {
  Build({"HOME=/home/reader", "PATH=/usr/local/bin:/opt/tools/bin:/usr/bin:relative:/srv/x",
         "TERM=xterm"},
        "/usr");
  ASSERT_TRUE(LoadProgram(image, {}));
  const std::vector<std::string> env = EnvironmentStrings();
  ASSERT_EQ(env.size(), 3u);
  EXPECT_EQ(env[0], "HOME=/home/reader");
  // With /usr as the root, /usr/local/bin and /usr/bin lose that prefix. /opt/tools/bin and /srv/x
  // lie outside it, and "relative" has no leading slash, so all three are dropped.
  EXPECT_EQ(env[1], "PATH=C:\\LOCAL\\BIN;C:\\BIN");
  EXPECT_EQ(env[2], "TERM=xterm");
  // Behind the strings: the word 1 and the program's name.
  const uint8_t* p = Host({Layout().environmentSegment, 0});
  size_t at = 0;
  // Each string counts with its terminator, so the sum lands on the empty string that closes the
  // list.
  for (const std::string& s : env) at += s.size() + 1;
  EXPECT_EQ(p[at], 0);
  EXPECT_EQ(p[at + 1] | (p[at + 2] << 8), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + at + 3), "C:\\BOOKVIEW.EXE");
}

TEST_F(LoaderTest, PathUnderTheRootDirectory) {
  Build({"PATH=/bin:/usr/bin/"});
  ASSERT_TRUE(LoadProgram(image, {}));
  // The slash at the end of /usr/bin/ gives an empty last part, which is skipped, so no backslash
  // trails. The root itself, tested next, keeps the one in C:\.
  EXPECT_EQ(EnvironmentStrings()[0], "PATH=C:\\BIN;C:\\USR\\BIN");
  Build({"PATH=/"});
  ASSERT_TRUE(LoadProgram(image, {}));
  EXPECT_EQ(EnvironmentStrings()[0], "PATH=C:\\");
}

TEST_F(LoaderTest, PathFoldersTooLongToHoldAFileDosCanNameAreLeftOut) {
  // C:\ and the folder's 74 or 75 characters: with "\" and a one-letter
  // name the full path holds 79 or 80 characters, and DOS names 79.
  const std::string fits = "/" + std::string(74, 'f');
  const std::string tooLong = "/" + std::string(75, 'l');
  // Entries to be dropped stand between good ones, to show that no doubled semicolon is left
  // behind.
  Build({"PATH=/bin:" + tooLong + ":" + fits + ":" + tooLong + "/sub:/usr/bin"});
  ASSERT_TRUE(LoadProgram(image, {}));
  EXPECT_EQ(EnvironmentStrings()[0], "PATH=C:\\BIN;C:\\" + std::string(74, 'F') + ";C:\\USR\\BIN");
}

TEST_F(LoaderTest, AnEnvironmentTooLargeForDosLosesItsLastStrings) {
  std::vector<std::string> env;
  for (int i = 0; i < 100; ++i)
    env.push_back(std::string("V").append(std::to_string(i)).append("=").append(1000, 'x'));
  Build(env);
  ASSERT_TRUE(LoadProgram(image, {}));
  const size_t kept = EnvironmentStrings().size();
  // Each string takes 1,004 or 1,005 bytes with its terminator, and 19 bytes are kept back for the
  // tail with the program's name, so 32 strings fit below 32,768.
  EXPECT_GT(kept, 20u);
  EXPECT_LT(kept, 33u);
}

TEST_F(LoaderTest, ResizeBlockShrinksGrowsAndRefuses) {
  ASSERT_TRUE(LoadProgram(image, {}));
  const uint16_t psp = Layout().pspSegment;
  const uint16_t full = Layout().blockParagraphs;
  const uint16_t freeTotal = Chain()[2].mcb.paragraphs;
  // Shrink to the resident part: the rest joins the free block.
  EXPECT_EQ(dos::ResizeBlock(psp, kResidentParagraphs), 0);
  std::vector<Link> chain = Chain();
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[1].mcb.paragraphs, kResidentParagraphs);
  // The free block's control block moves down with the boundary, so the two sizes keep the same
  // sum.
  EXPECT_EQ(chain[2].mcb.paragraphs, freeTotal + full - kResidentParagraphs);
  EXPECT_EQ(chain[2].mcb.owner, 0);
  // Grow back.
  EXPECT_EQ(dos::ResizeBlock(psp, full), 0);
  chain = Chain();
  EXPECT_EQ(chain[1].mcb.paragraphs, full);
  EXPECT_EQ(chain[2].mcb.paragraphs, freeTotal);
  // Too much: error 8 with the largest possible; the block grows that far.
  uint16_t largest = 0;
  EXPECT_EQ(dos::ResizeBlock(psp, 0xFFFF, &largest), 8);
  // The 1 is the free block's control block, whose paragraph is absorbed too. That leaves two
  // links in the chain, until shrinking back makes a free block again.
  EXPECT_EQ(largest, full + freeTotal + 1);
  chain = Chain();
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[1].mcb.type, 'Z');
  EXPECT_EQ(chain[1].segment + chain[1].mcb.paragraphs + 1, kMemoryTopSegment);
  EXPECT_EQ(dos::ResizeBlock(psp, full), 0);
  EXPECT_EQ(Chain().size(), 3u);
  // Not a block of the arena.
  EXPECT_EQ(dos::ResizeBlock(psp + 1, 10), 9);
  EXPECT_EQ(dos::ResizeBlock(0x9000, 10), 9);
}

TEST_F(LoaderTest, ResizeBlockDoesNotGrowOverABlockInUse) {
  ASSERT_TRUE(LoadProgram(image, {}));
  const uint16_t psp = Layout().pspSegment;
  const uint16_t full = Layout().blockParagraphs;
  ASSERT_EQ(dos::ResizeBlock(psp, full - 100), 0);
  // Another program's block of 10 paragraphs in the space given up, free memory behind it.
  const uint16_t other = static_cast<uint16_t>(psp + full - 100);
  // The other block takes 11 paragraphs with its control block; the rest is sized so that the
  // chain still ends exactly at the top of memory.
  const uint16_t rest = static_cast<uint16_t>(kMemoryTopSegment - (other + 11) - 1);
  WriteMcb(other, Mcb{'M', 0x1234, 10});
  WriteMcb(static_cast<uint16_t>(other + 11), Mcb{'Z', 0, rest});
  uint16_t largest = 0;
  EXPECT_EQ(dos::ResizeBlock(psp, full, &largest), 8);
  // The neighbour has an owner, so the largest possible size is the one the block already has.
  EXPECT_EQ(largest, full - 100);
  EXPECT_EQ(ReadMcb(psp - 1).paragraphs, full - 100);
  EXPECT_EQ(ReadMcb(other).paragraphs, 10);
  EXPECT_EQ(ReadMcb(other).owner, 0x1234);
  EXPECT_EQ(ReadMcb(static_cast<uint16_t>(other + 11)).paragraphs, rest);
}

TEST_F(LoaderTest, AFreeBlockReachingPastTheTopIsABrokenArena) {
  ASSERT_TRUE(LoadProgram(image, {}));
  const uint16_t psp = Layout().pspSegment;
  const uint16_t freeMcb = static_cast<uint16_t>(psp + Layout().blockParagraphs);
  // A broken chain: the free block behind the program says 'M' and a size
  // that runs past the end of memory (and wraps the segment round to itself).
  WriteMcb(freeMcb, Mcb{'M', 0, 0xFFFF});
  EXPECT_EQ(dos::ResizeBlock(psp, 0xFFFF), 7);
  // Even a growth of 16 paragraphs is refused, and the checks below show that neither control
  // block was changed.
  EXPECT_EQ(dos::ResizeBlock(psp, Layout().blockParagraphs + 16), 7);
  EXPECT_EQ(ReadMcb(psp - 1).paragraphs, Layout().blockParagraphs);
  EXPECT_EQ(ReadMcb(freeMcb).paragraphs, 0xFFFF);
}

TEST_F(LoaderTest, ResizeThroughTheDosInterrupt) {
  ASSERT_TRUE(LoadProgram(image, {}));
  Registers r;
  r.ax = 0x4A00;
  r.es = Layout().pspSegment;
  r.bx = 0xF000;
  Interrupt(0x21, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, 8);
  EXPECT_LT(r.bx, 0xA000);
  // The error code has overwritten AX, so the function number must be loaded again.
  r.ax = 0x4A00;
  r.bx = Layout().blockParagraphs;
  Interrupt(0x21, r);
  EXPECT_FALSE(r.carry);
  // Success clears the carry and leaves AX alone, which is why the next call can go out without
  // setting AX.
  EXPECT_EQ(r.ax, 0x4A00);
  // Not a block: error 9; a service not offered: error 1.
  r.es = 0x1234;
  Interrupt(0x21, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, dos::kInvalidBlock);
  r.ax = 0x6C00;
  r.carry = false;
  Interrupt(0x21, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, dos::kInvalidFunction);
}

TEST_F(LoaderTest, HeapIsFirstFitWithItsTopAtTheHighestBlock) {
  ASSERT_TRUE(LoadProgram(image, {}));
  const FarPtr start = Layout().heapStart;
  EXPECT_EQ(HeapTop(), start);
  const FarPtr a = HeapAlloc(100);
  const FarPtr b = HeapAlloc(1000);
  const FarPtr c = HeapAlloc(50);
  EXPECT_EQ(a, start);
  // 100 bytes are rounded up to 104, the next multiple of 8; likewise the 50 bytes of c take 56.
  EXPECT_EQ(Linear(b), Linear(start) + 104);
  EXPECT_EQ(Linear(HeapTop()), Linear(c) + 56);
  HeapFree(b, 1000);
  EXPECT_EQ(Linear(HeapTop()), Linear(c) + 56);
  const FarPtr d = HeapAlloc(200);  // first fit: in the hole b left
  EXPECT_EQ(d, b);
  HeapFree(c, 50);
  EXPECT_EQ(Linear(HeapTop()), Linear(d) + 200);
  // More than is left: refused.
  EXPECT_EQ(HeapAlloc(4000), FarPtr{});
  EXPECT_EQ(Linear(HeapAlloc(3000)), Linear(d) + 200);
  HeapFree(a, 100);
  HeapFree(d, 200);
  // Gaps need no merging, as free space is just what lies between blocks. With a and d gone, bytes
  // 0 to 303 are free, and 300 rounded to 304 fits exactly.
  EXPECT_EQ(Linear(HeapAlloc(300)), Linear(start));
}

std::vector<int> order;
ExitHandler replaced = nullptr;
void Second() {
  order.push_back(2);
}
void First() {
  order.push_back(1);
  // Puts back the handler that First displaced, so that ExitProgram goes on to Second.
  SetExitHandler(replaced);
}

TEST_F(LoaderTest, ExitRunsTheHandlerChainAndTerminateDoesNot) {
  order.clear();
  SetExitHandler(Second);
  // Has to be read before First is installed, or First would put itself back.
  replaced = GetExitHandler();
  SetExitHandler(First);
  try {
    ExitProgram(7);
  } catch (const ProcessEnded& e) {
    EXPECT_EQ(e.exitCode, 7);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // Second installs no successor, so the chain ends with no handler set.
  EXPECT_EQ(GetExitHandler(), nullptr);

  order.clear();
  SetExitHandler(Second);
  Registers r;
  // AH is 4Ch, terminate, and AL is FEh, the exit code 254.
  r.ax = 0x4CFE;
  try {
    Interrupt(0x21, r);
    // Reached only if the interrupt returns; termination has to leave by the exception.
    FAIL();
  } catch (const ProcessEnded& e) {
    EXPECT_EQ(e.exitCode, 254);
  }
  EXPECT_TRUE(order.empty());
}

}  // namespace
}  // namespace pc
