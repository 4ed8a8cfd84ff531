// Test support for line decoding and page painting: a fresh virtual PC with
// the screen set up, and a book built by hand in machine memory (descriptor,
// text block and fragment table in conventional memory, unused bytes filled
// as the book maker fills them) to which lines are appended one by one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "base/book_blocks.h"
#include "pc/machine/machine.h"
#include "screen/screen_writer.h"
#include "viewer/line_decoder.h"
#include "viewer/viewer_state.h"

namespace viewer {

using Bytes = std::string;  // raw bytes of a stored line, without its CR

inline Bytes B(std::initializer_list<int> bytes) {
  Bytes s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// A packed book without lines, margin 0; fragments 127 "th", 128 "and",
// 129 "tion", 130 "ABCDEF", every other one "xy".
class HandMadeBook {
 protected:
  void StartBook(int rows) {
    pc::MachineConfig config;
    config.rows = rows;
    machine = pc::NewMachine(config);
    pc::Bind(machine.get());
    screen::ScreenUnitInit();
    ViewerStateInit();
    LineDecoderInit();
    info = reinterpret_cast<BookDescriptor*>(pc::Host({0x1000, 0}));
    text = reinterpret_cast<BookText*>(pc::Host({0x1910, 0}));
    fragments = reinterpret_cast<FragmentTable*>(pc::Host({0x2900, 0}));
    std::fill_n(reinterpret_cast<uint8_t*>(info), kDescriptorBytes, kUnusedFill);
    std::fill_n(text->bytes, kTextBytes, ' ');
    for (int i = 0; i < kFragmentCount; ++i) SetSlot(fragments->entries[i], MakeLen("xy"));
    SetFragment(127, "th");
    SetFragment(128, "and");
    SetFragment(129, "tion");
    SetFragment(130, "ABCDEF");
    info->leftMargin = 0;
    info->packed = 1;
    info->lineCount.Set(0);
    view.bookInfo = info;
    view.bookText = text;
    view.fragmentTable = fragments;
    next = 0;
  }

  void SetFragment(int code, std::string_view s) {
    SetSlot(fragments->entries[code - kFirstFragmentCode], MakeLen(s));
  }
  // Appends a line and its CR; answers its number.
  uint16_t AddLine(const Bytes& bytes) {
    uint16_t n = static_cast<uint16_t>(info->lineCount.Get() + 1);
    info->lineOffset[n - 1].Set(static_cast<uint16_t>(next));
    for (char c : bytes) text->bytes[next++] = static_cast<uint8_t>(c);
    text->bytes[next++] = kCR;
    info->lineCount.Set(n);
    view.totalLines = n;
    return n;
  }

  pc::MachinePtr machine;
  BookDescriptor* info = nullptr;
  BookText* text = nullptr;
  FragmentTable* fragments = nullptr;
  uint32_t next = 0;
};

}  // namespace viewer
