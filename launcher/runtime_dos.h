// What the launcher asks of DOS by name, as a language runtime offers it:
// an environment variable, the first directory entry matching a name, the
// search along a list of directories, a name in its full form, and the
// current directory read and changed (a drive alone selects that drive).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/len_string.h"

namespace launcher {

// The whole value of the environment variable name, whatever its length
// (asked in any case, matched in upper case); empty when there is none.
std::string EnvironmentValue(const LenString& name);

// The directory entry of the last look-up.
struct FoundEntry {
  uint8_t attributes = 0;
  uint32_t time = 0;  // packed DOS date (high word) and time (low word)
  uint32_t size = 0;
};

// DOS find first with the attribute mask; answers the DOS error, 0 when an
// entry was found.
uint16_t FindFirstEntry(const LenString& name, uint8_t attributes, FoundEntry* entry);

// The name in its own form (the current directory, or the one the name
// holds), then behind each directory of the ";"-separated list in order
// (the whole list, whatever its length): the first that names a file (no
// directory or volume label) as it was formed, at most 79 characters;
// empty when none does.
LenString SearchFile(const LenString& name, std::string_view directories);

// The full form of a name: drive, directories from the root, name, in
// capitals, with "." and ".." taken out. It is given whole, never cut to
// the 79 characters a run takes: a run refuses a longer one.
LenString ExpandName(const LenString& name);

// The current directory of the default drive, as "C:\PATH".
LenString CurrentDirectory();

// Changes the current directory; a name with a drive selects that drive,
// and a drive alone ("C:") only selects it. Answers the DOS error (15 when
// the drive cannot be selected).
uint16_t ChangeDirectory(const LenString& name);

}  // namespace launcher
