// The speed of a whole-book search that finds nothing, in book lines tested
// per second: every line decoded from the packed text, upper-cased and
// compared, with the keyboard poll and progress at every 80th line. Two
// full-size books: the most lines a book can hold (16,800) filling the text
// block, and English text (the GPL-3 licence when the host has it, else
// generated sentences) packed until the text block is full.
//
// Beside each search, its floor: one memchr pass, for a byte that does not
// occur, over the book's expanded text (every line's text form, one after
// the other). The search reports times_floor, its time over the floor's,
// measured in the same run; the aim is at most 50.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/book_blocks.h"
#include "bench/full_size_book.h"
#include "pc/machine/machine.h"
#include "viewer/book_carrier.h"
#include "viewer/line_decoder.h"
#include "viewer/output_range.h"
#include "viewer/search.h"
#include "viewer/startup_test_support.h"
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
  pc::MachinePtr machine;
  std::vector<uint8_t> blocks;

  explicit SearchRig(std::vector<uint8_t> b) : blocks(std::move(b)) {
    machine = pc::NewMachine(pc::MachineConfig{});
    pc::Bind(machine.get());
    viewer::ProgramUnitsInit();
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

  // The text forms of all lines, one after the other.
  std::string ExpandedText() const {
    std::string text;
    for (uint16_t n = 1; n <= viewer::view.totalLines; ++n) {
      const LenString line = viewer::GetLineText(n, false);
      text.append(reinterpret_cast<const char*>(line.text), line.length);
    }
    return text;
  }
};

// A byte that the text does not hold; false when it holds every byte.
bool AbsentByte(const std::string& text, uint8_t& absent) {
  bool seen[256] = {};
  for (char c : text) seen[static_cast<uint8_t>(c)] = true;
  for (int b = 0; b < 256; ++b) {
    if (!seen[b]) {
      absent = static_cast<uint8_t>(b);
      return true;
    }
  }
  return false;
}

// The floor: one memchr pass over the whole text that finds nothing.
bool FloorPass(const std::string& text, uint8_t absent) {
  return std::memchr(text.data(), absent, text.size()) == nullptr;
}

// Seconds of one floor pass, the best of many.
double FloorSeconds(const std::string& text, uint8_t absent) {
  double best = 1e9;
  for (int round = 0; round < 20; ++round) {
    constexpr int kPasses = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPasses; ++i) benchmark::DoNotOptimize(FloorPass(text, absent));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / kPasses);
  }
  return best;
}

// Seconds of one search, the best of a few.
double SearchSeconds(SearchRig& rig) {
  double best = 1e9;
  for (int round = 0; round < 20; ++round) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(rig.SearchOnce());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

void RunSearch(benchmark::State& state, std::vector<uint8_t> blocks) {
  SearchRig rig(std::move(blocks));
  const std::string text = rig.ExpandedText();
  uint8_t absent = 0;
  if (!rig.SearchOnce() || !AbsentByte(text, absent)) {
    state.SkipWithError("the search text occurs in the book");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(rig.SearchOnce());
  const double lines = viewer::view.totalLines;
  state.counters["lines"] = lines;
  state.counters["lines_per_s"] =
      benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["times_floor"] = SearchSeconds(rig) / FloorSeconds(text, absent);
}

void RunFloor(benchmark::State& state, std::vector<uint8_t> blocks) {
  SearchRig rig(std::move(blocks));
  const std::string text = rig.ExpandedText();
  uint8_t absent = 0;
  if (!AbsentByte(text, absent)) {
    state.SkipWithError("the text holds every byte");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(FloorPass(text, absent));
  state.counters["bytes"] = static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WholeBookSearchMaxLines(benchmark::State& state) {
  RunSearch(state, MaxLinesBlocks());
}
void BM_MemchrFloorMaxLines(benchmark::State& state) {
  RunFloor(state, MaxLinesBlocks());
}
void BM_WholeBookSearchEnglish(benchmark::State& state) {
  RunSearch(state, bench::EnglishBlocks());
}
void BM_MemchrFloorEnglish(benchmark::State& state) {
  RunFloor(state, bench::EnglishBlocks());
}

BENCHMARK(BM_WholeBookSearchMaxLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrFloorMaxLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeBookSearchEnglish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrFloorEnglish)->Unit(benchmark::kMicrosecond);

}  // namespace
