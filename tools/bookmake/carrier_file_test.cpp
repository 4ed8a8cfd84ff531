// The carrier in an executable: bookmake writes a book into a copy of a
// program that carries the blocks, the copy then reads the new book at run
// time, nothing outside the two blocks changes, and a refused book or a
// target without exactly one of each tag leaves every file untouched.
#include "tools/bookmake/carrier_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/book_blocks.h"
#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/carrier_checks_test_support.h"
#include "tools/bookmake/limit_cases_test_support.h"
#include "tools/bookmake/source_parser.h"
#include "viewer/book_carrier.h"

namespace bookmake {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  return layout::ReadBytes(path.string());
}

// Binary mode stores the text byte for byte. The stream closes on return, so whatever reads the
// file next finds all of it.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string RunAndCapture(const fs::path& program, const fs::path& outputFile) {
  return layout::FirstOutputLine(program.string(), outputFile.string());
}

// 32-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^32. The
// order matters, because the result is compared with hashes that the probe program prints. A count
// of 0 gives the start value, 811c9dc5 in hex.
uint32_t Fnv1a(const uint8_t* bytes, std::size_t count) {
  uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

// Pads to eight lowercase digits, so 0x1a2b becomes "00001a2b"; the tests compare whole output
// lines, in which a dropped zero would count as a difference.
std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", v);
  return text;
}

// Gives each test a directory named after it and its own copy of the probe program, so a test may
// overwrite the probe without affecting another.
class CarrierFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TEST_WORK_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Leftovers of an earlier run must go first: copy_file fails when its destination exists, and
    // some tests check that an output file is absent.
    fs::remove_all(dir);
    fs::create_directories(dir);
    probe = dir / "probe";
    fs::copy_file(CARRIER_PROBE_PATH, probe);
  }
  fs::path dir, probe;
};

const char kSource[] =
    ".title Probe book\n.banner Banner\n.credit Credit\n.section One\nThe first line of the book\n"
    ".runs 0x1E 'A' 3\n.section Two\n.chars 0 2\n[X:date]today\n";

// The expected hashes come from the carrier linked into this test program, so the probe must carry
// the same blocks and table. The line ends in a space because the title printed after it is empty.
// The table's 896 bytes are 128 slots of 7, one for each code from 127 to 254.
TEST_F(CarrierFileTest, TheProbeCarriesTheEmptyBookAndTheTable) {
  std::string line = RunAndCapture(probe, dir / "out.txt");
  EXPECT_EQ(line, Hex(Fnv1a(viewer::CarrierBookBlocks(), book_sizes::kBlockBytes)) + " " +
                      Hex(Fnv1a(viewer::CarrierFragmentTable(), 896)) + " ");
  std::vector<uint8_t> exe = ReadBytes(probe);
  // The length 16 leaves out the array's closing zero. LocateCarrier refuses any count but 1, so
  // the other tests depend on this.
  EXPECT_EQ(CountTag(exe, std::string_view(viewer::kBookBlocksTag, 16)), 1);
  EXPECT_EQ(CountTag(exe, std::string_view(viewer::kFragmentsTag, 16)), 1);
}

TEST_F(CarrierFileTest, ACopyReadsTheNewBookAtRunTimeAndDiffersOnlyInTheBlocks) {
  WriteText(dir / "book.src", kSource);
  fs::path copy = dir / "copy";
  Problem problem;
  ASSERT_TRUE(MakeBook((dir / "book.src").string(), probe.string(), copy.string(), problem))
      << Describe(problem);

  // Builds the expected blocks without MakeBook, using this program's own table where MakeBook
  // uses the one it finds in the target. The two results can agree only while both programs carry
  // equal tables.
  Book book;
  ASSERT_TRUE(ParseSource(kSource, book, problem));
  std::vector<uint8_t> blocks;
  ASSERT_TRUE(BuildBlocks(book, viewer::CarrierFragmentTable(), blocks, problem));
  EXPECT_EQ(RunAndCapture(copy, dir / "out.txt"),
            Hex(Fnv1a(blocks.data(), blocks.size())) + " " +
                Hex(Fnv1a(viewer::CarrierFragmentTable(), 896)) + " Probe book");

  std::vector<uint8_t> before = ReadBytes(probe), after = ReadBytes(copy);
  layout::ExpectOnlyBlocksDiffer(before, after);
  CarrierPlace place;
  ASSERT_TRUE(LocateCarrier(after, place, problem));
  EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), after.begin() + place.bookBlocks));
  // The temporary file starts out private to its owner and without execute permission; the mode
  // copied from the target is what lets the copy run.
  EXPECT_EQ(fs::status(copy).permissions(), fs::status(probe).permissions());
}

TEST_F(CarrierFileTest, TheToolWritesInPlaceAndReportsRefusals) {
  WriteText(dir / "book.src", kSource);
  WriteText(dir / "bad.src", "x\n.title " + std::string(31, 'x') + "\n");
  std::string tool = std::string("'") + BOOKMAKE_PATH + "' ";
  // Each run empties err.txt before writing, so it holds only the latest run's messages.
  std::string err = " 2> '" + (dir / "err.txt").string() + "'";
  EXPECT_EQ(
      std::system(
          (tool + "'" + (dir / "book.src").string() + "' '" + probe.string() + "'" + err).c_str()),
      0);
  EXPECT_NE(RunAndCapture(probe, dir / "out.txt").find("Probe book"), std::string::npos);

  // Taken after the successful run, so the refused run must preserve the new book, not the empty
  // one.
  std::vector<uint8_t> before = ReadBytes(probe);
  int rc = std::system(
      (tool + "'" + (dir / "bad.src").string() + "' '" + probe.string() + "'" + err).c_str());
  EXPECT_NE(rc, 0);
  std::ifstream in(dir / "err.txt");
  std::string message;
  std::getline(in, message);
  EXPECT_EQ(message,
            "bookmake: " + (dir / "bad.src").string() + ":2: title over 30 characters (31)");
  EXPECT_EQ(ReadBytes(probe), before);
  EXPECT_NE(std::system((tool + "only-one-argument" + err).c_str()), 0);
}

