// The swap core: while a program runs, the viewer's memory image (from the
// start of the image up to the top of the heap in use) waits in expanded
// memory or in a hidden swap file, and the viewer's memory block shrinks to
// the program prefix and the resident part, which runs the program and
// brings the image back. The launcher reaches it through its swap hooks.
#pragma once

#include <cstdint>

#include "base/len_string.h"
#include "pc/dos/process.h"
#include "pc/machine/machine.h"

namespace launcher {

constexpr int kSwapPathChars = 80;  // the swap file's name and its NUL
constexpr uint8_t kEmsInterrupt = 0x67;
constexpr uint16_t kEmsRefused = 0xFFFF;  // EmsAllocatePages: no handle

struct SwapCoreState {
  bool useEms = true;      // PrepareSwap tries EMS before the disk
  int32_t imageBytes = 0;  // from imageStart to the saveEnd of the last PrepareSwap
  bool emsHeld = false;    // EMS pages are allocated for the image
  bool fileHeld = false;   // a swap file is open for the image
  uint16_t emsHandle = 0;
  uint16_t emsFrameSegment = 0;
  uint16_t swapFileHandle = 0;
  LenString swapFilePath;  // the swap file's name followed by a NUL
  pc::ExitHandler savedExitHandler = nullptr;
};
extern SwapCoreState swapCore;

// The module's initialisation: every field to its start value, and
// SwapExitHandler installed in front of the exit handler found.
void SwapUnitInit();
// Puts back the exit handler it replaced, then releases a medium still held.
void SwapExitHandler();

// Makes a swap medium ready for the image that ends at saveEnd: EMS when it
// can be used, else the swap file swapName (empty: EMS only) when its drive
// has more room than the image. False when nothing is ready.
bool PrepareSwap(pc::FarPtr saveEnd, const LenString& swapName);
// Saves the image, runs path with commandTail from the resident part and
// brings the image back: 0 the program ran, 1 nothing ran, else the DOS
// error of the run. Once the image is away a failure ends the process:
// 255 the block cannot grow back, 254 the file cannot be read back, 253 an
// EMS page cannot be mapped.
uint16_t RunSwapped(const LenString& path, const LenString& commandTail);
// Frees the EMS pages, or closes and deletes the swap file; nothing held: nothing.
void ReleaseSwap();

// The first byte of the image: everything from here to saveEnd is saved.
pc::FarPtr ImageStart();
// (segment of a x 16 + offset of a) - (the same of b).
int32_t PointerDistance(pc::FarPtr a, pc::FarPtr b);

// The swap medium's own services (swap_media.cpp).
bool CreateSwapFile();  // a new file, hidden and system, named by swapFilePath
void CloseAndDeleteSwapFile();
bool EmsDriverPresent();
uint16_t EmsPageFrameSegment();             // 0 when the driver offers none
uint16_t EmsAllocatePages(uint16_t pages);  // kEmsRefused when refused
void EmsFreePages(uint16_t handle);
char CurrentDriveLetter();
int32_t DriveFreeBytes(uint8_t drive);  // drive 1 is A; -1 for a drive that is not there

}  // namespace launcher
