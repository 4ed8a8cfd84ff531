// The swap core's services of its media: the hidden swap file (created
// new, closed and deleted), the EMS driver found by its device name and called
// through INT 67h, and the current drive and a drive's free space from DOS.

#include <string_view>

#include "launcher/resident_block.h"
#include "launcher/swap_core.h"
#include "pc/dos/dos.h"

namespace launcher {
namespace {

// The characters of the swap file's name, up to its NUL.
std::string_view SwapFileName() {
  const LenString& path = swapCore.swapFilePath;
  std::string_view name(reinterpret_cast<const char*>(path.text), path.length);
  return name.substr(0, name.find('\0'));
}

pc::Registers Ems(uint8_t function) {
  pc::Registers r;
  r.SetAH(function);
  return r;
}

}  // namespace

// Made new, never taken over: a file of the name may hold the image of
// another viewer's run.
bool CreateSwapFile() {
  return pc::dos::CreateNew(SwapFileName(), pc::dos::kAttrHidden | pc::dos::kAttrSystem,
                            &swapCore.swapFileHandle) == 0;
}

// The file was made new, with no read-only attribute, and its attributes
// are never changed by name: while the program ran, something else may
// have put a link or another file of the user's at that name, which must
// keep its own. Erasing the name removes only the name.
void CloseAndDeleteSwapFile() {
  pc::dos::Close(swapCore.swapFileHandle);
  pc::dos::Erase(SwapFileName());
}

// The driver's device opens in every directory; a file that happens to bear
// its name is no driver.
bool EmsDriverPresent() {
  const auto* name = reinterpret_cast<const char*>(Resident().emsDeviceName);
  uint16_t handle = 0;
  if (pc::dos::Open(name, pc::dos::kOpenReadWrite, &handle) != 0) return false;
  uint16_t info = 0;
  const bool device =
      pc::dos::GetDeviceInfo(handle, &info) == 0 && (info & pc::dos::kDeviceIsDevice) != 0;
  pc::dos::Close(handle);
  return device;
}

uint16_t EmsPageFrameSegment() {
  pc::Registers r = Ems(0x41);
  pc::Interrupt(kEmsInterrupt, r);
  return r.AH() == 0 ? r.bx : 0;
}

uint16_t EmsAllocatePages(uint16_t pages) {
  pc::Registers r = Ems(0x43);
  r.bx = pages;
  pc::Interrupt(kEmsInterrupt, r);
  return r.AH() == 0 ? r.dx : kEmsRefused;
}

void EmsFreePages(uint16_t handle) {
  pc::Registers r = Ems(0x45);
  r.dx = handle;
  pc::Interrupt(kEmsInterrupt, r);
}

char CurrentDriveLetter() {
  return static_cast<char>('A' + pc::dos::CurrentDrive());
}

// Bytes per cluster as a 16-bit product, as the PC multiplies them.
int32_t DriveFreeBytes(uint8_t drive) {
  pc::dos::DiskSpace space;
  if (pc::dos::DiskFreeSpace(drive, &space) != 0) return -1;
  const uint16_t clusterBytes =
      static_cast<uint16_t>(space.sectorsPerCluster * space.bytesPerSector);
  return static_cast<int32_t>(uint32_t{clusterBytes} * space.freeClusters);
}

}  // namespace launcher
