// DOS's drives and directories: selecting the current drive, each drive's
// current directory (changed and read), and the default drive's allocation
// information with the media byte that says whether it is a fixed disk.

#include <cstring>

#include "pc/dos/dos.h"
#include "pc/dos/kernel.h"
#include "pc/machine/machine_state.h"
#include "pc/posix/host_files.h"

namespace pc {
namespace {

constexpr uint8_t kFewestDriveLetters = 5;  // A to E, as DOS reports at least
constexpr uint16_t kSectorBytes = 512;
constexpr uint8_t kFixedClusterSectors = 8;
constexpr uint8_t kFloppyClusterSectors = 1;
// DOS's own memory below the arena: one media byte per drive.
constexpr uint16_t kMediaTableSegment = 0x0080;

}  // namespace

namespace dos {

uint8_t SelectDrive(uint8_t drive) {
  DosState& dos = M().dos;
  if (drive < kDriveCount && dos.drives[drive].present) dos.currentDrive = drive;
  uint8_t letters = kFewestDriveLetters;
  for (int d = 0; d < kDriveCount; ++d) {
    if (dos.drives[d].present && d + 1 > letters) letters = static_cast<uint8_t>(d + 1);
  }
  return letters;
}

uint16_t AllocationInfo(uint8_t* sectorsPerCluster, uint16_t* bytesPerSector, uint16_t* clusters,
                        FarPtr* mediaByte) {
  const uint8_t drive = M().dos.currentDrive;
  const DriveState& d = M().dos.drives[drive];
  if (!d.present) return kInvalidDrive;
  *sectorsPerCluster = d.fixed ? kFixedClusterSectors : kFloppyClusterSectors;
  *bytesPerSector = kSectorBytes;
  uint64_t freeBytes = 0, totalBytes = 0;
  if (!host::FreeSpace(d.hostRoot, &freeBytes, &totalBytes)) totalBytes = 0;
  const uint64_t units = totalBytes / (uint64_t{*sectorsPerCluster} * kSectorBytes);
  *clusters = static_cast<uint16_t>(units > 0xFFFF ? 0xFFFF : units);
  *mediaByte = {kMediaTableSegment, drive};
  WriteByte(*mediaByte, d.fixed ? kMediaFixed : kMediaFloppy);
  return 0;
}

uint16_t ChangeDirectory(std::string_view name) {
  ResolvedName resolved;
  const uint16_t error = ResolveDosName(name, &resolved);
  if (error != 0) return kPathNotFound;
  if (resolved.device != DeviceKind::kNone || !resolved.lastPartFound) return kPathNotFound;
  if (host::StatPath(resolved.hostPath).kind != host::PathKind::kDirectory) return kPathNotFound;
  const std::string directory = resolved.dosPath.substr(3);  // after "C:\"
  if (directory.size() >= static_cast<size_t>(kDosPathLimit)) return kPathNotFound;
  DriveState& d = M().dos.drives[resolved.drive];
  std::memcpy(d.currentDirectory, directory.c_str(), directory.size() + 1);
  return 0;
}

uint16_t GetCurrentDirectory(uint8_t drive, std::string* directory) {
  directory->clear();
  const uint8_t d = drive == 0 ? M().dos.currentDrive : static_cast<uint8_t>(drive - 1);
  if (d >= kDriveCount || !M().dos.drives[d].present) return kInvalidDrive;
  for (const char* c = M().dos.drives[d].currentDirectory; *c != '\0'; ++c) {
    *directory += DosUpper(*c);
  }
  return 0;
}

}  // namespace dos
}  // namespace pc
