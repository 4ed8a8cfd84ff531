// The virtual DOS kernel's own state: its drives with their host roots and
// current directories, the system file table behind the program's handles,
// the attributes the host cannot keep, the disk transfer address, and the
// faults a test can ask it to show.
#pragma once

#include <cstdint>
#include <string>

#include "pc/machine/machine.h"

namespace pc {

// Faults a test can switch on (pc/machine/hooks_test_support.h).
struct DosFaults {
  // Counting from 1, the disk-file write of this number and every later one
  // writes nothing, as on a full disk; 0: off.
  uint32_t diskFullAtWrite = 0;
  uint32_t diskWrites = 0;  // disk-file writes so far
  // Counting from 1, the disk-file read of this number and every later one
  // fails with a read fault, as a bad sector does; 0: off.
  uint32_t readFaultAtRead = 0;
  uint32_t diskReads = 0;  // disk-file reads so far
};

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

}  // namespace pc
