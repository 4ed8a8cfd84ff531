// The DOS kernel's services as typed routines: the system's code calls
// these (each named after its service and answering the DOS error code, 0
// for success), and INT 21h calls the same routines with its registers.
// Names are DOS names: an optional drive, directories separated by "\" or
// "/", matched without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/machine/machine.h"

namespace pc::dos {

// The error codes DOS answers in AX with the carry set.
constexpr uint16_t kInvalidFunction = 1;
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kArenaTrashed = 7;
constexpr uint16_t kNotEnoughMemory = 8;
constexpr uint16_t kInvalidBlock = 9;
constexpr uint16_t kBadEnvironment = 10;
constexpr uint16_t kBadFormat = 11;
constexpr uint16_t kInvalidAccess = 12;
constexpr uint16_t kInvalidDrive = 15;
constexpr uint16_t kNoMoreFiles = 18;
constexpr uint16_t kWriteProtected = 19;
constexpr uint16_t kDriveNotReady = 21;
constexpr uint16_t kWriteFault = 29;
constexpr uint16_t kReadFault = 30;
constexpr uint16_t kGeneralFailure = 31;
constexpr uint16_t kFileExists = 80;

// The longest full DOS path (drive, directories and name) that DOS's
// programs name a file by: 80 bytes with its NUL.
constexpr size_t kFullPathChars = 79;

// File attributes.
constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrHidden = 0x02;
constexpr uint8_t kAttrSystem = 0x04;
constexpr uint8_t kAttrVolumeLabel = 0x08;
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;

// The access of an open (the low bits of AL for 3Dh).
constexpr uint8_t kOpenRead = 0;
constexpr uint8_t kOpenWrite = 1;
constexpr uint8_t kOpenReadWrite = 2;

// Where a seek counts from.
constexpr uint8_t kSeekStart = 0;
constexpr uint8_t kSeekCurrent = 1;
constexpr uint8_t kSeekEnd = 2;

// The device information word (IOCTL 4400h): for a device bit 7 is set,
// bit 5 is raw mode (bytes pass unchanged), bits 0-3 mark the console
// input, console output, NUL and clock devices; for a disk file bit 7 is
// clear and bits 0-5 hold the drive (0 for A).
constexpr uint16_t kDeviceIsDevice = 0x0080;
constexpr uint16_t kDeviceRaw = 0x0020;
constexpr uint16_t kDeviceEof = 0x0040;  // input: not at its end
constexpr uint16_t kDeviceNul = 0x0004;
constexpr uint16_t kDeviceConsoleOut = 0x0002;
constexpr uint16_t kDeviceConsoleIn = 0x0001;

// "\" and "/" both separate the directories of a DOS name.
constexpr bool IsPathSeparator(char c) {
  return c == '\\' || c == '/';
}

// The standard handles every program starts with.
constexpr uint16_t kStdIn = 0;
constexpr uint16_t kStdOut = 1;
constexpr uint16_t kStdErr = 2;
constexpr uint16_t kStdAux = 3;
constexpr uint16_t kStdPrn = 4;

// Files and devices by handle.
uint16_t Create(std::string_view name, uint8_t attributes, uint16_t* handle);  // 3Ch
// Creates a file that is not there yet: kFileExists when the name is taken
// (by a file, a link or a device), kAccessDenied for a directory, and
// nothing is opened.
uint16_t CreateNew(std::string_view name, uint8_t attributes, uint16_t* handle);        // 5Bh
uint16_t Open(std::string_view name, uint8_t access, uint16_t* handle);                 // 3Dh
uint16_t Close(uint16_t handle);                                                        // 3Eh
uint16_t Read(uint16_t handle, uint8_t* buffer, uint16_t count, uint16_t* done);        // 3Fh
uint16_t Write(uint16_t handle, const uint8_t* bytes, uint16_t count, uint16_t* done);  // 40h
uint16_t Erase(std::string_view name);                                                  // 41h
uint16_t Seek(uint16_t handle, uint8_t origin, int32_t offset, uint32_t* position);     // 42h
uint16_t GetAttributes(std::string_view name, uint16_t* attributes);                    // 4300h
uint16_t SetAttributes(std::string_view name, uint16_t attributes);                     // 4301h
uint16_t GetDeviceInfo(uint16_t handle, uint16_t* info);                                // 4400h
uint16_t SetDeviceInfo(uint16_t handle, uint16_t info);                                 // 4401h
uint16_t Duplicate(uint16_t handle, uint16_t* copy);                                    // 45h

// Reads into and writes from the PC's memory.
uint16_t Read(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t* done);
uint16_t Write(uint16_t handle, FarPtr bytes, uint16_t count, uint16_t* done);

// Drives: 0 is A.
uint8_t SelectDrive(uint8_t drive);  // 0Eh: answers the number of drive letters
uint8_t CurrentDrive();              // 19h

// The disk transfer area (1Ah, 2Fh), where find first puts the entry it found.
void SetDta(FarPtr dta);
FarPtr GetDta();

// 1Bh: the default drive's allocation units and the address of its media
// byte (F8h a fixed disk, F0h a floppy disk).
uint16_t AllocationInfo(uint8_t* sectorsPerCluster, uint16_t* bytesPerSector, uint16_t* clusters,
                        FarPtr* mediaByte);
constexpr uint8_t kMediaFixed = 0xF8;
constexpr uint8_t kMediaFloppy = 0xF0;

// 29h: parses a file name at text into the FCB; control bit 0 skips leading
// separators, bits 1 to 3 keep the FCB's drive, name and extension when the
// text gives none. Answers 0, 1 when a wildcard stood in it, FFh for a drive
// that is not there; *consumed is the number of characters read.
uint8_t ParseFileName(FarPtr text, uint8_t control, FarPtr fcb, uint16_t* consumed);
constexpr uint8_t kParseSkipSeparators = 0x01;
constexpr uint8_t kParseKeepDrive = 0x02;
constexpr uint8_t kParseKeepName = 0x04;
constexpr uint8_t kParseKeepExtension = 0x08;

// 2Ah: today's date.
struct Date {
  uint16_t year = 1980;
  uint8_t month = 1, day = 1;
  uint8_t weekday = 2;  // 0 is Sunday
};
Date GetDate();

// 3Bh: the directory becomes its drive's current one (the drive stays).
uint16_t ChangeDirectory(std::string_view name);
// 47h: drive 0 the default, 1 A; the directory without drive and first "".
uint16_t GetCurrentDirectory(uint8_t drive, std::string* directory);

// 4Eh: the first directory entry that matches the name (wildcards "*" and
// "?" in its last part) and the attributes (hidden, system and directory
// entries only when asked for), written to the disk transfer area.
uint16_t FindFirst(std::string_view name, uint16_t attributes);
// The entry in the disk transfer area.
constexpr uint16_t kFoundAttribute = 0x15;
constexpr uint16_t kFoundTime = 0x16;
constexpr uint16_t kFoundDate = 0x18;
constexpr uint16_t kFoundSize = 0x1A;
constexpr uint16_t kFoundName = 0x1E;  // ASCIIZ, 13 bytes
constexpr uint16_t kFoundBytes = 43;

// The size and free space of a disk, in clusters of sectors.
struct DiskSpace {
  uint16_t sectorsPerCluster = 0;
  uint16_t freeClusters = 0;
  uint16_t bytesPerSector = 0;
  uint16_t totalClusters = 0;
};
// 36h: drive 0 is the current one, 1 is A; kInvalidDrive for a drive that is not there.
uint16_t DiskFreeSpace(uint8_t drive, DiskSpace* space);

}  // namespace pc::dos
