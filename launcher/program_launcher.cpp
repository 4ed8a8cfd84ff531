// The program launcher: the search for the program file, the choice of the
// swap directory (the default drive when fixed, else C: when it can be
// selected and is fixed) and of the swap file's name (a fresh file of the
// name, also one made by another run after the look-up, raises the kept
// digit, a stale one is erased), and the run through the swap core's hooks
// or without swapping (also for a path too long for a swapped run), the
// program's interrupt vectors exchanged for the ones it found at start
// around every run.

#include "launcher/program_launcher.h"

#include "launcher/program_exec.h"
#include "launcher/resident_block.h"
#include "launcher/runtime_dos.h"
#include "pc/dos/dos.h"
#include "pc/dos/process.h"
#include "pc/machine/interrupt_vectors.h"

namespace launcher {

LauncherState launch;

namespace {

constexpr uint8_t kEveryAttribute = 0x3F;
constexpr uint8_t kLastDigit = '9';
constexpr int kRootChars = 3;  // "C:\"

// The working values of one RunProgram call.
struct RunCall {
  LenString programPath;
  LenString parameters;
};
RunCall call;

bool NotReady(pc::FarPtr, const LenString&) {
  return false;
}
uint16_t NothingRun(const LenString&, const LenString&) {
  return 1;
}
void NothingHeld() {}

// The program file: as named, else along PATH (".com", then ".exe" for a
// name without "."); the path found in its full form. A name that nothing
// finds stays the program path as it was passed.
void FindProgram(const LenString& name) {
  FoundEntry entry;
  if (FindFirstEntry(name, kEveryAttribute, &entry) == 0) return;
  const std::string path = EnvironmentValue(MakeLen("path"));
  LenString found = SearchFile(name, path);
  if (found.Empty() && Find(MakeLen("."), name) == 0) {
    found = SearchFile(Concat(name, MakeLen(".com")), path);
    if (found.Empty()) found = SearchFile(Concat(name, MakeLen(".exe")), path);
  }
  if (!found.Empty()) call.programPath = ExpandName(found);
}

// The root of the drive that gets the swap file: "C:\" and the like.
LenString SwapRoot() {
  if (DefaultDriveIsFixed()) return Left(CurrentDirectory(), kRootChars);
  const LenString remembered = CurrentDirectory();
  if (ChangeDirectory(MakeLen("C:")) == 0) {
    const LenString onC = CurrentDirectory();
    const bool fixed = DefaultDriveIsFixed();
    ChangeDirectory(remembered);
    if (fixed) return Left(onC, kRootChars);
  }
  return Left(CurrentDirectory(), kRootChars);
}

// The swap file's full name in root, from the kept digit on; empty when
// every name up to the digit 9 holds a fresh file.
LenString SwapFilePath(const LenString& root) {
  for (;;) {
    const LenString full = Concat(root, launch.swapFileName);
    FoundEntry entry;
    if (FindFirstEntry(full, kEveryAttribute, &entry) != 0) return full;
    if (SwapFileIsStale(entry.time) && pc::dos::Erase(ToStd(full)) == 0) return full;
    const uint8_t digit = launch.swapFileName.At(kSwapDigit);
    if (digit >= kLastDigit) return LenString{};
    launch.swapFileName.SetAt(kSwapDigit, static_cast<uint8_t>(digit + 1));
  }
}

// swapPrepare with the swap file's full name. A run of another viewer may
// take the name between the look-up and the create, which never takes over
// a file that is there: the search then goes on past it, as past any fresh
// file, and when no name is left the program runs without swapping.
bool SwapReady(const LenString& root, LenString swapPath) {
  for (;;) {
    if (launch.swapPrepare(pc::HeapTop(), swapPath)) return true;
    if (swapPath.Empty()) return false;
    const LenString next = SwapFilePath(root);
    if (next.Empty() || next == swapPath) return false;
    swapPath = next;
  }
}

}  // namespace

void LauncherUnitInit() {
  launch.swapPrepare = NotReady;
  launch.swapRun = NothingRun;
  launch.swapRelease = NothingHeld;
  launch.execStatus = 0;
  launch.swapFileName = MakeLen("rlswap1.$$$");
  call = RunCall{};
}

void RunProgram(LenString name, LenString params, bool swapOff) {
  call.programPath = name;
  call.parameters = params;
  // A name that nothing finds is still run as named: the run's answer
  // becomes execStatus.
  FindProgram(name);
  if (call.programPath.Empty()) {
    launch.execStatus = 2;
    return;
  }
  const LenString root = SwapRoot();
  const LenString swapPath = SwapFilePath(root);
  // A path that the resident record cannot hold whole is never cut (the cut
  // one may name another program): such a program runs beside the viewer.
  const bool fits = call.programPath.length <= kResidentPathChars;
  if (!swapOff && fits && SwapReady(root, swapPath)) {
    // The handlers the program installed lie in the memory that swapRun gives away.
    pc::SwapVectors();
    launch.execStatus = launch.swapRun(call.programPath, call.parameters);
    pc::SwapVectors();
    launch.swapRelease();
    return;
  }
  RunWithoutSwap();
}

bool DefaultDriveIsFixed() {
  uint8_t sectors = 0;
  uint16_t bytes = 0, clusters = 0;
  pc::FarPtr media;
  // A drive DOS reports no allocation for counts as not fixed.
  if (pc::dos::AllocationInfo(&sectors, &bytes, &clusters, &media) != 0) return false;
  return pc::ReadByte(media) == pc::dos::kMediaFixed;
}

bool SwapFileIsStale(uint32_t fileTime) {
  const uint16_t date = static_cast<uint16_t>(fileTime >> 16);
  const uint16_t fileDay = date & 0x1F;
  const uint16_t fileMonth = (date >> 5) & 0x0F;
  const pc::dos::Date today = pc::dos::GetDate();
  const uint16_t dayBefore = static_cast<uint16_t>(today.day - 1);
  const uint16_t monthBefore = static_cast<uint16_t>(today.month - 1);
  return dayBefore > fileDay || monthBefore > fileMonth;
}

void RunWithoutSwap() {
  pc::SwapVectors();
  launch.execStatus = ExecProgram(call.programPath, call.parameters);
  pc::SwapVectors();
}

}  // namespace launcher
