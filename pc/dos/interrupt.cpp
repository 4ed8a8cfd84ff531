// INT 21h, the DOS kernel's entry: a switch on the function in AH, one typed
// routine per service, the registers read and answered as DOS does.

#include <string>

#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/dos/process.h"
#include "pc/machine/interrupt_vectors.h"
#include "pc/machine/machine_state.h"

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
    const uint8_t ch = ReadByte(Advance(p, i));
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

// AH=1Bh: AL sectors per cluster, CX bytes per sector, DX clusters, DS:BX
// the media byte; AL FFh when the drive is not there.
void AllocationInfoService(Registers& r) {
  uint8_t sectors = 0;
  uint16_t bytes = 0, clusters = 0;
  FarPtr media;
  if (dos::AllocationInfo(&sectors, &bytes, &clusters, &media) != 0) {
    r.SetAL(0xFF);
    return;
  }
  r.SetAL(sectors);
  r.cx = bytes;
  r.dx = clusters;
  r.ds = media.segment;
  r.bx = media.offset;
}

// AH=29h: DS:SI the text, ES:DI the FCB, AL the control bits; AL the
// answer, SI behind what was read.
void ParseFileNameService(Registers& r) {
  uint16_t consumed = 0;
  r.SetAL(dos::ParseFileName({r.ds, r.si}, r.AL(), {r.es, r.di}, &consumed));
  r.si = static_cast<uint16_t>(r.si + consumed);
}

// AH=2Ah: CX the year, DH the month, DL the day, AL the day of the week.
void DateService(Registers& r) {
  const dos::Date date = dos::GetDate();
  r.cx = date.year;
  r.SetDH(date.month);
  r.SetDL(date.day);
  r.SetAL(date.weekday);
}

// AH=3Ch: DS:DX the name, CX the attributes; AX the handle.
void CreateService(Registers& r) {
  uint16_t handle = 0;
  const uint16_t error = dos::Create(NameAtDsDx(r), r.CL(), &handle);
  if (error == 0) r.ax = handle;
  Answer(r, error);
}

// AH=5Bh: DS:DX the name, CX the attributes; AX the handle of the new file.
void CreateNewService(Registers& r) {
  uint16_t handle = 0;
  const uint16_t error = dos::CreateNew(NameAtDsDx(r), r.CL(), &handle);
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

// AH=47h: DL the drive (0 the default), DS:SI 64 bytes for the directory.
void CurrentDirectoryService(Registers& r) {
  std::string directory;
  const uint16_t error = dos::GetCurrentDirectory(r.DL(), &directory);
  if (error == 0) {
    for (size_t i = 0; i <= directory.size() && i < kDosPathLimit; ++i) {
      const uint8_t ch = i < directory.size() ? static_cast<uint8_t>(directory[i]) : 0;
      WriteByte(Advance({r.ds, r.si}, i), ch);
    }
    r.ax = 0x0100;
  }
  Answer(r, error);
}

// AH=4Ah: ES the block, BX the paragraphs wanted; BX the largest possible on error 8.
void ResizeBlockService(Registers& r) {
  uint16_t largest = 0;
  const uint16_t error = dos::ResizeBlock(r.es, r.bx, &largest);
  if (error == dos::kNotEnoughMemory) r.bx = largest;
  Answer(r, error);
}

// AH=4Bh: AL 0 loads and runs DS:DX with the parameter block at ES:BX.
void ExecService(Registers& r) {
  if (r.AL() != 0) {
    Answer(r, dos::kInvalidFunction);
    return;
  }
  Answer(r, dos::Exec(NameAtDsDx(r), {r.es, r.bx}));
}

}  // namespace

void DosInterrupt(Registers& r) {
  switch (r.AH()) {
    case 0x0E:  // select drive DL; AL the number of drive letters
      r.SetAL(dos::SelectDrive(r.DL()));
      break;
    case 0x19:  // current drive in AL
      r.SetAL(dos::CurrentDrive());
      break;
    case 0x1A:  // the disk transfer area at DS:DX
      dos::SetDta({r.ds, r.dx});
      break;
    case 0x1B:  // allocation information of the default drive
      AllocationInfoService(r);
      break;
    case 0x25:  // vector AL := DS:DX
      dos::SetVector(r.AL(), {r.ds, r.dx});
      break;
    case 0x29:  // parse a file name into an FCB
      ParseFileNameService(r);
      break;
    case 0x2A:  // today's date
      DateService(r);
      break;
    case 0x2F:  // the disk transfer area in ES:BX
      r.es = dos::GetDta().segment;
      r.bx = dos::GetDta().offset;
      break;
    case 0x35:  // vector AL in ES:BX
      r.es = dos::GetVector(r.AL()).segment;
      r.bx = dos::GetVector(r.AL()).offset;
      break;
    case 0x36:  // free space of drive DL
      FreeSpaceService(r);
      break;
    case 0x3B:  // change directory to DS:DX
      Answer(r, dos::ChangeDirectory(NameAtDsDx(r)));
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
    case 0x47:  // current directory of drive DL
      CurrentDirectoryService(r);
      break;
    case 0x4A:  // resize memory block
      ResizeBlockService(r);
      break;
    case 0x4B:  // EXEC
      ExecService(r);
      break;
    case 0x4C:  // terminate with exit code AL
      dos::Terminate(r.AL());
    case 0x4E:  // find first: DS:DX the name, CX the attributes
      Answer(r, dos::FindFirst(NameAtDsDx(r), r.cx));
      break;
    case 0x5B:  // create a new file, failing when the name is taken
      CreateNewService(r);
      break;
    case 0x62:  // the current program prefix in BX
      r.bx = dos::GetPsp();
      break;
    default:  // not offered
      Answer(r, dos::kInvalidFunction);
      break;
  }
}

}  // namespace pc
