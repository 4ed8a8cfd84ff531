// DOS's directory search: the disk transfer area, and find first, which
// matches a name (with "*" and "?" in its last part, without regard to
// case) and an attribute mask against a directory's entries and writes the
// entry found (attributes, packed time and date, size, name) into the area.

#include <algorithm>
#include <vector>

#include "pc/dos/dos.h"
#include "pc/dos/kernel.h"
#include "pc/machine/machine_state.h"
#include "pc/posix/host_files.h"

namespace pc {
namespace {

constexpr uint8_t kChosenBits = dos::kAttrHidden | dos::kAttrSystem | dos::kAttrDirectory;
constexpr size_t kNameChars = 12;

// "*" matches any run of characters, "?" any one; "*.*" matches every name.
bool Matches(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") pattern = "*";
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || DosUpper(pattern[p]) == DosUpper(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

struct Found {
  uint8_t attributes = 0;
  host::PathInfo info;
  std::string name;
};

// The entry's attributes as DOS keeps them; false when it is gone. Its date
// and time are the entry's own: a link's, not those of what it leads to.
bool Describe(const std::string& dosName, const std::string& hostPath, Found* found) {
  found->info = host::StatPath(hostPath);
  if (found->info.kind == host::PathKind::kMissing) return false;
  const host::PathInfo entry = host::StatEntry(hostPath);
  if (entry.kind != host::PathKind::kMissing) {
    found->info.dosDate = entry.dosDate;
    found->info.dosTime = entry.dosTime;
  }
  uint16_t attributes = 0;
  if (dos::GetAttributes(dosName, &attributes) != 0) return false;
  found->attributes = static_cast<uint8_t>(attributes);
  return true;
}

// Normal, read-only and archived entries always match; hidden, system and
// directory entries only when the mask asks for them.
bool Wanted(uint8_t attributes, uint16_t mask) {
  return (attributes & kChosenBits & ~mask) == 0;
}

void WriteFound(const Found& found, uint8_t drive) {
  const FarPtr dta = M().dos.dta;
  auto at = [dta](uint16_t offset) { return Advance(dta, offset); };
  for (uint16_t i = 0; i < dos::kFoundBytes; ++i) WriteByte(at(i), 0);
  WriteByte(at(0), static_cast<uint8_t>(drive + 1));
  WriteByte(at(dos::kFoundAttribute), found.attributes);
  WriteWord(at(dos::kFoundTime), found.info.dosTime);
  WriteWord(at(dos::kFoundDate), found.info.dosDate);
  const uint32_t size =
      found.info.size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(found.info.size);
  WriteWord(at(dos::kFoundSize), static_cast<uint16_t>(size));
  WriteWord(at(static_cast<uint16_t>(dos::kFoundSize + 2)), static_cast<uint16_t>(size >> 16));
  for (size_t i = 0; i < found.name.size() && i < kNameChars; ++i) {
    WriteByte(at(static_cast<uint16_t>(dos::kFoundName + i)),
              static_cast<uint8_t>(DosUpper(found.name[i])));
  }
}

std::string ParentOf(const std::string& hostPath) {
  const size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return hostPath.substr(0, slash);
}

}  // namespace

namespace dos {

void SetDta(FarPtr dta) {
  M().dos.dta = dta;
}

FarPtr GetDta() {
  return M().dos.dta;
}

uint16_t FindFirst(std::string_view name, uint16_t attributes) {
  ResolvedName resolved;
  const uint16_t error = ResolveDosName(name, &resolved, true);
  if (error == kInvalidDrive) return kPathNotFound;
  if (error != 0) return error;
  Found found;
  if (resolved.device != DeviceKind::kNone) {
    found.name = LastPartOf(resolved.dosPath, '\\');
    WriteFound(found, resolved.drive);
    return 0;
  }
  if (resolved.dosPath.size() <= 3) return kNoMoreFiles;  // the root has no entry of its own
  // Volume labels alone: the host's disks have none.
  if ((attributes & kAttrVolumeLabel) != 0 && (attributes & ~kAttrVolumeLabel & 0x3F) == 0)
    return kNoMoreFiles;
  const std::string pattern = LastPartOf(resolved.dosPath, '\\');
  const std::string directoryDos =
      resolved.dosPath.substr(0, resolved.dosPath.size() - pattern.size());
  if (pattern.find_first_of("*?") == std::string::npos) {
    if (!resolved.lastPartFound) return kNoMoreFiles;
    if (!Describe(resolved.dosPath, resolved.hostPath, &found)) return kNoMoreFiles;
    if (!Wanted(found.attributes, attributes)) return kNoMoreFiles;
    found.name = LastPartOf(resolved.hostPath, '/');
    WriteFound(found, resolved.drive);
    return 0;
  }
  const std::string directory = ParentOf(resolved.hostPath);
  std::vector<std::string> names;
  if (!host::ListDirectory(directory, &names)) return kPathNotFound;
  std::sort(names.begin(), names.end());
  for (const std::string& entry : names) {
    if (!Matches(pattern, entry)) continue;
    if (!Describe(directoryDos + entry, directory + "/" + entry, &found)) continue;
    if (!Wanted(found.attributes, attributes)) continue;
    found.name = entry;
    WriteFound(found, resolved.drive);
    return 0;
  }
  return kNoMoreFiles;
}

}  // namespace dos
}  // namespace pc
