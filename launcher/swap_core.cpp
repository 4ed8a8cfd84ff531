// The swap core's state and its medium: the exit handler that releases a
// medium still held, the choice of medium before a run (EMS first, else a
// swap file on a drive with room for the image) and its release after.

#include "launcher/swap_core.h"

#include <cstring>

#include "base/upper_case.h"
#include "launcher/resident_block.h"
#include "pc/dos/process.h"
#include "pc/ems/ems.h"

namespace launcher {
namespace {

constexpr char kEmsDeviceName[] = "EMMXXXX0";

// The resident record as the program brings it: empty but for the EMS
// driver's device name.
void ClearResidentBlock() {
  if (pc::Layout().pspSegment == 0) return;  // no program in memory
  ResidentBlock& rb = Resident();
  std::memset(&rb, 0, sizeof rb);
  std::memcpy(rb.emsDeviceName, kEmsDeviceName, sizeof rb.emsDeviceName);
}

// EMS pages for the whole image, with a page frame to reach them through.
bool PrepareEms() {
  const uint32_t pages =
      (static_cast<uint32_t>(swapCore.imageBytes) + pc::kEmsPageBytes - 1) / pc::kEmsPageBytes;
  if (pages > 0xFFFE) return false;
  swapCore.emsHandle = EmsAllocatePages(static_cast<uint16_t>(pages));
  if (swapCore.emsHandle == kEmsRefused) return false;
  swapCore.emsHeld = true;
  swapCore.emsFrameSegment = EmsPageFrameSegment();
  if (swapCore.emsFrameSegment != 0) return true;
  EmsFreePages(swapCore.emsHandle);
  swapCore.emsHeld = false;
  return false;
}

// The swap file on a drive with more free space than the image.
bool PrepareFile(const LenString& swapName) {
  if (swapName.Empty()) return false;
  // A name that leaves no room for its NUL is not cut to another file's name.
  if (swapName.length >= kSwapPathChars) return false;
  swapCore.swapFilePath = swapName;
  Append(swapCore.swapFilePath, static_cast<uint8_t>(0));
  const char letter = swapName.length >= 2 && swapName.At(2) == ':'
                          ? static_cast<char>(UpperChar(swapName.At(1)))
                          : CurrentDriveLetter();
  const uint8_t drive = static_cast<uint8_t>(letter - 'A' + 1);
  swapCore.fileHeld = DriveFreeBytes(drive) > swapCore.imageBytes && CreateSwapFile();
  return swapCore.fileHeld;
}

}  // namespace

SwapCoreState swapCore;

void SwapUnitInit() {
  swapCore = SwapCoreState{};
  ClearResidentBlock();
  swapCore.savedExitHandler = pc::GetExitHandler();
  pc::SetExitHandler(SwapExitHandler);
}

void SwapExitHandler() {
  pc::SetExitHandler(swapCore.savedExitHandler);
  ReleaseSwap();
}

bool PrepareSwap(pc::FarPtr saveEnd, const LenString& swapName) {
  if (swapCore.emsHeld || swapCore.fileHeld) return false;
  swapCore.imageBytes = PointerDistance(saveEnd, ImageStart());
  if (swapCore.imageBytes <= 0) return false;
  if (swapCore.useEms && EmsDriverPresent() && PrepareEms()) return true;
  return PrepareFile(swapName);
}

void ReleaseSwap() {
  if (swapCore.emsHeld) {
    EmsFreePages(swapCore.emsHandle);
    swapCore.emsHeld = false;
  } else if (swapCore.fileHeld) {
    CloseAndDeleteSwapFile();
    swapCore.fileHeld = false;
  }
}

pc::FarPtr ImageStart() {
  return pc::Layout().imageStart;
}

int32_t PointerDistance(pc::FarPtr a, pc::FarPtr b) {
  return static_cast<int32_t>(pc::Linear(a)) - static_cast<int32_t>(pc::Linear(b));
}

}  // namespace launcher
