// The launcher's records in the program's data in PC memory, behind the
// runtime's table of taken vectors: the directory entry of the last look-up
// (the disk transfer area) and the parts of an EXEC call that DOS reads.
#pragma once

#include <cstdint>

#include "pc/dos/process.h"
#include "pc/machine/machine.h"

namespace launcher {

constexpr uint16_t kLauncherArea = 0x0100;     // from the start of the program's data
constexpr uint16_t kFoundEntryRecord = 0x000;  // 43 bytes
constexpr uint16_t kExecPathRecord = 0x040;    // 80 bytes: 79 characters and a NUL
constexpr uint16_t kExecTailRecord = 0x090;    // 128 bytes: count, 126 characters, CR
constexpr uint16_t kExecFcb1Record = 0x110;    // 37 bytes
constexpr uint16_t kExecFcb2Record = 0x140;    // 37 bytes
constexpr uint16_t kExecBlockRecord = 0x170;   // 14 bytes

inline pc::FarPtr LauncherRecord(uint16_t record, uint16_t offset = 0) {
  const pc::FarPtr data = pc::Layout().data;
  return {data.segment, static_cast<uint16_t>(data.offset + kLauncherArea + record + offset)};
}

}  // namespace launcher
