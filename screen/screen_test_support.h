// Test support for the screen folder: a fresh virtual PC per test with the
// chosen display, the screen's cells read straight from video memory, and
// the headless front end typing a key script, one key per wait point.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/len_string.h"
#include "front/headless/headless.h"
#include "front/key_words.h"
#include "pc/console/console.h"
#include "pc/dos/process.h"
#include "pc/machine/hooks_test_support.h"
#include "pc/machine/machine.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"
#include "screen/line_editor.h"
#include "screen/screen_writer.h"
#include "screen/window_stack.h"

namespace screen::testing {

struct Cell {
  uint8_t ch = 0;
  uint8_t attr = 0;
  bool operator==(const Cell&) const = default;
};

// The key words that type a text.
inline std::vector<uint16_t> Typed(const std::string& text);

class ScreenTest : public ::testing::Test {
 protected:
  // A machine with the given display, the console and subsystem 1 initialised
  // as the program's entry does it.
  void Boot(pc::Adapter adapter, int rows = 25, bool loadProgram = false) {
    pc::MachineConfig config;
    config.adapter = adapter;
    config.rows = rows;
    machine_ = pc::NewMachine(config);
    pc::Bind(machine_.get());
    if (loadProgram) LoadEmptyProgram();
    pc::ConsoleInit();
    ScreenUnitInit();
    WindowUnitInit();
    KeyInputUnitInit();
    EditModeInit();
  }

  void LoadEmptyProgram() {
    static std::vector<uint8_t> blocks(book_sizes::kDescriptorBytes + book_sizes::kTextBytes);
    static std::vector<uint8_t> fragments(book_sizes::kFragmentTableBytes);
    pc::ProgramImage image;
    image.bookBlocks = blocks.data();
    image.fragmentTable = fragments.data();
    ASSERT_TRUE(pc::LoadProgram(image, {}));
  }

  void TearDown() override {
    pc::SetFrontEnd(nullptr);
    pc::Bind(nullptr);
  }

  // Each key at a wait point of its own; when the script is used up the
  // next wait ends the run with pc::ScriptEnded.
  void Script(const std::vector<uint16_t>& keys) { frontEnd_.Play(pc::host::Keys(keys)); }

  static int Rows() { return pc::ViewScreen().rows; }

  static Cell At(int x, int y) {
    const uint16_t offset = static_cast<uint16_t>((y - 1) * 160 + (x - 1) * 2);
    const uint16_t seg = screenWriter.videoSegment;
    return {pc::ReadByte({seg, offset}), pc::ReadByte({seg, static_cast<uint16_t>(offset + 1)})};
  }

  static void Put(int x, int y, Cell c) {
    const uint16_t offset = static_cast<uint16_t>((y - 1) * 160 + (x - 1) * 2);
    const uint16_t seg = screenWriter.videoSegment;
    pc::WriteByte({seg, offset}, c.ch);
    pc::WriteByte({seg, static_cast<uint16_t>(offset + 1)}, c.attr);
  }

  // The characters of row y from column x1 to x2 as a string.
  static std::string Text(int x1, int x2, int y) {
    std::string s;
    for (int x = x1; x <= x2; ++x) s += static_cast<char>(At(x, y).ch);
    return s;
  }

  // Every cell of the screen gets a character and attribute of its own, so
  // that a misplaced or lost cell shows.
  static void FillPattern() {
    for (int y = 1; y <= Rows(); ++y) {
      for (int x = 1; x <= 80; ++x) {
        Put(x, y,
            Cell{static_cast<uint8_t>('A' + (x + y) % 26),
                 static_cast<uint8_t>(0x10 + (x * 7 + y) % 0xE0)});
      }
    }
  }

  // The whole 32 KiB of the video segment, to see that nothing beyond the
  // screen is touched.
  static std::vector<uint8_t> Segment() {
    std::vector<uint8_t> bytes(0x8000);
    for (uint32_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = pc::ReadByte({screenWriter.videoSegment, static_cast<uint16_t>(i)});
    }
    return bytes;
  }

  static void FillSegment(uint8_t value) {
    for (uint32_t i = 0; i < 0x8000; ++i) {
      pc::WriteByte({screenWriter.videoSegment, static_cast<uint16_t>(i)}, value);
    }
  }

  pc::MachinePtr machine_;
  pc::host::HeadlessFrontEnd frontEnd_;
};

// A screen action that touches video memory `cells` times: on a display
// with the retrace wait each access waits on its own (two status reads from
// the cycle's phase 0); on any other the action reads no port and leaves
// the interrupt flag as it found it (here: disabled).
inline void ExpectRetraceWaits(void (*action)(), int cells) {
  pc::hooks::SetStatusPortReads(0);
  if (screenWriter.retraceWait) {
    action();
    EXPECT_EQ(pc::hooks::StatusPortReads(), 2 * cells);
    EXPECT_TRUE(pc::InterruptsEnabled());
  } else {
    pc::DisableInterrupts();
    action();
    EXPECT_EQ(pc::hooks::StatusPortReads(), 0);
    EXPECT_FALSE(pc::InterruptsEnabled());
    pc::EnableInterrupts();
  }
}

inline std::vector<uint16_t> Typed(const std::string& text) {
  std::vector<uint16_t> words;
  for (char c : text) words.push_back(pc::host::KeyWordOf(c));
  return words;
}

inline LenString L(const std::string& s) {
  return MakeLen(s);
}

}  // namespace screen::testing
