// DOS names on the host: the drives and their host roots, the current
// drive and directories, and the walk from a DOS name (drive, "\" or "/",
// ".", "..", any case) to the host path it stands for, with the device
// names that every directory answers to.

#include <algorithm>
#include <cstring>

#include "base/upper_case.h"
#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/dos/kernel.h"
#include "pc/machine/machine_state.h"
#include "pc/posix/host_files.h"

namespace pc {
namespace {

struct DeviceName {
  const char* name;
  DeviceKind device;
};

constexpr DeviceName kDeviceNames[] = {
    {"CON", DeviceKind::kCon},  {"AUX", DeviceKind::kAux}, {"PRN", DeviceKind::kPrn},
    {"LPT1", DeviceKind::kPrn}, {"NUL", DeviceKind::kNul}, {"EMMXXXX0", DeviceKind::kEmm},
};

std::string Joined(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// The entry of a host directory that a DOS name part means: the same
// spelling when there is one, else the first that differs only in case.
bool FindHostEntry(const std::string& directory, const std::string& part, std::string* found) {
  if (host::StatPath(Joined(directory, part)).kind != host::PathKind::kMissing) {
    *found = part;
    return true;
  }
  std::vector<std::string> names;
  if (!host::ListDirectory(directory, &names)) return false;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (SameDosName(name, part)) {
      *found = name;
      return true;
    }
  }
  return false;
}

DeviceKind DeviceOf(std::string_view part) {
  const std::string_view base = part.substr(0, part.find('.'));
  for (const DeviceName& d : kDeviceNames) {
    if (!SameDosName(base, d.name)) continue;
    if (d.device == DeviceKind::kEmm && M().config.emsKilobytes == 0) return DeviceKind::kNone;
    return d.device;
  }
  return DeviceKind::kNone;
}

bool HasWildcard(std::string_view part) {
  return part.find_first_of("*?") != std::string_view::npos;
}

// A host root without a trailing "/" (but "/" itself).
std::string CleanRoot(const std::string& root) {
  std::string r = root;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

// The working directory as a directory of the drive whose root holds it,
// in the host's spelling; empty when it lies outside the root or is too
// long for a DOS current directory, which *tooDeep then tells.
std::string DirectoryUnder(const std::string& root, const std::string& directory, bool* tooDeep) {
  *tooDeep = false;
  if (directory.empty() || directory[0] != '/') return std::string();
  std::string dir = CleanRoot(directory);
  if (root == "/") {
    dir = dir.substr(1);
  } else {
    if (dir.compare(0, root.size(), root) != 0) return std::string();
    if (dir.size() > root.size() && dir[root.size()] != '/') return std::string();
    dir = dir.size() > root.size() ? dir.substr(root.size() + 1) : std::string();
  }
  std::replace(dir.begin(), dir.end(), '/', '\\');
  if (dir.size() >= static_cast<size_t>(kDosPathLimit)) {
    *tooDeep = true;
    return std::string();
  }
  return dir;
}

// A working directory too deep to be C:'s current directory becomes the
// root of a fixed disk of its own, as SUBST makes one: the first free
// letter from D: on. Answers the drive, or kDriveCount when none is free.
uint8_t AddWorkingDirectoryDrive(DosState& dos, const std::string& workingDirectory) {
  for (uint8_t drive = 3; drive < kDriveCount; ++drive) {
    DriveState& d = dos.drives[drive];
    if (d.present) continue;
    d.present = true;
    d.fixed = true;
    d.hostRoot = CleanRoot(workingDirectory);
    return drive;
  }
  return kDriveCount;
}

}  // namespace

char DosUpper(char c) {
  return UpperChar(c);
}

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (DosUpper(a[i]) != DosUpper(b[i])) return false;
  }
  return true;
}

