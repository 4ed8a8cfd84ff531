// INT 21h, the DOS kernel's entry: a switch on the function in AH, one typed
// routine per service, the registers read and answered as DOS does.

#include <string>

#include "pc/dos.h"
#include "pc/machine_state.h"

namespace pc {
namespace {

constexpr size_t kNameLimit = 260;  // the longest ASCIIZ name read from memory

// DOS answers an error with the carry set and the code in AX.
void Answer(Registers& r, uint16_t error) {
  r.carry = error != 0;
  if (error != 0) r.ax = error;
}

// The ASCIIZ text at p.
std::string Asciiz(FarPtr p) {
  std::string text;
  for (size_t i = 0; i < kNameLimit; ++i) {
    const uint8_t ch = ReadByte({p.segment, static_cast<uint16_t>(p.offset + i)});
    if (ch == 0) break;
    text += static_cast<char>(ch);
  }
  return text;
}

std::string NameAtDsDx(const Registers& r) {
  return Asciiz({r.ds, r.dx});
}

// AH=36h: DL the drive (0 the current one); AX sectors per cluster (FFFFh:
// no such drive), BX free clusters, CX bytes per sector, DX all clusters.
void FreeSpaceService(Registers& r) {
  dos::DiskSpace space;
  if (dos::DiskFreeSpace(r.DL(), &space) != 0) {
    r.ax = 0xFFFF;
    return;
  }
  r.ax = space.sectorsPerCluster;
  r.bx = space.freeClusters;
  r.cx = space.bytesPerSector;
  r.dx = space.totalClusters;
}

// AH=3Ch: DS:DX the name, CX the attributes; AX the handle.
void CreateService(Registers& r) {
  uint16_t handle = 0;
  const uint16_t error = dos::Create(NameAtDsDx(r), r.CL(), &handle);
  if (error == 0) r.ax = handle;
  Answer(r, error);
}

// AH=3Dh: DS:DX the name, AL the access; AX the handle.
void OpenService(Registers& r) {
  uint16_t handle = 0;
  const uint16_t error = dos::Open(NameAtDsDx(r), r.AL(), &handle);
  if (error == 0) r.ax = handle;
  Answer(r, error);
}

// AH=3Fh and 40h: BX the handle, CX the count, DS:DX the buffer; AX the count done.
void ReadService(Registers& r) {
  uint16_t done = 0;
  const uint16_t error = dos::Read(r.bx, FarPtr{r.ds, r.dx}, r.cx, &done);
  if (error == 0) r.ax = done;
  Answer(r, error);
}

void WriteService(Registers& r) {
  uint16_t done = 0;
  const uint16_t error = dos::Write(r.bx, FarPtr{r.ds, r.dx}, r.cx, &done);
  if (error == 0) r.ax = done;
  Answer(r, error);
}

// AH=42h: BX the handle, AL the origin, CX:DX the offset; DX:AX the position.
void SeekService(Registers& r) {
  uint32_t position = 0;
  const int32_t offset = static_cast<int32_t>((uint32_t{r.cx} << 16) | r.dx);
  const uint16_t error = dos::Seek(r.bx, r.AL(), offset, &position);
  if (error == 0) {
    r.ax = static_cast<uint16_t>(position);
    r.dx = static_cast<uint16_t>(position >> 16);
  }
  Answer(r, error);
}

// AH=43h: AL 0 reads the attributes into CX, AL 1 sets them from CX.
void AttributesService(Registers& r) {
  const std::string name = NameAtDsDx(r);
  if (r.AL() == 0) {
    uint16_t attributes = 0;
    const uint16_t error = dos::GetAttributes(name, &attributes);
    if (error == 0) r.cx = attributes;
    Answer(r, error);
  } else if (r.AL() == 1) {
    Answer(r, dos::SetAttributes(name, r.cx));
  } else {
    Answer(r, dos::kInvalidFunction);
  }
}

// AH=44h: AL 0 reads the device information of handle BX into DX, AL 1 sets it from DX.
void IoctlService(Registers& r) {
  if (r.AL() == 0) {
    uint16_t info = 0;
    const uint16_t error = dos::GetDeviceInfo(r.bx, &info);
    if (error == 0) r.dx = info;
    Answer(r, error);
  } else if (r.AL() == 1) {
    Answer(r, dos::SetDeviceInfo(r.bx, r.dx));
  } else {
    Answer(r, dos::kInvalidFunction);
  }
}

// AH=45h: BX the handle; AX the new one.
void DuplicateService(Registers& r) {
  uint16_t copy = 0;
  const uint16_t error = dos::Duplicate(r.bx, &copy);
  if (error == 0) r.ax = copy;
  Answer(r, error);
}

// AH=4Ah: ES the block, BX the paragraphs wanted; BX the largest possible on error 8.
void ResizeBlockService(Registers& r) {
  uint16_t largest = 0;
  const uint16_t error = dos::ResizeBlock(r.es, r.bx, &largest);
  if (error == dos::kNotEnoughMemory) r.bx = largest;
  Answer(r, error);
}

}  // namespace

void DosInterrupt(Registers& r) {
  switch (r.AH()) {
    case 0x19:  // current drive in AL
      r.SetAL(dos::CurrentDrive());
      break;
    case 0x36:  // free space of drive DL
      FreeSpaceService(r);
      break;
    case 0x3C:  // create or truncate a file
      CreateService(r);
      break;
    case 0x3D:  // open a file or device
      OpenService(r);
      break;
    case 0x3E:  // close handle BX
      Answer(r, dos::Close(r.bx));
      break;
    case 0x3F:  // read from a handle
      ReadService(r);
      break;
    case 0x40:  // write to a handle
      WriteService(r);
      break;
    case 0x41:  // erase the file DS:DX
      Answer(r, dos::Erase(NameAtDsDx(r)));
      break;
    case 0x42:  // move the file position
      SeekService(r);
      break;
    case 0x43:  // file attributes
      AttributesService(r);
      break;
    case 0x44:  // device information
      IoctlService(r);
      break;
    case 0x45:  // duplicate a handle
      DuplicateService(r);
      break;
    case 0x4A:  // resize memory block
      ResizeBlockService(r);
      break;
    case 0x4C:  // terminate with exit code AL
      dos::Terminate(r.AL());
    default:  // not offered
      Answer(r, dos::kInvalidFunction);
      break;
  }
}

}  // namespace pc
