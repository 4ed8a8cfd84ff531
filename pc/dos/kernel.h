// The virtual DOS kernel's own state: its drives with their host roots and
// current directories, the system file table behind the program's handles,
// the attributes the host cannot keep, the disk transfer address, and the
// faults a test can ask it to show.
#pragma once

#include <cstdint>
#include <string>

#include "pc/dos/dos.h"
#include "pc/dos/psp.h"
#include "pc/machine/machine.h"

namespace pc {

constexpr int kDriveCount = 26;
constexpr int kSystemFiles = 40;
constexpr int kHandleCount = 20;      // the program prefix's handle table
constexpr int kDosPathLimit = 64;     // a current directory: 63 characters and a NUL
constexpr int kExtraAttributes = 32;  // files with hidden, system or archive bits set

// The character devices that a name opens in every directory.
enum class DeviceKind : uint8_t {
  kNone,  // a disk file
  kCon,   // the console: keyboard in, screen out
  kAux,   // the serial port: nothing attached
  kPrn,   // the printer port LPT1 (also PRN)
  kNul,   // takes everything, gives nothing
  kEmm,   // the EMS driver's device, present with the driver
};

struct DriveState {
  bool present = false;
  bool fixed = true;     // a fixed disk (media byte F8h), else a floppy disk (F0h)
  std::string hostRoot;  // the host directory of the drive's root
  char currentDirectory[kDosPathLimit] = {};  // without drive and first "\": "" is the root
  int64_t freeBytes = -1;                     // the free space reported; -1: the host's
};

// An entry of the system file table; handles of the program prefix name one.
struct SystemFile {
  uint8_t references = 0;  // 0: the entry is free
  DeviceKind device = DeviceKind::kNone;
  int hostFd = -1;
  uint8_t access = 0;
  uint16_t deviceInfo = 0;
  uint8_t drive = 0;
  std::string hostPath;
};

// Attribute bits the host has no place for, kept by host path.
struct ExtraAttributes {
  bool used = false;
  std::string hostPath;
  uint8_t bits = 0;  // hidden, system and archive
};

struct DosState {
  DriveState drives[kDriveCount];
  uint8_t currentDrive = 2;  // 0 is A
  SystemFile files[kSystemFiles];
  ExtraAttributes extraAttributes[kExtraAttributes];
  FarPtr dta{};
  DosFaults faults;
};

// The kernel at power-on: drives from the machine's configuration, the
// current directories (a working directory under C:'s root too deep for a
// current directory gets a fixed disk of its own, made the current drive
// in C:'s place), the standard devices in the system file table.
void DosInit();

// The drive (0 is A) and the host path that a DOS name stands for.
struct ResolvedName {
  uint8_t drive = 0;
  DeviceKind device = DeviceKind::kNone;
  std::string hostPath;        // the host path (its last part as found or as given)
  std::string dosPath;         // the full DOS form: "C:\DIR\NAME", in upper case
  bool lastPartFound = false;  // the last part names an existing entry
};

// Resolves name; answers 0, kInvalidDrive for a drive that is not there
// (as kPathNotFound for the file services), or kPathNotFound when a
// directory on the way does not exist or the path climbs above the root.
// wildcards: "*" and "?" may stand in the last part.
uint16_t ResolveDosName(std::string_view name, ResolvedName* out, bool wildcards = false);

// DOS's capitals (a to z only, as UpperChar makes them) and its comparison
// of names without regard to case.
char DosUpper(char c);
bool SameDosName(std::string_view a, std::string_view b);

// The host directory of a drive's current directory.
std::string CurrentHostDirectory(uint8_t drive);

// The information word of a device as DOS reports it before raw mode.
uint16_t DeviceInfoOf(DeviceKind device);

// The last part of a path whose parts the separator divides.
std::string LastPartOf(const std::string& path, char separator);

// The system file behind a handle of the current program; nullptr when the
// handle is not open.
SystemFile* FileOfHandle(uint16_t handle);

// The byte of the handle table in the program prefix at psp that names
// handle's system file (psp::kFreeHandle: not open).
inline FarPtr HandleSlot(uint16_t psp, uint16_t handle) {
  return {psp, static_cast<uint16_t>(psp::kHandles + handle)};
}

}  // namespace pc
