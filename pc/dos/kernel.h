// The virtual DOS kernel's routines that its files share: names resolved to
// drives and host paths, DOS's capitals and comparison of names, the file
// behind a handle, a device's information word. The kernel's state is in
// pc/machine/dos_state.h.
#pragma once

#include <cstdint>
#include <string>

#include "pc/dos/dos.h"
#include "pc/dos/psp.h"
#include "pc/machine/dos_state.h"
#include "pc/machine/machine.h"

namespace pc {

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
