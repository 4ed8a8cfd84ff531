// The speed of a whole-book search that finds nothing, in book lines tested
// per second: every line decoded from the packed text, upper-cased and
// compared, with the keyboard poll and progress at every 80th line. Two
// full-size books: the most lines a book can hold (16,800) filling the text
// block, and English text (the GPL-3 licence when the host has it, else
// generated sentences) packed until the text block is full.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/full_size_book.h"
#include "pc/console.h"
#include "pc/machine.h"
#include "pc/machine_state.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"
#include "screen/screen_writer.h"
#include "screen/window_stack.h"
#include "viewer/book_blocks.h"
#include "viewer/book_carrier.h"
#include "viewer/output_range.h"
#include "viewer/search.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

namespace {

// 16,800 lines of 2 or 3 bytes each, fragment codes and letters mixed, so
// that the text block is nearly full and every line needs decoding.
std::vector<uint8_t> MaxLinesBlocks() {
  std::vector<uint8_t> blocks(viewer::kDescriptorBytes + viewer::kTextBytes, viewer::kUnusedFill);
  auto& d = *reinterpret_cast<viewer::BookDescriptor*>(blocks.data());
  uint8_t* text = blocks.data() + viewer::kDescriptorBytes;
  d.reserved0 = 1;
  d.leftMargin = 0;
  d.colourSchemeNumber = 0;
  viewer::SetSlot(d.title, MakeLen("Largest book"));
  d.bannerLineCount = 0;
  d.menuStyle = 1;
  d.menuEntryCount = 0;
  d.sectionCount = 0;
  d.packed = 1;
  d.creditLineCount = 0;
  d.outputOptions = 0;
  uint32_t at = 0;
  uint32_t seed = 12345;
  for (int n = 0; n < viewer::kMaxLines; ++n) {
    d.lineOffset[n].Set(static_cast<uint16_t>(at));
    const int length = (n % 5 == 0) ? 2 : 3;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      const uint8_t r = static_cast<uint8_t>(seed >> 16);
      // Two bytes in three are fragment codes, the rest letters a to y.
      text[at++] =
          (i % 3 != 2) ? static_cast<uint8_t>(127 + r % 128) : static_cast<uint8_t>('a' + r % 25);
    }
    text[at++] = viewer::kCR;
  }
  std::memset(text + at, ' ', viewer::kTextBytes - at);
  d.lineCount.Set(viewer::kMaxLines);
  d.lineCountCopy.Set(viewer::kMaxLines);
  return blocks;
}

// A machine with the screen and the viewer initialised and pointed at the
// blocks, ready for a repeated search over the whole book.
struct SearchRig {
  std::unique_ptr<pc::Machine> machine;
  std::vector<uint8_t> blocks;

  explicit SearchRig(std::vector<uint8_t> b) : blocks(std::move(b)) {
    machine = pc::NewMachine(pc::MachineConfig{});
    pc::Bind(machine.get());
    pc::ConsoleInit();
    screen::ScreenUnitInit();
    screen::WindowUnitInit();
    screen::KeyInputUnitInit();
    viewer::ViewerUnitInit();
    viewer::view.bookInfo = reinterpret_cast<viewer::BookDescriptor*>(blocks.data());
    viewer::view.bookText =
        reinterpret_cast<viewer::BookText*>(blocks.data() + viewer::kDescriptorBytes);
    viewer::view.fragmentTable =
        reinterpret_cast<const viewer::FragmentTable*>(viewer::CarrierFragmentTable());
    viewer::view.totalLines = viewer::view.bookInfo->lineCount.Get();
    viewer::search.searchText = MakeLen("qzxjv");
    viewer::search.searchTextUpper = MakeLen("QZXJV");
    viewer::search.searchGlobal = true;
    viewer::outputRange.outputRangeFirst = 1;
    viewer::outputRange.outputRangeLast = viewer::view.totalLines;
  }
  ~SearchRig() { pc::Bind(nullptr); }

  // One whole-book repeat from line 1; false when it found something.
  bool SearchOnce() {
    viewer::search.nextSearchLine = 1;
    viewer::search.repeatSearch = true;
    viewer::SearchBook();
    viewer::search.repeatSearch = false;
    return viewer::search.nextSearchLine == 1;
  }
};

void Run(benchmark::State& state, std::vector<uint8_t> blocks) {
  SearchRig rig(std::move(blocks));
  if (!rig.SearchOnce()) {
    state.SkipWithError("the search text occurs in the book");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(rig.SearchOnce());
  const double lines = viewer::view.totalLines;
  state.counters["lines"] = lines;
  state.counters["lines_per_s"] =
      benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WholeBookSearchMaxLines(benchmark::State& state) {
  Run(state, MaxLinesBlocks());
}
void BM_WholeBookSearchEnglish(benchmark::State& state) {
  Run(state, bench::EnglishBlocks());
}

BENCHMARK(BM_WholeBookSearchMaxLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeBookSearchEnglish)->Unit(benchmark::kMillisecond);

}  // namespace
