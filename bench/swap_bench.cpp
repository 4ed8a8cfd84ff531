// The cost of running a program through the launcher: the viewer's image
// (everything up to the heap's top, about 140 KB) swapped out to EMS or to
// the swap file and back around the run, beside the same run without
// swapping. The child is a program that runs inside the PC and does
// nothing, so the figures are the launcher's and the swap core's own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "launcher/program_launcher.h"
#include "launcher/swap_core.h"
#include "pc/dos/exec.h"
#include "pc/dos/process.h"
#include "pc/machine/hooks_test_support.h"
#include "pc/machine/machine.h"
#include "viewer/book_carrier.h"

namespace {

namespace fs = std::filesystem;

enum class Swap { kNone, kEms, kFile };

struct Program {
  fs::path driveC;
  pc::MachinePtr machine;

  explicit Program(Swap swap) {
    driveC = fs::temp_directory_path() / ("swap_bench_" + std::to_string(static_cast<int>(swap)));
    fs::remove_all(driveC);
    fs::create_directories(driveC);
    std::ofstream(driveC / "CHILD.COM") << "child";
    pc::MachineConfig config;
    config.driveCRoot = driveC.string();
    config.emsKilobytes = swap == Swap::kEms ? 1024 : 0;
    machine = pc::NewMachine(config);
    pc::Bind(machine.get());
    pc::LoadProgram(viewer::CarrierImage(), {});
    pc::InstallProgram({"CHILD.COM", 0x0100, 0, nullptr});
    launcher::LauncherUnitInit();
    launcher::SwapUnitInit();
    launcher::launch.swapRun = launcher::RunSwapped;
    launcher::launch.swapPrepare = launcher::PrepareSwap;
    launcher::launch.swapRelease = launcher::ReleaseSwap;
  }
  ~Program() {
    pc::Bind(nullptr);
    machine.reset();
    fs::remove_all(driveC);
  }
};

void RunChild(benchmark::State& state, Swap swap) {
  Program program(swap);
  const LenString name = MakeLen("C:\\CHILD.COM");
  const LenString params = MakeLen("one two");
  for (auto _ : state) {
    launcher::RunProgram(name, params, swap == Swap::kNone);
    if (launcher::launch.execStatus != 0) state.SkipWithError("the child did not run");
  }
  const auto imageBytes = pc::Linear(pc::HeapTop()) - pc::Linear(pc::Layout().imageStart);
  state.counters["image_bytes"] = static_cast<double>(imageBytes);
  state.counters["children"] = static_cast<double>(pc::hooks::ChildrenRun());
}

void BM_RunWithoutSwap(benchmark::State& state) {
  RunChild(state, Swap::kNone);
}
void BM_RunSwappedToEms(benchmark::State& state) {
  RunChild(state, Swap::kEms);
}
void BM_RunSwappedToFile(benchmark::State& state) {
  RunChild(state, Swap::kFile);
}
BENCHMARK(BM_RunWithoutSwap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunSwappedToEms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunSwappedToFile)->Unit(benchmark::kMicrosecond);

}  // namespace
