// The runtime's name services for the launcher: the environment block read
// from the program prefix, find first through the launcher's own transfer
// area, the search along PATH, the full form of a name, and the current
// drive and directory.

#include "launcher/runtime_dos.h"

#include <string>
#include <vector>

#include "base/upper_case.h"
#include "launcher/launcher_memory.h"
#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/dos/psp.h"

namespace launcher {
namespace {

// Directories and volume labels are left out of the mask, so find first is asked for files alone,
// hidden and system ones included.
constexpr uint8_t kFileAttributes =
    pc::dos::kAttrReadOnly | pc::dos::kAttrHidden | pc::dos::kAttrSystem | pc::dos::kAttrArchive;
constexpr int kPathLimit = 79;

// Drives count from 0 here: 2 gives 'C'.
uint8_t DriveLetter(uint8_t drive) {
  return static_cast<uint8_t>('A' + drive);
}

// LenString characters count from 1, so the colon is looked for at 2. What stands before it is not
// checked; the callers test for a letter themselves.
bool HasDrive(const LenString& name) {
  return name.length >= 2 && name.At(2) == ':';
}

}  // namespace

// Walks the block string by string. The '=' is part of what is compared, so PATH does not match
// "PATHEXT=..."; for "PATH=C:\DOS" five characters match and the value starts at the sixth.
std::string EnvironmentValue(const LenString& name) {
  LenString wanted;
  for (int i = 1; i <= name.length; ++i) Append(wanted, UpperChar(name.At(i)));
  Append(wanted, static_cast<uint8_t>('='));
  const uint16_t psp = pc::dos::GetPsp();
  if (psp == 0) return std::string();
  const uint16_t segment = pc::ReadWord({psp, pc::psp::kEnvironment});
  // Every scan stops at 8000h, so a block without its closing NUL still ends the search and the
  // 16-bit offset cannot wrap.
  uint16_t at = 0;
  // Strings "NAME=value", each ended by a NUL, up to an empty one.
  while (at < 0x8000 && pc::ReadByte({segment, at}) != 0) {
    bool same = true;
    // A string shorter than the wanted text differs at its NUL, which ends the comparison before
    // the next string.
    for (int i = 1; i <= wanted.length && same; ++i) {
      same = pc::ReadByte({segment, static_cast<uint16_t>(at + i - 1)}) == wanted.At(i);
    }
    uint16_t end = at;
    while (end < 0x8000 && pc::ReadByte({segment, end}) != 0) ++end;
    if (same) {
      std::string value;
      for (uint16_t i = static_cast<uint16_t>(at + wanted.length); i < end; ++i) {
        value += static_cast<char>(pc::ReadByte({segment, i}));
      }
      return value;
    }
    at = static_cast<uint16_t>(end + 1);
  }
  return std::string();
}

// The entry is cleared first, so after an error it holds zeros and nothing of an earlier look-up.
uint16_t FindFirstEntry(const LenString& name, uint8_t attributes, FoundEntry* entry) {
  *entry = FoundEntry{};
  // DOS writes what it finds to the current transfer area, so this must come before the call. The
  // area stays set afterwards.
  pc::dos::SetDta(LauncherRecord(kFoundEntryRecord));
  const uint16_t error = pc::dos::FindFirst(ToStd(name), attributes);
  if (error != 0) return error;
  const auto word = [](uint16_t offset) {
    return pc::ReadWord(LauncherRecord(kFoundEntryRecord, offset));
  };
  entry->attributes = pc::ReadByte(LauncherRecord(kFoundEntryRecord, pc::dos::kFoundAttribute));
  // With the date in the high word, a later stamp is also the larger number.
  entry->time = (uint32_t{word(pc::dos::kFoundDate)} << 16) | word(pc::dos::kFoundTime);
  entry->size = (uint32_t{word(pc::dos::kFoundSize + 2)} << 16) | word(pc::dos::kFoundSize);
  return 0;
}

// For RUN.EXE and "C:\DOS;D:" the names tried are RUN.EXE, C:\DOS\RUN.EXE and D:RUN.EXE.
LenString SearchFile(const LenString& name, std::string_view directories) {
  FoundEntry entry;
  // The length is tested first, so a name over the limit never reaches DOS.
  auto isFile = [&entry](const LenString& candidate) {
    return candidate.length <= kPathLimit &&
           FindFirstEntry(candidate, kFileAttributes, &entry) == 0 &&
           (entry.attributes & (pc::dos::kAttrDirectory | pc::dos::kAttrVolumeLabel)) == 0;
  };
  if (isFile(name)) return name;
  size_t start = 0;
  while (start < directories.size()) {
    size_t end = directories.find(';', start);
    if (end == std::string_view::npos) end = directories.size();
    // A directory too long to hold a file name of the limit is passed over, never cut.
    const std::string_view directory = directories.substr(start, end - start);
    // Skipping empty elements, as in ";;", also ensures there is a last character to look at
    // below.
    if (!directory.empty() && directory.size() < static_cast<size_t>(kPathLimit)) {
      LenString candidate = MakeLen(directory);
      const uint8_t last = candidate.At(candidate.length);
      if (!pc::dos::IsPathSeparator(static_cast<char>(last)) && last != ':')
        Append(candidate, static_cast<uint8_t>('\\'));
      Append(candidate, name);
      if (isFile(candidate)) return candidate;
    }
    // After the last element this lies past the end of the list, which ends the loop.
    start = end + 1;
  }
  return LenString{};
}

// With C:\WORK current, "..\a.txt" gives the parts WORK, then none, then A.TXT: "C:\A.TXT".
LenString ExpandName(const LenString& name) {
  uint8_t drive = pc::dos::CurrentDrive();
  int first = 1;
  if (HasDrive(name)) {
    const uint8_t letter = UpperChar(name.At(1));
    // Without a letter before the colon the current drive stays, but both characters are still
    // skipped.
    if (letter >= 'A' && letter <= 'Z') drive = static_cast<uint8_t>(letter - 'A');
    first = 3;
  }
  std::vector<std::string> parts;
  auto addParts = [&parts](const std::string& text) {
    std::string part;
    // The loop runs one step past the text so that its end closes the last part as a separator
    // would. Doubled separators give empty parts, which are dropped, and ".." at the root removes
    // nothing.
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && !pc::dos::IsPathSeparator(text[i])) {
        part += UpperChar(text[i]);
        continue;
      }
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
    }
  };
  const std::string rest = ToStd(SubStr(name, first, LenString::kMax));
  if (rest.empty() || !pc::dos::IsPathSeparator(rest[0])) {
    std::string current;
    // DOS counts drives from 1 in this call, with 0 for the default drive. "D:X" therefore builds
    // on the current directory of D:, not on that of the default drive.
    pc::dos::GetCurrentDirectory(static_cast<uint8_t>(drive + 1), &current);
    addParts(current);
  }
  addParts(rest);
  LenString full;
  Append(full, DriveLetter(drive));
  Append(full, ":\\");
  for (size_t i = 0; i < parts.size(); ++i) {
    // The root's backslash is already there; without any parts the result is just "C:\".
    if (i > 0) Append(full, static_cast<uint8_t>('\\'));
    Append(full, parts[i]);
  }
  return full;
}

LenString CurrentDirectory() {
  std::string directory;
  pc::dos::GetCurrentDirectory(0, &directory);
  LenString text;
  Append(text, DriveLetter(pc::dos::CurrentDrive()));
  Append(text, ":\\");
  Append(text, directory);
  return text;
}

uint16_t ChangeDirectory(const LenString& name) {
  if (HasDrive(name)) {
    const uint8_t letter = UpperChar(name.At(1));
    if (letter < 'A' || letter > 'Z') return pc::dos::kInvalidDrive;
    const uint8_t drive = static_cast<uint8_t>(letter - 'A');
    pc::dos::SelectDrive(drive);
    // The selection is checked by reading the current drive back. It stays in force even when the
    // directory change below fails.
    if (pc::dos::CurrentDrive() != drive) return pc::dos::kInvalidDrive;
    if (name.length == 2) return 0;
  }
  return pc::dos::ChangeDirectory(ToStd(name));
}

}  // namespace launcher
