// Test support for the prompts, output range and search: a fresh virtual PC
// per test with the modules initialised as the entry routine does it, a book
// built by hand in the blocks' stored layout, and the headless front end
// playing a key script (one key per wait point, or a key that is waiting
// when the program polls outside a key read), recording the screen at each
// key read, each such poll and each delay.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/book_blocks.h"
#include "base/len_string.h"
#include "front/headless/headless.h"
#include "front/key_words.h"
#include "pc/console/console.h"
#include "pc/dos/process.h"
#include "pc/machine/machine.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"
#include "screen/screen_writer.h"
#include "screen/window_stack.h"
#include "viewer/line_decoder.h"
#include "viewer/output_range.h"
#include "viewer/search.h"
#include "viewer/startup_test_support.h"
#include "viewer/status_prompts.h"
#include "viewer/viewer_state.h"

namespace viewer::search_testing {

// Key words: scan code high, character low.
constexpr uint16_t kEnterKey = pc::host::kEnter;
constexpr uint16_t kEscKey = pc::host::kEsc;
constexpr uint16_t kF1Key = pc::host::kF1;
constexpr uint16_t kF10Key = pc::host::kF10;
constexpr uint16_t kUpKey = pc::host::kUp;
constexpr uint16_t kDownKey = pc::host::kDown;
constexpr uint16_t kShiftF6Key = pc::host::ShiftFunctionKey(6);  // its scan code is "Y"
constexpr uint16_t kExtended27Key = pc::host::KeyWord(27);       // its scan code is 27
inline uint16_t Key(char c) {
  return static_cast<uint8_t>(c);
}
inline std::vector<uint16_t> Typed(const std::string& text) {
  std::vector<uint16_t> words;
  for (char c : text) words.push_back(Key(c));
  return words;
}

// A key word as the test cases print it: its name, a letter or digit as
// itself, any other word in hex.
inline std::string KeyName(uint16_t word) {
  switch (word) {
    case kEnterKey:
      return "Enter";
    case kEscKey:
      return "Esc";
    case kF1Key:
      return "F1";
    case kF10Key:
      return "F10";
    case kUpKey:
      return "Up";
    case kDownKey:
      return "Down";
    default:
      break;
  }
  const char ch = static_cast<char>(word & 0xFF);
  if (std::isalnum(static_cast<unsigned char>(ch))) return std::string(1, ch);
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (int shift = 12; shift >= 0; shift -= 4) hex += kHex[(word >> shift) & 0xF];
  return hex + "h";
}

// The keys of a case, one blank between two.
inline std::string KeyNames(const std::vector<uint16_t>& keys) {
  std::string names;
  for (uint16_t k : keys) names.append(names.empty() ? "" : " ").append(KeyName(k));
  return names.empty() ? "no keys" : names;
}

// Line numbers of a case, one blank between two.
inline std::string LineNumbers(const std::vector<uint16_t>& lines) {
  std::string numbers;
  for (uint16_t n : lines) numbers.append(numbers.empty() ? "" : " ").append(std::to_string(n));
  return numbers.empty() ? "none" : numbers;
}

struct ScriptKey {
  uint16_t word;
  bool atScanPoll;  // pushed when the program asks for a key outside a key read
};

// What the screen showed at a key read, a poll or a delay.
using Snapshot = pc::host::Snapshot;

// One line of the hand-built book, as stored bytes.
using Bytes = std::string;

class RowPromptTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(pc::Adapter::kVgaColour, 25); }

  void Boot(pc::Adapter adapter, int rows) {
    pc::MachineConfig config;
    config.adapter = adapter;
    config.rows = rows;
    machine_ = pc::NewMachine(config);
    pc::Bind(machine_.get());
    ProgramUnitsInit();
    view.screenRows = static_cast<uint8_t>(pc::ViewScreen().rows);
    view.normalAttr = 0x07;
    view.barAttr = 0x70;
    view.promptAttr = 0x1F;
    view.matchAttr = 0x30;
    descriptor_ = std::make_unique<BookDescriptor>();
    text_ = std::make_unique<BookText>();
    fragments_ = std::make_unique<FragmentTable>();
    for (auto& e : fragments_->entries) SetSlot(e, MakeLen("??"));
    pc::console::SetAttribute(view.normalAttr);
    screen::HideCursor();  // as the viewer's start-up leaves it
  }

  void TearDown() override {
    pc::SetFrontEnd(nullptr);
    pc::Bind(nullptr);
  }

  // Writes the lines into the blocks and points the viewer at them.
  void MakeBook(const std::vector<Bytes>& lines, uint8_t leftMargin = 0,
                const std::vector<uint16_t>& sections = {}, bool packed = false) {
    auto* raw = reinterpret_cast<uint8_t*>(descriptor_.get());
    for (uint32_t i = 0; i < kDescriptorBytes; ++i) raw[i] = kUnusedFill;
    BookDescriptor& d = *descriptor_;
    d.reserved0 = 1;
    d.leftMargin = leftMargin;
    d.colourSchemeNumber = 0;
    SetSlot(d.title, MakeLen("Search test book"));
    d.bannerLineCount = 0;
    d.menuStyle = 1;
    d.menuEntryCount = 0;
    d.sectionCount = static_cast<uint8_t>(sections.size());
    for (std::size_t k = 0; k < sections.size(); ++k) d.sectionStart[k].Set(sections[k]);
    d.packed = packed ? 1 : 0;
    d.creditLineCount = 0;
    d.outputOptions = 0;
    uint32_t at = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      d.lineOffset[n].Set(static_cast<uint16_t>(at));
      for (char c : lines[n]) text_->bytes[at++] = static_cast<uint8_t>(c);
      text_->bytes[at++] = kCR;
    }
    while (at < kTextBytes) text_->bytes[at++] = ' ';
    d.lineCount.Set(static_cast<uint16_t>(lines.size()));
    d.lineCountCopy.Set(static_cast<uint16_t>(lines.size()));
    view.bookInfo = descriptor_.get();
    view.bookText = text_.get();
    view.fragmentTable = fragments_.get();
    view.totalLines = static_cast<uint16_t>(lines.size());
    view.marginString = Repeat(' ', leftMargin);
    SetTopLine(0);
    view.hOffset = 0;
  }

  void SetFragment(uint8_t code, const std::string& text) {
    SetSlot(fragments_->entries[code - kFirstFragmentCode], MakeLen(text));
  }

  void Script(const std::vector<uint16_t>& keys, const std::vector<ScriptKey>& more = {}) {
    pc::host::Script script = pc::host::Keys(keys);
    for (const ScriptKey& k : more)
      script = script + (k.atScanPoll ? pc::host::AtPoll(k.word) : pc::host::Key(k.word));
    frontEnd_.recordPolls = true;
    frontEnd_.Play(script);
  }
  bool ScriptUsedUp() const { return frontEnd_.ScriptUsedUp(); }

  static uint8_t Ch(int x, int y) { return Cell(x, y, 0); }
  static uint8_t Attr(int x, int y) { return Cell(x, y, 1); }
  static uint8_t Cell(int x, int y, int part) {
    const pc::ScreenView v = pc::ViewScreen();
    return v.cells[(y - 1) * 160 + (x - 1) * 2 + part];
  }
  static std::string Row(int y, int x1 = 1, int x2 = 80) {
    std::string s;
    for (int x = x1; x <= x2; ++x) s += static_cast<char>(Ch(x, y));
    return s;
  }
  // The columns of row y whose attribute is attr.
  static std::vector<int> ColumnsInAttr(int y, uint8_t attr) {
    std::vector<int> columns;
    for (int x = 1; x <= 80; ++x)
      if (Attr(x, y) == attr) columns.push_back(x);
    return columns;
  }
  static std::string BottomBarText() { return std::string(" L: ") + std::string(10, ' '); }

  pc::MachinePtr machine_;
  std::unique_ptr<BookDescriptor> descriptor_;
  std::unique_ptr<BookText> text_;
  std::unique_ptr<FragmentTable> fragments_;
  pc::host::HeadlessFrontEnd frontEnd_;
};

inline LenString L(const std::string& s) {
  return MakeLen(s);
}

}  // namespace viewer::search_testing
