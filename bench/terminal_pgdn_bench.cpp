// One PgDn on a full 50-row page through the terminal front end: the page
// in video memory changes wholesale (every text row shows another line) and
// the front end presents it; the bytes it sends and the time it takes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "front/terminal/display.h"
#include "pc/machine/machine.h"

namespace {

constexpr int kRows = 50;
constexpr int kColumns = 80;
constexpr int kPageLines = kRows - 3;  // a page move: the window's last line becomes its first

// The viewer's screen at topLine: the top bar, 48 text rows, the bottom bar.
void PaintPage(int topLine) {
  uint8_t* screen = pc::Host({pc::kColourVideoSegment, 0});
  auto put = [&](int row, const std::string& text, uint8_t attr) {
    for (int c = 0; c < kColumns; ++c) {
      uint8_t* cell = screen + ((row * kColumns) + c) * 2;
      cell[0] = c < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[c]) : ' ';
      cell[1] = attr;
    }
  };
  put(0, "  A book on the PC                               Section 3: Searching", 0x70);
  for (int r = 1; r < kRows - 1; ++r) {
    const int line = topLine + r;
    std::string text = "  " + std::to_string(line) + ". ";
    static const char* kWords[] = {"the", "reader", "pages",   "through", "text", "window",
                                   "key", "search", "section", "printer", "menu", "colour"};
    for (int w = 0; text.size() < 60 + static_cast<size_t>(line % 13); ++w) {
      text += kWords[(line * 7 + w * 3) % 12];
      text += ' ';
    }
    put(r, text, (line % 9 == 0) ? 0x1F : 0x1E);
  }
  put(kRows - 1,
      "  Line " + std::to_string(topLine + kRows - 2) + "   " +
          std::to_string((topLine * 100) / 4000) + "%      F1 Help  Esc Quit",
      0x70);
}

// How many bytes the terminal has been sent so far.
long FileSize(FILE* file) {
  std::fflush(file);
  std::fseek(file, 0, SEEK_END);
  return std::ftell(file);
}

void BM_TerminalPgDnFullPage(benchmark::State& state) {
  pc::MachineConfig config;
  config.rows = kRows;
  pc::MachinePtr machine = pc::NewMachine(config);
  pc::Bind(machine.get());
  pc::Registers r;
  r.ax = 0x1112;  // the 8x8 font: 50 rows
  pc::Interrupt(0x10, r);
  if (pc::ViewScreen().rows != kRows) {
    state.SkipWithError("the display did not give 50 rows");
    return;
  }

  // The terminal: an xterm-256color of 80x50 whose output lands in a file.
  setenv("LINES", "50", 1);
  setenv("COLUMNS", "80", 1);
  FILE* out = std::tmpfile();
  FILE* in = std::fopen("/dev/null", "r");
  pc::host::ChooseUtf8Locale();
  if (out == nullptr || in == nullptr || !pc::host::DisplayStart(out, in, "xterm-256color")) {
    state.SkipWithError("no terminal");
    return;
  }
  int topLine = 0;
  PaintPage(topLine);
  pc::host::DisplayPresent(pc::ViewScreen());
  const long before = FileSize(out);

  for (auto _ : state) {
    topLine += kPageLines;
    PaintPage(topLine);
    pc::host::DisplayPresent(pc::ViewScreen());
  }
  const long after = FileSize(out);
  state.counters["bytes_per_pgdn"] = benchmark::Counter(static_cast<double>(after - before) /
                                                        static_cast<double>(state.iterations()));
  state.counters["cells"] = kRows * kColumns;

  pc::host::DisplayEnd(pc::ScreenView{});
  std::fclose(in);
  std::fclose(out);
  pc::Bind(nullptr);
}
BENCHMARK(BM_TerminalPgDnFullPage)->Unit(benchmark::kMicrosecond);

}  // namespace