void DosInit() {
  DosState& dos = M().dos;
  const MachineConfig& config = M().config;
  dos = DosState{};
  if (!config.driveARoot.empty()) {
    DriveState& a = dos.drives[0];
    a.present = true;
    a.fixed = false;
    a.hostRoot = CleanRoot(config.driveARoot);
  }
  bool tooDeep = false;
  if (!config.driveCRoot.empty()) {
    DriveState& c = dos.drives[2];
    c.present = true;
    c.fixed = true;
    c.hostRoot = CleanRoot(config.driveCRoot);
    const std::string dir = DirectoryUnder(c.hostRoot, config.workingDirectory, &tooDeep);
    std::memcpy(c.currentDirectory, dir.c_str(), dir.size() + 1);
  }
  const uint8_t ownDrive =
      tooDeep ? AddWorkingDirectoryDrive(dos, config.workingDirectory) : kDriveCount;
  const int wanted = DosUpper(config.defaultDrive) - 'A';
  dos.currentDrive = 2;
  if (wanted == 2 && ownDrive < kDriveCount) {
    dos.currentDrive = ownDrive;  // the working directory's own drive stands in for C:
  } else if (wanted >= 0 && wanted < kDriveCount && dos.drives[wanted].present) {
    dos.currentDrive = static_cast<uint8_t>(wanted);
  } else if (!dos.drives[2].present && dos.drives[0].present) {
    dos.currentDrive = 0;
  }
  // The devices that the standard handles name: AUX, CON (three handles), PRN.
  dos.files[0] = SystemFile{
      1, DeviceKind::kAux, -1, dos::kOpenReadWrite, DeviceInfoOf(DeviceKind::kAux), 0, {}};
  dos.files[1] = SystemFile{
      3, DeviceKind::kCon, -1, dos::kOpenReadWrite, DeviceInfoOf(DeviceKind::kCon), 0, {}};
  dos.files[2] =
      SystemFile{1, DeviceKind::kPrn, -1, dos::kOpenWrite, DeviceInfoOf(DeviceKind::kPrn), 0, {}};
}

uint16_t ResolveDosName(std::string_view name, ResolvedName* out, bool wildcards) {
  *out = ResolvedName{};
  const DosState& dos = M().dos;
  if (name.empty()) return dos::kFileNotFound;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 32) return dos::kPathNotFound;
  }
  uint8_t drive = dos.currentDrive;
  if (name.size() >= 2 && name[1] == ':') {
    const char letter = DosUpper(name[0]);
    if (letter < 'A' || letter > 'Z') return dos::kPathNotFound;
    drive = static_cast<uint8_t>(letter - 'A');
    name.remove_prefix(2);
  }
  const DriveState& d = dos.drives[drive];
  if (!d.present) return dos::kInvalidDrive;

  // The parts of the full path: the current directory's unless the name starts at the root.
  std::vector<std::string> parts;
  auto addParts = [&parts](std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = start;
      while (end < text.size() && !dos::IsPathSeparator(text[end])) ++end;
      std::string part(text.substr(start, end - start));
      if (part == "..") {
        if (parts.empty()) return false;
        parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      start = end + 1;
    }
    return true;
  };
  if (name.empty() || !dos::IsPathSeparator(name[0])) {
    if (!addParts(d.currentDirectory)) return dos::kPathNotFound;
  }
  if (!addParts(name)) return dos::kPathNotFound;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (HasWildcard(parts[i]) && !(wildcards && i + 1 == parts.size())) {
      return i + 1 == parts.size() ? dos::kFileNotFound : dos::kPathNotFound;
    }
  }

  out->drive = drive;
  out->dosPath = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  std::string host = d.hostRoot;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    if (i > 0) out->dosPath += '\\';
    for (char c : parts[i]) out->dosPath += DosUpper(c);
    if (last) {
      out->device = DeviceOf(parts[i]);
      if (out->device != DeviceKind::kNone) return 0;
      std::string found;
      if (!HasWildcard(parts[i]) && FindHostEntry(host, parts[i], &found)) {
        out->lastPartFound = true;
        host = Joined(host, found);
      } else {
        host = Joined(host, parts[i]);
      }
      break;
    }
    std::string found;
    if (!FindHostEntry(host, parts[i], &found)) return dos::kPathNotFound;
    host = Joined(host, found);
    if (host::StatPath(host).kind != host::PathKind::kDirectory) return dos::kPathNotFound;
  }
  if (parts.empty()) out->lastPartFound = true;  // the root itself
  out->hostPath = host;
  return 0;
}

std::string LastPartOf(const std::string& path, char separator) {
  const size_t at = path.find_last_of(separator);
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string CurrentHostDirectory(uint8_t drive) {
  const DriveState& d = M().dos.drives[drive];
  std::string name = std::string(1, static_cast<char>('A' + drive)) + ":\\" + d.currentDirectory;
  ResolvedName resolved;
  if (ResolveDosName(name, &resolved) != 0 || !resolved.lastPartFound) return d.hostRoot;
  return resolved.hostPath;
}

SystemFile* FileOfHandle(uint16_t handle) {
  const uint16_t psp = CurrentPsp();
  if (psp == 0 || handle >= kHandleCount) return nullptr;
  const uint8_t index = ReadByte(HandleSlot(psp, handle));
  if (index >= kSystemFiles) return nullptr;
  SystemFile& file = M().dos.files[index];
  return file.references == 0 ? nullptr : &file;
}

namespace dos {

uint8_t CurrentDrive() {
  return M().dos.currentDrive;
}

}  // namespace dos
}  // namespace pc
