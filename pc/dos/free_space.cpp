// DOS function 36h, the free space of a drive: the host's free and total
// bytes (or the drive's configured free space) counted in clusters of
// 512-byte sectors, as a disk of at most 65,535 clusters reports them.

#include <algorithm>

#include "pc/dos/dos.h"
#include "pc/machine/machine_state.h"
#include "pc/posix/host_files.h"

namespace pc {
namespace {

constexpr uint16_t kBytesPerSector = 512;
constexpr uint16_t kMostSectorsPerCluster = 64;  // clusters of 32 KiB: 2 GiB in all
constexpr uint32_t kMostClusters = 0xFFFF;

}  // namespace

namespace dos {

// A drive whose free space is configured is a disk of just that size,
// wholly free; any other reports the host file system below its root.
uint16_t DiskFreeSpace(uint8_t drive, DiskSpace* space) {
  *space = DiskSpace{};
  const DosState& state = M().dos;
  const int index = drive == 0 ? state.currentDrive : drive - 1;
  if (index < 0 || index >= kDriveCount || !state.drives[index].present) return kInvalidDrive;
  const DriveState& d = state.drives[index];
  uint64_t freeBytes = 0;
  uint64_t totalBytes = 0;
  if (d.freeBytes >= 0) {
    freeBytes = totalBytes = static_cast<uint64_t>(d.freeBytes);
  } else if (!host::FreeSpace(d.hostRoot, &freeBytes, &totalBytes)) {
    freeBytes = totalBytes = 0;
  }
  totalBytes = std::max(totalBytes, freeBytes);
  uint16_t sectorsPerCluster = 1;
  while (sectorsPerCluster < kMostSectorsPerCluster &&
         totalBytes / (uint64_t{sectorsPerCluster} * kBytesPerSector) > kMostClusters) {
    sectorsPerCluster = static_cast<uint16_t>(sectorsPerCluster * 2);
  }
  const uint64_t clusterBytes = uint64_t{sectorsPerCluster} * kBytesPerSector;
  const uint64_t totalClusters = std::min<uint64_t>(totalBytes / clusterBytes, kMostClusters);
  space->sectorsPerCluster = sectorsPerCluster;
  space->bytesPerSector = kBytesPerSector;
  space->totalClusters = static_cast<uint16_t>(totalClusters);
  space->freeClusters = static_cast<uint16_t>(std::min(freeBytes / clusterBytes, totalClusters));
  return 0;
}

}  // namespace dos
}  // namespace pc
