// Tests of key reading: plain and extended keys through the idle loop, the
// initialisation's monochrome flag and console retrace wait on every
// adapter.
#include "screen/key_input.h"

#include "screen/screen_test_support.h"

namespace screen {
namespace {

using testing::L;

// Each test starts from a fresh boot on a colour VGA; the tests that need another adapter or an
// empty keyboard boot again.
class KeyInputTest : public testing::ScreenTest {
 protected:
  void SetUp() override { Boot(pc::Adapter::kVgaColour); }
};

TEST_F(KeyInputTest, GetKeyReportsExtendedKeysByScanCode) {
  struct Case {
    uint16_t word;
    uint8_t key;
    bool extended;
  };
  // F1 and the semicolon both come back as 0x3B, and Left and K both as 0x4B, so extendedKey alone
  // tells the two keys of a pair apart.
  const Case cases[] = {
      {pc::host::KeyWordOf('A'), 0x41, false}, {pc::host::kF1, 0x3B, true},
      {pc::host::kLeft, 0x4B, true},           {pc::host::KeyWordOf('K'), 0x4B, false},
      {pc::host::KeyWordOf(';'), 0x3B, false}, {pc::host::kEsc, 27, false},
      {pc::host::kEnter, 13, false},           {pc::host::kDel, 0x53, true},
  };
  std::vector<uint16_t> words;
  for (const Case& c : cases) words.push_back(c.word);
  Script(words);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Starts from the opposite value, so that a GetKey that failed to write the flag would be
    // noticed for plain and extended keys alike.
    keyInput.extendedKey = !c.extended;
    EXPECT_EQ(GetKey(), c.key);
    EXPECT_EQ(keyInput.extendedKey, c.extended);
  }
  // With the script used up GetKey would poll for ever; the exception is what ends its loop.
  EXPECT_THROW(GetKey(), pc::ScriptEnded);
}

// GetKey calls interrupt 28h before it asks for a key, so each key costs at least one idle call.
TEST_F(KeyInputTest, GetKeyIdlesOnceEvenWhenAKeyIsWaiting) {
  Script({});
  ASSERT_TRUE(pc::PushKey(pc::host::KeyWordOf('x')));
  ASSERT_TRUE(pc::PushKey(pc::host::KeyWordOf('y')));
  EXPECT_EQ(GetKey(), 'x');
  EXPECT_EQ(frontEnd_.result.idles, 1);
  EXPECT_EQ(GetKey(), 'y');
  EXPECT_EQ(frontEnd_.result.idles, 2);
}

// The poll of a long operation takes one waiting key, if any, and stops
// only for a plain Esc; with no key waiting it does not wait.
TEST_F(KeyInputTest, PlainEscWaitingTakesOnlyAWaitingKey) {
  struct Case {
    const char* name;
    std::vector<uint16_t> waiting;
    bool esc;
    std::size_t left;  // keys still waiting after the poll
  };
  // For the extended 27, GetKey returns 27 but sets extendedKey, so the poll answers false. In the
  // last case the x is taken and lost, and the Esc stays for the next poll.
  const Case cases[] = {
      {"nothing waiting", {}, false, 0},
      {"a plain Esc", {pc::host::kEsc}, true, 0},
      {"an extended key whose scan code is 27", {pc::host::KeyWord(27)}, false, 0},
      {"another key, then Esc", {pc::host::KeyWordOf('x'), pc::host::kEsc}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(pc::Adapter::kVgaColour);
    Script({});
    for (uint16_t word : c.waiting) ASSERT_TRUE(pc::PushKey(word));
    EXPECT_EQ(PlainEscWaiting(), c.esc);
    std::size_t left = 0;
    while (pc::console::KeyAvailable()) {
      pc::console::ReadKey();
      ++left;
    }
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(KeyInputTest, InitialisationPerAdapter) {
  struct Case {
    pc::Adapter adapter;
    bool mono;
    bool consoleRetraceWait;
  };
  // The CGA alone needs the wait: a monochrome display rules it out, and so does a BIOS that
  // answers one of the EGA/VGA probes.
  const Case cases[] = {
      {pc::Adapter::kMda, true, false},         {pc::Adapter::kCga, false, true},
      {pc::Adapter::kEgaColour, false, false},  {pc::Adapter::kEgaMono, true, false},
      {pc::Adapter::kVgaColour, false, false},  {pc::Adapter::kVgaMono, true, false},
      {pc::Adapter::kMcgaColour, false, false}, {pc::Adapter::kMcgaMono, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adapter));
    Boot(c.adapter);
    // Both settings start out wrong, so the expected values can come from KeyInputUnitInit alone.
    pc::console::SetRetraceWait(!c.consoleRetraceWait);
    keyInput.extendedKey = true;
    KeyInputUnitInit();
    EXPECT_EQ(keyInput.monoFlag, c.mono);
    EXPECT_EQ(pc::console::RetraceWait(), c.consoleRetraceWait);
    EXPECT_FALSE(keyInput.extendedKey);
  }
}

}  // namespace
}  // namespace screen