TEST_F(CarrierFileTest, RefusalsTouchNoFile) {
  WriteText(dir / "book.src", kSource);
  std::vector<uint8_t> exe = ReadBytes(probe);
  // Targets with no tag, with the book tag twice, with no fragment tag, cut short.
  std::vector<uint8_t> noTag = exe, twoTags = exe, noFragments = exe, cut = exe;
  CarrierPlace place;
  Problem problem;
  ASSERT_TRUE(LocateCarrier(exe, place, problem));
  // bookBlocks is the first byte after the 16-byte tag, so this changes the tag's first byte and
  // the count drops to 0.
  noTag[place.bookBlocks - 16] = 'x';
  // Overwrites bytes inside the blocks instead of inserting, so the file keeps its length and only
  // the tag count changes.
  std::copy(viewer::kBookBlocksTag, viewer::kBookBlocksTag + 16,
            twoTags.begin() + place.bookBlocks + 100);
  noFragments[place.fragmentTable - 3] = 'x';
  // Both tags lie before the cut and still count once each, so the refusal comes from the size
  // check: if the table is last, 100 of its 896 bytes remain.
  cut.resize(std::max(place.bookBlocks, place.fragmentTable) + 100);  // whichever comes last is cut
  struct Case {
    const char* name;
    std::vector<uint8_t>* bytes;
    const char* message;
  };
  const Case cases[] = {
      {"no tag", &noTag, "book carrier tag 0 times"},
      {"two tags", &twoTags, "book carrier tag 2 times"},
      {"no fragment tag", &noFragments, "fragment table tag 0 times"},
      {"cut short", &cut, "ends inside the book carrier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path target = dir / "target";
    fs::path output = dir / "output";
    {
      // The inner scope closes the stream before MakeBook reads the target.
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(c.bytes->data()),
                static_cast<std::streamsize>(c.bytes->size()));
    }
    EXPECT_FALSE(MakeBook((dir / "book.src").string(), target.string(), output.string(), problem));
    EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
    // LocateCarrier sets only the message; MakeBook adds the target's path.
    EXPECT_EQ(problem.file, target.string());
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(ReadBytes(target), *c.bytes);
  }

  // Every limit: the target stays as it was and no output appears.
  for (const layout::LimitCase& c : layout::LimitCases()) {
    SCOPED_TRACE(c.name);
    WriteText(dir / "limit.src", c.source);
    fs::path output = dir / "limit-output";
    EXPECT_FALSE(MakeBook((dir / "limit.src").string(), probe.string(), output.string(), problem));
    EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
    EXPECT_EQ(problem.sourceLine, c.line);
    EXPECT_FALSE(fs::exists(output));
    // With the target as its own output, a write before the last check would damage the probe.
    EXPECT_FALSE(MakeBook((dir / "limit.src").string(), probe.string(), probe.string(), problem));
    EXPECT_EQ(ReadBytes(probe), exe);
  }

  // A source over a limit: neither the target nor an existing output changes.
  WriteText(dir / "big.src", std::string(300, 'x') + "\n");
  fs::path output = dir / "existing";
  WriteText(output, "keep me");
  // The time stamp also reveals a rewrite with identical bytes, which comparing contents would
  // miss.
  auto stamp = fs::last_write_time(probe);
  EXPECT_FALSE(MakeBook((dir / "big.src").string(), probe.string(), output.string(), problem));
  EXPECT_EQ(Describe(problem),
            (dir / "big.src").string() + ":1: line over 255 characters in its text form (300)");
  EXPECT_EQ(ReadBytes(probe), exe);
  EXPECT_EQ(fs::last_write_time(probe), stamp);
  std::ifstream kept(output);
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");
  EXPECT_FALSE(fs::exists(dir / "existing.bookmake-tmp"));
  EXPECT_FALSE(MakeBook((dir / "missing.src").string(), probe.string(), output.string(), problem));
  EXPECT_NE(problem.message.find("cannot be opened"), std::string::npos);

  // A folder given as the source or as the target is refused, not read.
  fs::create_directories(dir / "folder");
  EXPECT_FALSE(MakeBook((dir / "folder").string(), probe.string(), output.string(), problem));
  // No line number is expected, although an earlier refusal left one in the same problem object;
  // Fail resets it to 0.
  EXPECT_EQ(Describe(problem), (dir / "folder").string() + ": cannot be read");
  // The target is read before the source, so the folder is reported even though the source is
  // good.
  EXPECT_FALSE(
      MakeBook((dir / "book.src").string(), (dir / "folder").string(), output.string(), problem));
  EXPECT_EQ(Describe(problem), (dir / "folder").string() + ": cannot be read");
  EXPECT_EQ(ReadBytes(probe), exe);
  // Compares the whole file, where the getline above saw only its first line.
  EXPECT_EQ(ReadBytes(output), std::vector<uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
}

}  // namespace
}  // namespace bookmake
