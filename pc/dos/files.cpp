// DOS files and devices by handle: create (also of a new file only), open,
// close, read, write, seek, erase, attributes, device information and
// duplicate. A handle of the program prefix names an entry of the system
// file table, which holds a host descriptor for a disk file or the device
// that a name opened.

#include <algorithm>

#include "pc/bios/printer.h"
#include "pc/console/console.h"
#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/dos/kernel.h"
#include "pc/dos/printer_device.h"
#include "pc/dos/psp.h"
#include "pc/machine/machine_state.h"
#include "pc/posix/host_files.h"

namespace pc {
namespace {

constexpr uint8_t kKeptBits = dos::kAttrHidden | dos::kAttrSystem | dos::kAttrArchive;

// A host error of an open or create as DOS reports it.
uint16_t OpenError(int error) {
  if (host::IsMissing(error)) return dos::kFileNotFound;
  if (host::IsNotDirectory(error)) return dos::kPathNotFound;
  if (host::IsTooManyOpen(error)) return dos::kTooManyOpenFiles;
  if (host::IsExisting(error)) return dos::kFileExists;
  return dos::kAccessDenied;
}

// Resolution errors of the handle services: a missing drive is a missing path.
uint16_t NameError(uint16_t error) {
  return error == dos::kInvalidDrive ? dos::kPathNotFound : error;
}

// The look-up that the services by name begin with: the name resolved and,
// unless it names a device, what the host holds there. A file's name for
// the handle services (fileName) that ends in a separator names a directory
// at most, never a file. Answers the resolution's error as it is: each
// service reports it its own way.
uint16_t LookUpName(std::string_view name, bool fileName, ResolvedName* resolved,
                    host::PathInfo* info) {
  if (fileName && !name.empty() && dos::IsPathSeparator(name.back())) return dos::kPathNotFound;
  const uint16_t error = ResolveDosName(name, resolved);
  if (error != 0) return error;
  *info = resolved->device == DeviceKind::kNone ? host::StatPath(resolved->hostPath)
                                                : host::PathInfo{};
  return 0;
}

// The first free handle of the program at psp; kHandleCount when none is free.
uint16_t FreeHandle(uint16_t psp) {
  uint16_t h = 0;
  while (h < kHandleCount && ReadByte(HandleSlot(psp, h)) != psp::kFreeHandle) ++h;
  return h;
}

// A free handle of the program and a free entry of the system file table.
bool FreeSlots(uint16_t* handle, uint8_t* index) {
  const uint16_t psp = CurrentPsp();
  if (psp == 0) return false;
  const uint16_t h = FreeHandle(psp);
  if (h == kHandleCount) return false;
  int i = 0;
  for (; i < kSystemFiles; ++i) {
    if (M().dos.files[i].references == 0) break;
  }
  if (i == kSystemFiles) return false;
  *handle = h;
  *index = static_cast<uint8_t>(i);
  return true;
}

void SetHandle(uint16_t handle, uint8_t index) {
  WriteByte(HandleSlot(CurrentPsp(), handle), index);
}

// The entry kept for host path, or nullptr.
ExtraAttributes* ExtraOf(const std::string& hostPath) {
  for (ExtraAttributes& e : M().dos.extraAttributes) {
    if (e.used && e.hostPath == hostPath) return &e;
  }
  return nullptr;
}

// Keeps the attribute bits the host has no place for; archive alone is
// what every file has, and needs no entry.
bool KeepExtra(const std::string& hostPath, uint8_t bits) {
  ExtraAttributes* entry = ExtraOf(hostPath);
  bits &= kKeptBits;
  if (bits == dos::kAttrArchive) {
    if (entry != nullptr) *entry = ExtraAttributes{};
    return true;
  }
  if (entry == nullptr) {
    for (ExtraAttributes& e : M().dos.extraAttributes) {
      if (!e.used) {
        entry = &e;
        break;
      }
    }
  }
  if (entry == nullptr) return false;
  entry->used = true;
  entry->hostPath = hostPath;
  entry->bits = bits;
  return true;
}

uint16_t OpenDevice(DeviceKind device, uint8_t access, uint16_t* handle) {
  uint16_t h = 0;
  uint8_t index = 0;
  if (!FreeSlots(&h, &index)) return dos::kTooManyOpenFiles;
  M().dos.files[index] = SystemFile{1, device, -1, access, DeviceInfoOf(device), 0, {}};
  SetHandle(h, index);
  *handle = h;
  return 0;
}

// A host file that is neither a plain file nor a directory (a FIFO, a
// socket, a device) could make a read, a write or the open itself wait for
// a partner forever: it cannot be opened, unless it is the printer's target,
// which the printer device opens.
uint16_t OpenHostOther(const ResolvedName& name, uint8_t access, uint16_t* handle) {
  if (!IsPrinterTarget(name.hostPath)) return dos::kAccessDenied;
  return OpenDevice(DeviceKind::kPrn, access, handle);
}

uint16_t OpenHostFile(const ResolvedName& name, host::OpenKind kind, uint8_t access,
                      uint16_t* handle) {
  uint16_t h = 0;
  uint8_t index = 0;
  if (!FreeSlots(&h, &index)) return dos::kTooManyOpenFiles;
  int fd = -1;
  const int error = host::OpenFile(name.hostPath, kind, &fd);
  if (error != 0) return OpenError(error);
  M().dos.files[index] =
      SystemFile{1, DeviceKind::kNone, fd, access, name.drive, name.drive, name.hostPath};
  SetHandle(h, index);
  *handle = h;
  return 0;
}

uint16_t DeviceRead(SystemFile& file, uint8_t* buffer, uint16_t count, uint16_t* done) {
  (void)buffer;
  (void)count;
  *done = 0;
  return file.access == dos::kOpenWrite ? dos::kAccessDenied : 0;
}

uint16_t DeviceWrite(SystemFile& file, const uint8_t* bytes, uint16_t count, uint16_t* done) {
  *done = 0;
  if (file.access == dos::kOpenRead) return dos::kAccessDenied;
  switch (file.device) {
    case DeviceKind::kCon:  // the program's standard output: the host's when redirected
      StdOutWrite(std::string_view(reinterpret_cast<const char*>(bytes), count));
      *done = count;
      return 0;
    case DeviceKind::kPrn:
      return PrinterWrite(bytes, count, done);
    case DeviceKind::kNul:
    case DeviceKind::kAux:
      *done = count;
      return 0;
    case DeviceKind::kEmm:
    case DeviceKind::kNone:
      break;
  }
  return dos::kAccessDenied;
}

// Clamps a transfer to the end of the 1 MiB.
uint16_t InMemory(FarPtr p, uint16_t count) {
  const uint32_t start = Linear(p) & (kMemorySize - 1);
  return static_cast<uint16_t>(std::min<uint32_t>(count, kMemorySize - start));
}

}  // namespace

uint16_t DeviceInfoOf(DeviceKind device) {
  switch (device) {
    case DeviceKind::kCon:  // console in and out, fast output, not at end of input
      return 0x80D3;
    case DeviceKind::kNul:
      return 0x8084;
    case DeviceKind::kPrn:  // output until busy
      return 0xA0C0;
    case DeviceKind::kEmm:  // takes control strings
      return 0xC080;
    case DeviceKind::kAux:
    case DeviceKind::kNone:
      break;
  }
  return 0x80C0;
}

namespace dos {

namespace {

// Create (3Ch) and, with onlyNew, create new (5Bh): a file made where the
// name is free; 3Ch truncates a writable file that is there, 5Bh leaves
// whatever holds the name as it is (a link too: the host's create of a new
// file never follows one).
uint16_t MakeFile(std::string_view name, uint8_t attributes, bool onlyNew, uint16_t* handle) {
  ResolvedName resolved;
  host::PathInfo info;
  const uint16_t error = LookUpName(name, true, &resolved, &info);
  if (error != 0) return error == kFileNotFound ? kPathNotFound : NameError(error);
  if (resolved.device != DeviceKind::kNone)  // a device is there in every directory
    return onlyNew ? kFileExists : OpenDevice(resolved.device, kOpenReadWrite, handle);
  if ((attributes & (kAttrVolumeLabel | kAttrDirectory)) != 0) return kAccessDenied;
  if (info.kind == host::PathKind::kDirectory) return kAccessDenied;
  if (onlyNew && info.kind != host::PathKind::kMissing) return kFileExists;
  if (info.kind == host::PathKind::kOther) return OpenHostOther(resolved, kOpenReadWrite, handle);
  if (info.kind == host::PathKind::kFile && !info.writable) return kAccessDenied;
  // Hidden and system files are the program's own: nobody else reads them.
  const bool hiddenOrSystem = (attributes & (kAttrHidden | kAttrSystem)) != 0;
  const host::OpenKind kind =
      onlyNew ? (hiddenOrSystem ? host::OpenKind::kCreateNewPrivate : host::OpenKind::kCreateNew)
              : (hiddenOrSystem ? host::OpenKind::kCreatePrivate : host::OpenKind::kCreate);
  const uint16_t opened = OpenHostFile(resolved, kind, kOpenReadWrite, handle);
  if (opened != 0) return opened;
  KeepExtra(resolved.hostPath, static_cast<uint8_t>(attributes | kAttrArchive));
  if ((attributes & kAttrReadOnly) != 0) host::SetWritable(resolved.hostPath, false);
  return 0;
}

}  // namespace

uint16_t Create(std::string_view name, uint8_t attributes, uint16_t* handle) {
  return MakeFile(name, attributes, false, handle);
}

uint16_t CreateNew(std::string_view name, uint8_t attributes, uint16_t* handle) {
  return MakeFile(name, attributes, true, handle);
}

uint16_t Open(std::string_view name, uint8_t access, uint16_t* handle) {
  access &= 0x07;
  if (access > kOpenReadWrite) return kInvalidAccess;
  ResolvedName resolved;
  host::PathInfo info;
  const uint16_t error = LookUpName(name, true, &resolved, &info);
  if (error != 0) return NameError(error);
  if (resolved.device != DeviceKind::kNone) return OpenDevice(resolved.device, access, handle);
  if (info.kind == host::PathKind::kMissing) return kFileNotFound;
  if (info.kind == host::PathKind::kDirectory) return kAccessDenied;
  if (info.kind == host::PathKind::kOther) return OpenHostOther(resolved, access, handle);
  if (access != kOpenRead && !info.writable) return kAccessDenied;
  const host::OpenKind kind = access == kOpenRead    ? host::OpenKind::kRead
                              : access == kOpenWrite ? host::OpenKind::kWrite
                                                     : host::OpenKind::kReadWrite;
  return OpenHostFile(resolved, kind, access, handle);
}

uint16_t Close(uint16_t handle) {
  SystemFile* file = FileOfHandle(handle);
  if (file == nullptr) return kInvalidHandle;
  SetHandle(handle, psp::kFreeHandle);
  if (--file->references == 0) {
    if (file->hostFd >= 0) host::CloseFile(file->hostFd);
    *file = SystemFile{};
  }
  return 0;
}

uint16_t Read(uint16_t handle, uint8_t* buffer, uint16_t count, uint16_t* done) {
  *done = 0;
  SystemFile* file = FileOfHandle(handle);
  if (file == nullptr) return kInvalidHandle;
  if (file->device != DeviceKind::kNone) return DeviceRead(*file, buffer, count, done);
  if (file->access == kOpenWrite) return kAccessDenied;
  DosFaults& faults = M().dos.faults;
  if (FaultStrikes(faults.readFaultAtRead, &faults.diskReads)) return kReadFault;
  uint32_t got = 0;
  const int error = host::ReadFile(file->hostFd, buffer, count, &got);
  *done = static_cast<uint16_t>(got);
  return error == 0 ? 0 : kReadFault;
}

uint16_t Write(uint16_t handle, const uint8_t* bytes, uint16_t count, uint16_t* done) {
  *done = 0;
  SystemFile* file = FileOfHandle(handle);
  if (file == nullptr) return kInvalidHandle;
  if (file->device != DeviceKind::kNone) return DeviceWrite(*file, bytes, count, done);
  if (file->access == kOpenRead) return kAccessDenied;
  DosFaults& faults = M().dos.faults;
  if (FaultStrikes(faults.diskFullAtWrite, &faults.diskWrites)) return 0;
  uint32_t written = 0;
  const int error = host::WriteFile(file->hostFd, bytes, count, &written);
  *done = static_cast<uint16_t>(written);
  // A full disk takes what fits and answers no error, as DOS does.
  if (error != 0 && !host::IsNoSpace(error)) return kWriteFault;
  return 0;
}

uint16_t Read(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t* done) {
  return Read(handle, Host(buffer), InMemory(buffer, count), done);
}

uint16_t Write(uint16_t handle, FarPtr bytes, uint16_t count, uint16_t* done) {
  return Write(handle, Host(bytes), InMemory(bytes, count), done);
}

uint16_t Erase(std::string_view name) {
  ResolvedName resolved;
  host::PathInfo info;
  const uint16_t error = LookUpName(name, true, &resolved, &info);
  if (error != 0) return NameError(error);
  if (resolved.device != DeviceKind::kNone) return kAccessDenied;
  if (info.kind == host::PathKind::kMissing) return kFileNotFound;
  if (info.kind != host::PathKind::kFile || !info.writable) return kAccessDenied;
  if (host::RemoveFile(resolved.hostPath) != 0) return kAccessDenied;
  KeepExtra(resolved.hostPath, kAttrArchive);
  return 0;
}

uint16_t Seek(uint16_t handle, uint8_t origin, int32_t offset, uint32_t* position) {
  *position = 0;
  SystemFile* file = FileOfHandle(handle);
  if (file == nullptr) return kInvalidHandle;
  if (origin > kSeekEnd) return kInvalidFunction;
  if (file->device != DeviceKind::kNone) return 0;
  uint64_t at = 0;
  if (host::SeekFile(file->hostFd, offset, origin, &at) != 0) return kInvalidFunction;
  *position = static_cast<uint32_t>(at);
  return 0;
}

uint16_t GetAttributes(std::string_view name, uint16_t* attributes) {
  *attributes = 0;
  ResolvedName resolved;
  host::PathInfo info;
  const uint16_t error = LookUpName(name, false, &resolved, &info);
  if (error != 0) return NameError(error);
  if (resolved.device != DeviceKind::kNone) return kFileNotFound;
  if (info.kind == host::PathKind::kMissing) return kFileNotFound;
  if (info.kind == host::PathKind::kDirectory) {
    *attributes = kAttrDirectory;
    return 0;
  }
  const ExtraAttributes* extra = ExtraOf(resolved.hostPath);
  *attributes = extra != nullptr ? extra->bits : kAttrArchive;
  if (!info.writable) *attributes |= kAttrReadOnly;
  return 0;
}

uint16_t SetAttributes(std::string_view name, uint16_t attributes) {
  ResolvedName resolved;
  host::PathInfo info;
  const uint16_t error = LookUpName(name, false, &resolved, &info);
  if (error != 0) return NameError(error);
  if (resolved.device != DeviceKind::kNone) return kFileNotFound;
  if ((attributes & (kAttrVolumeLabel | kAttrDirectory)) != 0 || attributes > 0xFF) {
    return kAccessDenied;
  }
  if (info.kind == host::PathKind::kMissing) return kFileNotFound;
  if (info.kind != host::PathKind::kFile) return kAccessDenied;
  if (host::SetWritable(resolved.hostPath, (attributes & kAttrReadOnly) == 0) != 0) {
    return kAccessDenied;
  }
  return KeepExtra(resolved.hostPath, static_cast<uint8_t>(attributes)) ? 0 : kAccessDenied;
}

uint16_t GetDeviceInfo(uint16_t handle, uint16_t* info) {
  *info = 0;
  const SystemFile* file = FileOfHandle(handle);
  if (file == nullptr) return kInvalidHandle;
  *info = file->device == DeviceKind::kNone ? (file->drive & 0x3F) : file->deviceInfo;
  return 0;
}

// Only a device takes an information word, and only its low byte changes.
uint16_t SetDeviceInfo(uint16_t handle, uint16_t info) {
  SystemFile* file = FileOfHandle(handle);
  if (file == nullptr) return kInvalidHandle;
  if (file->device == DeviceKind::kNone) return kInvalidFunction;
  file->deviceInfo =
      static_cast<uint16_t>((file->deviceInfo & 0xFF00) | (info & 0x00FF) | kDeviceIsDevice);
  return 0;
}

uint16_t Duplicate(uint16_t handle, uint16_t* copy) {
  SystemFile* file = FileOfHandle(handle);
  if (file == nullptr) return kInvalidHandle;
  const uint16_t psp = CurrentPsp();
  const uint16_t h = FreeHandle(psp);
  if (h == kHandleCount) return kTooManyOpenFiles;
  SetHandle(h, ReadByte(HandleSlot(psp, handle)));
  ++file->references;
  *copy = h;
  return 0;
}

}  // namespace dos

void DosReleaseHostFiles() {
  for (SystemFile& file : M().dos.files) {
    if (file.hostFd >= 0) host::CloseFile(file.hostFd);
    file = SystemFile{};
  }
}

}  // namespace pc
