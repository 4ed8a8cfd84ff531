// The program launcher: runs a program that a book names and reports the
// outcome in execStatus. It finds the program (as named, then along PATH,
// with ".com" and ".exe" tried for a name without "."), chooses the swap
// file's name and place, and runs the program swapped through the swap
// core's hooks or directly beside the viewer.
#pragma once

#include <cstdint>

#include "base/len_string.h"
#include "pc/machine/machine.h"

namespace launcher {

// The swap core's hooks: make a swap medium ready for the image that ends
// at saveEnd; run a program swapped out; give the medium back.
using SwapPrepareHook = bool (*)(pc::FarPtr saveEnd, const LenString& swapName);
using SwapRunHook = uint16_t (*)(const LenString& path, const LenString& commandTail);
using SwapReleaseHook = void (*)();

struct LauncherState {
  SwapPrepareHook swapPrepare;
  SwapRunHook swapRun;
  SwapReleaseHook swapRelease;
  // 0 success, 1 the swap failed, 2 not found, 8 not enough memory, else
  // the DOS error of the run.
  uint16_t execStatus;
  // "rlswap1.$$$": its 7th character is the digit 1 to 9, which only rises
  // and is kept for every later run of the process.
  LenString swapFileName;
};
extern LauncherState launch;

constexpr int kSwapDigit = 7;

// The state at program start: the hooks answer "not ready" (swapPrepare
// false, swapRun 1, swapRelease nothing) until the swap core binds them.
void LauncherUnitInit();

void RunProgram(LenString name, LenString params, bool swapOff);

// DOS 1Bh on the default drive: its media byte is F8h (fixed disk).
bool DefaultDriveIsFixed();
// The stale test of a swap file's packed date and time against today.
bool SwapFileIsStale(uint32_t fileTime);
// Runs the current call's program beside the viewer, vectors exchanged around it.
void RunWithoutSwap();

}  // namespace launcher
