// Benchmarks of the book readers on a full-size book: 16,800 lines in a text
// block filled to within a few hundred bytes of its end. Decoding every line
// of the book (text form, codes kept and dropped) and painting a 50-row page
// (48 rich lines of margin, fragments, codes, tabs and runs), unscrolled and
// scrolled sideways.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/book_blocks.h"
#include "pc/machine/machine.h"
#include "screen/screen_writer.h"
#include "viewer/line_decoder.h"
#include "viewer/page_painter.h"
#include "viewer/viewer_state.h"

namespace {

using namespace viewer;

constexpr uint32_t kTextBudget = kTextBytes - 200;  // "nearly full"
constexpr int kPageLines = 48;                      // the text rows of a 50-row screen

struct BenchBook {
  pc::MachinePtr machine;
  BookDescriptor* info = nullptr;
  BookText* text = nullptr;
  FragmentTable* fragments = nullptr;
  uint32_t next = 0;
  uint32_t textBytes = 0;
};

void Put(BenchBook& b, const std::string& bytes) {
  uint16_t n = static_cast<uint16_t>(b.info->lineCount.Get() + 1);
  b.info->lineOffset[n - 1].Set(static_cast<uint16_t>(b.next));
  for (char c : bytes) b.text->bytes[b.next++] = static_cast<uint8_t>(c);
  b.text->bytes[b.next++] = kCR;
  b.info->lineCount.Set(n);
}

// A rich plain line of about 130 columns: words, fragments, a bold and an
// italic stretch, a tab.
std::string RichLine(uint32_t i) {
  std::string s = "Line " + std::to_string(i) + " ";
  for (int w = 0; w < 9; ++w) {
    s += static_cast<char>(127 + (i * 7 + w * 13) % 128);  // a fragment
    s += "word";
    s += static_cast<char>(127 + (i * 3 + w * 5) % 128);
    s += ' ';
    if (w == 2) s += '\x06';
    if (w == 4) s += '\x05';
    if (w == 5) s += "\x10";
    if (w == 6) s += "\x11\t";
  }
  return s;
}

std::string RunLine(uint32_t i) {
  std::string s = "\x1b";
  for (int k = 0; k < 6; ++k) {
    s += static_cast<char>(0x10 + (i + k) % 0x60);
    s += static_cast<char>('A' + k);
    s += static_cast<char>(10 + k * 3);
  }
  return s;
}

BenchBook& Book() {
  static BenchBook b = [] {
    BenchBook made;
    pc::MachineConfig config;
    config.rows = 50;
    made.machine = pc::NewMachine(config);
    pc::Bind(made.machine.get());
    screen::ScreenUnitInit();
    ViewerStateInit();
    LineDecoderInit();
    made.info = reinterpret_cast<BookDescriptor*>(pc::Host({0x1000, 0}));
    made.text = reinterpret_cast<BookText*>(pc::Host({0x1910, 0}));
    made.fragments = reinterpret_cast<FragmentTable*>(pc::Host({0x2900, 0}));
    std::fill_n(reinterpret_cast<uint8_t*>(made.info), kDescriptorBytes, kUnusedFill);
    std::fill_n(made.text->bytes, kTextBytes, ' ');
    for (int i = 0; i < kFragmentCount; ++i) {
      auto& slot = made.fragments->entries[i];
      slot.length = static_cast<uint8_t>(2 + i % 5);
      for (int k = 0; k < 6; ++k) slot.text[k] = static_cast<uint8_t>('a' + (i + k) % 26);
    }
    made.info->packed = 1;
    made.info->leftMargin = 5;
    made.info->lineCount.Set(0);

    // The first page holds rich lines and run lines; the rest of the book
    // spreads what the block has left over its remaining lines, every line
    // ending with the budget used up to within a few bytes.
    for (uint32_t i = 1; i <= kPageLines; ++i) Put(made, i % 6 == 0 ? RunLine(i) : RichLine(i));
    uint32_t seed = 12345;
    for (uint32_t i = kPageLines + 1; i <= kMaxLines; ++i) {
      uint32_t linesLeft = kMaxLines - i + 1;
      int64_t spare = int64_t{kTextBudget} - made.next - linesLeft;  // bytes beyond one CR a line
      uint32_t room = spare > 0 ? static_cast<uint32_t>(spare) : 0;
      uint32_t average = room / linesLeft;
      seed = seed * 1664525u + 1013904223u;
      uint32_t length = average == 0 ? 0 : (seed >> 16) % (2 * average + 1);
      if (length > room) length = room;
      std::string s;
      for (uint32_t k = 0; k < length; ++k) {
        uint32_t r = (seed >> (k % 16)) + k * 31;
        s += r % 3 == 0 ? static_cast<char>(127 + r % 128) : static_cast<char>('a' + r % 26);
      }
      if (i % 40 == 0 && length == 0 && room > 0) s = '~';
      Put(made, s);
    }
    made.textBytes = made.next;
    view.bookInfo = made.info;
    view.bookText = made.text;
    view.fragmentTable = made.fragments;
    view.totalLines = made.info->lineCount.Get();
    view.screenRows = 50;
    view.marginString = Repeat(' ', 5);
    return made;
  }();
  pc::Bind(b.machine.get());
  return b;
}

void BM_DecodeEveryLine(benchmark::State& state) {
  BenchBook& b = Book();
  const bool keepCodes = state.range(0) != 0;
  uint64_t characters = 0;
  for (auto _ : state) {
    for (uint32_t n = 1; n <= view.totalLines; ++n) {
      LenString s = GetLineText(static_cast<uint16_t>(n), keepCodes);
      characters += s.length;
      benchmark::DoNotOptimize(s);
    }
  }
  state.counters["lines"] = view.totalLines;
  state.counters["text_bytes"] = b.textBytes;
  state.counters["ns_per_line"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * view.totalLines,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * b.textBytes);
  benchmark::DoNotOptimize(characters);
}
BENCHMARK(BM_DecodeEveryLine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DrawPage50Rows(benchmark::State& state) {
  Book();
  view.topLine = 0;
  view.hOffset = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) {
    DrawPage();
    benchmark::ClobberMemory();
  }
  view.hOffset = 0;
  state.counters["rows"] = kPageLines;
}
BENCHMARK(BM_DrawPage50Rows)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
