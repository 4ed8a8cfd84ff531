// The speed of sending the whole of a full-size book to a text file, in
// bytes of the file per second: every line decoded, mapped character by
// character through the 1,024-byte buffer, the keyboard polled after every
// line, the file created, written and closed through the virtual DOS on a
// host folder. Beside it, a plain host copy of a file of the same size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/full_size_book.h"
#include "front/headless/headless.h"
#include "front/key_words.h"
#include "pc/dos/process.h"
#include "pc/machine/machine.h"
#include "viewer/send_to_file.h"
#include "viewer/startup_test_support.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;

// The program loaded with the book on a machine whose C: is a fresh
// temporary folder, the viewer set up as its start leaves it.
struct SendRig {
  fs::path folder;
  std::vector<uint8_t> blocks;
  pc::MachinePtr machine;
  pc::host::HeadlessFrontEnd frontEnd;
  // The keys of one T at the program's key reads: the whole book, the name
  // as offered, Enter.
  const pc::host::Script keys = pc::host::Keys({pc::host::KeyWordOf('w'), pc::host::kEnter});

  SendRig() : blocks(bench::EnglishBlocks()) {
    folder = fs::temp_directory_path() /
             ("bookview-send-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    pc::MachineConfig config;
    config.driveCRoot = folder.string();
    config.workingDirectory = folder.string();
    machine = pc::NewMachine(config);
    pc::Bind(machine.get());
    pc::ProgramImage image = viewer::CarrierImage();
    image.bookBlocks = blocks.data();
    pc::LoadProgram(image, {});
    viewer::ProgramUnitsInit();
    viewer::AttachBookBlocks();
    viewer::sendToFile.outputFileName = MakeLen("book.txt");
  }
  ~SendRig() {
    pc::SetFrontEnd(nullptr);
    pc::Bind(nullptr);
    machine.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // One T of the whole book into a new file; its size.
  uintmax_t SendOnce() {
    std::error_code ec;
    fs::remove(folder / "book.txt", ec);
    frontEnd.Play(keys);
    viewer::SendTextToFile();
    return fs::file_size(folder / "book.txt", ec);
  }
};

void BM_SendWholeBookToFile(benchmark::State& state) {
  SendRig rig;
  const uintmax_t bytes = rig.SendOnce();
  if (bytes == 0) {
    state.SkipWithError("nothing was written");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(rig.SendOnce());
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["lines"] = viewer::view.totalLines;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The same number of bytes copied from one host file to another.
void BM_HostCopyOfTheSameBytes(benchmark::State& state) {
  SendRig rig;
  const uintmax_t bytes = rig.SendOnce();
  const fs::path from = rig.folder / "book.txt", to = rig.folder / "copy.txt";
  for (auto _ : state) {
    std::error_code ec;
    fs::remove(to, ec);
    benchmark::DoNotOptimize(fs::copy_file(from, to, ec));
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_SendWholeBookToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostCopyOfTheSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
