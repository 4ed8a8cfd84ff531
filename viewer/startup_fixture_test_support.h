// Test support for the viewer's start-up, key loop, bars, section menu and
// info window: a book made by hand in the two stored blocks, a fresh virtual
// PC that carries it, the whole program run on a key script played by the
// headless front end, and the cells of the screen read back from video memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/book_blocks.h"
#include "base/len_string.h"
#include "front/headless/headless.h"
#include "front/key_words.h"
#include "pc/console/console.h"
#include "pc/dos/process.h"
#include "pc/machine/machine.h"
#include "screen/key_input.h"
#include "screen/screen_writer.h"
#include "screen/window_stack.h"
#include "viewer/main_loop.h"
#include "viewer/startup.h"
#include "viewer/startup_test_support.h"
#include "viewer/viewer_state.h"

namespace viewer::testing {

namespace keys = pc::host;

// A book in its stored form: plain unpacked lines, sections opened by their
// "~" mark line, names, banners and credits in their slots.
struct TestBook {
  std::vector<uint8_t> blocks = std::vector<uint8_t>(kDescriptorBytes + kTextBytes, kUnusedFill);
  std::vector<std::string> lines;

  TestBook() {
    BookDescriptor& d = D();
    d.reserved0 = 1;
    d.leftMargin = 0;
    d.colourSchemeNumber = 0;
    d.title.length = 0;
    d.bannerLineCount = 0;
    d.menuStyle = 1;
    d.menuEntryCount = 0;
    d.sectionCount = 0;
    d.packed = 0;
    d.creditLineCount = 0;
    d.outputOptions = 0;
  }
  BookDescriptor& D() { return *reinterpret_cast<BookDescriptor*>(blocks.data()); }

  TestBook& Title(const std::string& s) {
    SetSlot(D().title, MakeLen(s));
    return *this;
  }
  TestBook& Line(const std::string& s) {
    lines.push_back(s);
    return *this;
  }
  // Lines "Line 1" to "Line count" (numbered from the book's line count so far).
  TestBook& Lines(int count) {
    for (int i = 0; i < count; ++i) lines.push_back("Line " + std::to_string(lines.size() + 1));
    return *this;
  }
  // A section mark line; the section starts on the line after it.
  TestBook& Section(const std::string& name) {
    BookDescriptor& d = D();
    lines.push_back("~");
    SetSlot(d.sectionNames[d.menuEntryCount], MakeLen(name));
    d.sectionStart[d.sectionCount].Set(static_cast<uint16_t>(lines.size() + 1));
    ++d.menuEntryCount;
    ++d.sectionCount;
    return *this;
  }
  TestBook& Banner(const std::string& s) {
    SetSlot(D().bannerLines[D().bannerLineCount++], MakeLen(s));
    return *this;
  }
  TestBook& Credit(const std::string& s) {
    SetSlot(D().creditLines[D().creditLineCount++], MakeLen(s));
    return *this;
  }
  // Writes the lines into the text block and the line table.
  void Finish() {
    BookDescriptor& d = D();
    uint8_t* text = blocks.data() + kDescriptorBytes;
    std::memset(text, ' ', kTextBytes);
    uint32_t offset = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      d.lineOffset[n].Set(static_cast<uint16_t>(offset));
      std::memcpy(text + offset, lines[n].data(), lines[n].size());
      offset += static_cast<uint32_t>(lines[n].size());
      text[offset++] = kCR;
    }
    d.lineCount.Set(static_cast<uint16_t>(lines.size()));
    d.lineCountCopy.Set(static_cast<uint16_t>(lines.size()));
  }
};

struct Cell {
  uint8_t ch = 0;
  uint8_t attr = 0;
  bool operator==(const Cell&) const = default;
};

inline std::vector<uint16_t> Typed(const std::string& text) {
  std::vector<uint16_t> words;
  for (char c : text) words.push_back(keys::KeyWordOf(c));
  return words;
}

inline std::vector<uint16_t> Repeated(uint16_t key, int count) {
  return std::vector<uint16_t>(static_cast<std::size_t>(count), key);
}

inline std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ViewerTest : public ::testing::Test {
 protected:
  // A machine with the book loaded and the console and the modules set up
  // as the entry routine does it, up to (not including) the viewer's start.
  void Boot(TestBook& book, pc::Adapter adapter = pc::Adapter::kVgaColour, int rows = 25,
            const std::vector<std::string>& args = {}) {
    book.Finish();
    fragments_.assign(book_sizes::kFragmentTableBytes, 0);
    pc::MachineConfig config;
    config.adapter = adapter;
    config.rows = rows;
    machine_ = pc::NewMachine(config);
    pc::Bind(machine_.get());
    pc::ProgramImage image;
    image.bookBlocks = book.blocks.data();
    image.fragmentTable = fragments_.data();
    ASSERT_TRUE(pc::LoadProgram(image, args));
    ProgramUnitsInit();
  }

  // The whole program from its entry on the key script, until the process
  // ends or the script is used up.
  void RunProgram(const std::vector<uint16_t>& keys) { RunWithKeys(keys, ProgramMain); }

  // A routine of the viewer (after ViewerSetup, say) on the key script.
  template <typename F>
  void RunWithKeys(const std::vector<uint16_t>& keys, F routine) {
    Script(keys);
    try {
      routine();
    } catch (const pc::ProcessEnded& end) {
      ended_ = true;
      exitCode_ = end.exitCode;
    } catch (const pc::ScriptEnded&) {
    }
  }

  // The viewer started (ViewerSetup) and then keys given to MainLoop.
  void StartAndType(const std::vector<uint16_t>& keys) {
    RunWithKeys(keys, [] {
      ViewerSetup();
      MainLoop();
      RestoreScreen();
    });
  }

  void TearDown() override {
    if (pc::IsBound()) {
      pc::SetFrontEnd(nullptr);
      pc::Bind(nullptr);
    }
  }

  // One key word at each wait point; a used-up script ends the run.
  void Script(const std::vector<uint16_t>& keys) { frontEnd_.Play(pc::host::Keys(keys)); }

  static Cell At(int x, int y) {
    const uint16_t seg = screen::screenWriter.videoSegment;
    const uint16_t offset = static_cast<uint16_t>((y - 1) * 160 + (x - 1) * 2);
    return {pc::ReadByte({seg, offset}), pc::ReadByte({seg, static_cast<uint16_t>(offset + 1)})};
  }
  static std::string Text(int x1, int x2, int y) {
    std::string s;
    for (int x = x1; x <= x2; ++x) s += static_cast<char>(At(x, y).ch);
    return s;
  }
  static std::string Row(int y) { return Text(1, 80, y); }
  // True when every cell from x1 to x2 of row y has attribute attr.
  static bool AttrRun(int x1, int x2, int y, uint8_t attr) {
    for (int x = x1; x <= x2; ++x) {
      if (At(x, y).attr != attr) return false;
    }
    return true;
  }
  // The descriptor as the program carries it in the machine's memory.
  static BookDescriptor& Loaded() {
    return *reinterpret_cast<BookDescriptor*>(pc::Host(pc::Layout().bookDescriptor));
  }
  // The first line of the window as the page shows it ("Line 17" -> 17).
  static std::string TopText() { return Text(1, 12, 2); }

  pc::MachinePtr machine_;
  std::vector<uint8_t> fragments_;
  pc::host::HeadlessFrontEnd frontEnd_;
  bool ended_ = false;
  int exitCode_ = -1;
};

inline LenString L(const std::string& s) {
  return MakeLen(s);
}

}  // namespace viewer::testing
