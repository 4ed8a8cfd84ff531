// The run facility: the EXEC call's records written into the launcher's
// area of the program's data (ASCIIZ path; command tail with its count and
// CR; two FCBs filled by DOS 29h from the tail; the parameter block with the
// program's environment), then DOS 4B00h.

#include "launcher/program_exec.h"

#include <string>

#include "launcher/launcher_memory.h"
#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/dos/psp.h"

namespace launcher {
namespace {

constexpr int kPathChars = 79;
constexpr uint16_t kFcbBytes = 37;

}  // namespace

uint16_t ExecProgram(const LenString& path, const LenString& tail) {
  if (path.length > kPathChars) return pc::dos::kFileNotFound;
  for (int i = 1; i <= path.length; ++i)
    pc::WriteByte(LauncherRecord(kExecPathRecord, static_cast<uint16_t>(i - 1)), path.At(i));
  pc::WriteByte(LauncherRecord(kExecPathRecord, path.length), 0);

  const LenString words = Left(tail, pc::psp::kTailLimit);
  pc::WriteByte(LauncherRecord(kExecTailRecord), words.length);
  for (int i = 1; i <= words.length; ++i)
    pc::WriteByte(LauncherRecord(kExecTailRecord, static_cast<uint16_t>(i)), words.At(i));
  pc::WriteByte(LauncherRecord(kExecTailRecord, static_cast<uint16_t>(words.length + 1)),
                pc::psp::kTailEnd);

  for (uint16_t i = 0; i < kFcbBytes; ++i) {
    pc::WriteByte(LauncherRecord(kExecFcb1Record, i), 0);
    pc::WriteByte(LauncherRecord(kExecFcb2Record, i), 0);
  }
  uint16_t first = 0, second = 0;
  pc::dos::ParseFileName(LauncherRecord(kExecTailRecord, 1), pc::dos::kParseSkipSeparators,
                         LauncherRecord(kExecFcb1Record), &first);
  pc::dos::ParseFileName(LauncherRecord(kExecTailRecord, static_cast<uint16_t>(1 + first)),
                         pc::dos::kParseSkipSeparators, LauncherRecord(kExecFcb2Record), &second);

  const pc::FarPtr block = LauncherRecord(kExecBlockRecord);
  pc::WriteWord(LauncherRecord(kExecBlockRecord, pc::dos::kExecEnvironment),
                pc::ReadWord({pc::dos::GetPsp(), pc::psp::kEnvironment}));
  pc::WriteFarPtr(LauncherRecord(kExecBlockRecord, pc::dos::kExecTail),
                  LauncherRecord(kExecTailRecord));
  pc::WriteFarPtr(LauncherRecord(kExecBlockRecord, pc::dos::kExecFcb1),
                  LauncherRecord(kExecFcb1Record));
  pc::WriteFarPtr(LauncherRecord(kExecBlockRecord, pc::dos::kExecFcb2),
                  LauncherRecord(kExecFcb2Record));
  return pc::dos::Exec(ToStd(path), block);
}

}  // namespace launcher
