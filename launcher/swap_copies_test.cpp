// The image's journeys out to the medium and back: exact for sizes on and
// off the page and chunk boundaries, the raw layout on the medium, the page
// map kept, and every failure of the medium answered false.

#include <fstream>

#include "launcher/resident_block.h"
#include "launcher/swap_test_support.h"
#include "pc/dos/dos.h"
#include "pc/machine/hooks_test_support.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;

const LenString kSwapName = MakeLen("C:\\rlswap1.$$$");

struct SwapCopiesTest : SwapFixture {
  // A medium held for an image of bytes, and the record filled as a run fills it.
  ResidentBlock& Prepared(uint32_t bytes) {
    EXPECT_TRUE(PrepareSwap(ImageEnd(bytes), kSwapName));
    ResidentBlock& rb = Resident();
    CopyStateToResident(rb);
    return rb;
  }
  static void Rewind(ResidentBlock& rb) { rb.bytesLeft.Set(rb.imageBytes.Get()); }
  // The byte behind the image: no journey touches it.
  static uint8_t& Behind(uint32_t bytes) { return Image()[bytes]; }
};

const uint32_t kSizes[] = {1, 2, 16383, 16384, 16385, 32767, 32768, 32769, 65537, 100001};

// On either medium the image lies raw: page k of the EMS handle holds the
// image from byte 16,384 k; the swap file holds it from offset 0 and
// nothing more.
std::vector<uint8_t> OnTheMedium(const SwapCopiesTest& t, uint32_t bytes, bool ems) {
  if (!ems) {
    std::ifstream file(t.driveC / "rlswap1.$$$", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  std::vector<uint8_t> out;
  for (uint16_t k = 0; out.size() < bytes; ++k) {
    EXPECT_EQ(pc::ems::MapPage(1, k, swapCore.emsHandle), pc::kEmsOk);
    const uint8_t* page = pc::Host({pc::kEmsFrameSegment, 0x4000});
    out.insert(out.end(), page, page + std::min<uint32_t>(16384, bytes - out.size()));
  }
  EXPECT_EQ(pc::ems::MapPage(1, pc::kEmsUnmap, swapCore.emsHandle), pc::kEmsOk);
  return out;
}

TEST_F(SwapCopiesTest, RoundTripIsExactAndRaw) {
  for (bool ems : {true, false}) {
    for (uint32_t bytes : kSizes) {
      Build(ems ? 1024 : 0);
      const std::vector<uint8_t> before = Copy(bytes);
      ResidentBlock& rb = Prepared(bytes);
      ASSERT_TRUE(ems ? SwapOutToEms(rb) : SwapOutToFile(rb)) << bytes;
      EXPECT_EQ(rb.imageInEms, ems ? 1 : 0);
      EXPECT_EQ(rb.bytesLeft.Get(), 0u);
      EXPECT_EQ(OnTheMedium(*this, bytes, ems), before) << bytes << (ems ? " EMS" : " file");
      Trample(bytes);
      Behind(bytes) = 0x77;
      Rewind(rb);
      ASSERT_TRUE(ems ? SwapInFromEms(rb) : SwapInFromFile(rb)) << bytes;
      EXPECT_EQ(Copy(bytes), before) << bytes << (ems ? " EMS" : " file");
      EXPECT_EQ(Behind(bytes), 0x77) << bytes;
      ReleaseSwap();
    }
  }
}

TEST_F(SwapCopiesTest, EmsPageMapIsAsItWasAroundTheJourneys) {
  uint16_t other = 0;
  ASSERT_EQ(pc::ems::AllocatePages(1, &other), pc::kEmsOk);
  ASSERT_EQ(pc::ems::MapPage(0, 0, other), pc::kEmsOk);
  pc::Host({pc::kEmsFrameSegment, 0})[0] = 0x42;
  ResidentBlock& rb = Prepared(40000);
  ASSERT_TRUE(SwapOutToEms(rb));
  EXPECT_EQ(pc::Host({pc::kEmsFrameSegment, 0})[0], 0x42);
  Rewind(rb);
  ASSERT_TRUE(SwapInFromEms(rb));
  EXPECT_EQ(pc::Host({pc::kEmsFrameSegment, 0})[0], 0x42);
  // The journey out that fails at its second page restores the map too.
  Rewind(rb);
  pc::hooks::Ems().mapFailsAt = pc::hooks::Ems().maps + 2;
  EXPECT_FALSE(SwapOutToEms(rb));
  EXPECT_EQ(pc::Host({pc::kEmsFrameSegment, 0})[0], 0x42);
  EXPECT_FALSE(pc::hooks::EmsMapSaved(swapCore.emsHandle));
}

TEST_F(SwapCopiesTest, MediumFailuresAnswerFalse) {
  struct Case {
    const char* what;
    unsigned emsKilobytes;
    bool out;  // the journey out fails, else the journey in
    void (*fault)(SwapCopiesTest&, ResidentBlock&);
  };
  const Case cases[] = {
      {"a page not mapped on the way out", 1024, true,
       [](SwapCopiesTest&, ResidentBlock&) { pc::hooks::Ems().mapFailsAt = 3; }},
      {"a page not mapped on the way in", 1024, false,
       [](SwapCopiesTest&, ResidentBlock&) {
         pc::hooks::Ems().mapFailsAt = pc::hooks::Ems().maps + 3;
       }},
      {"a full disk", 0, true,
       [](SwapCopiesTest&, ResidentBlock&) { pc::hooks::Dos().diskFullAtWrite = 2; }},
      {"the swap file not positioned on the way out", 0, true,
       [](SwapCopiesTest&, ResidentBlock& rb) { pc::dos::Close(rb.swapFileHandle.Get()); }},
      {"the swap file not positioned on the way in", 0, false,
       [](SwapCopiesTest&, ResidentBlock& rb) { pc::dos::Close(rb.swapFileHandle.Get()); }},
      {"a read fault", 0, false,
       [](SwapCopiesTest&, ResidentBlock&) {
         pc::hooks::Dos().readFaultAtRead = pc::hooks::Dos().diskReads + 2;
       }},
      {"a swap file cut short", 0, false,
       [](SwapCopiesTest& t, ResidentBlock&) {
         fs::resize_file(t.driveC / "rlswap1.$$$", 100000 - 1);
       }},
  };
  for (const Case& c : cases) {
    Build(c.emsKilobytes);
    ResidentBlock& rb = Prepared(100000);
    const bool ems = c.emsKilobytes != 0;
    if (c.out) {
      c.fault(*this, rb);
      EXPECT_FALSE(ems ? SwapOutToEms(rb) : SwapOutToFile(rb)) << c.what;
    } else {
      ASSERT_TRUE(ems ? SwapOutToEms(rb) : SwapOutToFile(rb)) << c.what;
      Rewind(rb);
      c.fault(*this, rb);
      EXPECT_FALSE(ems ? SwapInFromEms(rb) : SwapInFromFile(rb)) << c.what;
    }
  }
}

}  // namespace
}  // namespace launcher
