// DOS EXEC: the program file found by its DOS name, the child's memory (the
// largest free block, filled with a pattern, with a program prefix copied
// from the parent's as DOS builds one), the child run (a program installed
// in the machine, or the host program through the front end), and its end:
// handles closed, memory freed, the parent's prefix and transfer area back.

#include "pc/dos/exec.h"

#include <cstring>
#include <vector>

#include "pc/dos/dos.h"
#include "pc/dos/kernel.h"
#include "pc/dos/memory_arena.h"
#include "pc/dos/process.h"
#include "pc/dos/psp.h"
#include "pc/machine/machine_state.h"
#include "pc/posix/host_files.h"
#include "pc/posix/host_process.h"

namespace pc {
namespace {

constexpr uint16_t kFcbCopyBytes = 16;

const InProcessProgram* InstalledProgram(const std::string& fileName) {
  const ExecState& exec = M().exec;
  for (int i = 0; i < exec.programCount; ++i) {
    if (SameDosName(exec.programs[i].fileName, fileName)) return &exec.programs[i];
  }
  return nullptr;
}

// The largest free block of the arena, free neighbours joined first; its
// MCB in *mcb (0 when there is none). False when the chain is broken.
bool LargestFreeBlock(uint16_t* mcb, uint16_t* paragraphs) {
  *mcb = 0;
  *paragraphs = 0;
  uint16_t at = M().process.firstMcb;
  if (at == 0) return true;
  for (int guard = 0; guard < 4096; ++guard) {
    MergeFreeBehind(at);
    const Mcb m = ReadMcb(at);
    if (m.type != 'M' && m.type != 'Z') return false;
    if (m.owner == 0 && m.paragraphs > *paragraphs) {
      *mcb = at;
      *paragraphs = m.paragraphs;
    }
    if (m.type == 'Z') return true;
    const uint32_t next = uint32_t{at} + m.paragraphs + 1;
    if (next >= kMemoryTopSegment) return false;
    at = static_cast<uint16_t>(next);
  }
  return false;
}

// The eight-character block name: the file name without its extension.
std::string BlockName(const std::string& fileName) {
  std::string name = fileName.substr(0, fileName.find('.'));
  if (name.size() > 8) name.resize(8);
  for (char& c : name) c = DosUpper(c);
  return name;
}

// A prefix for the child at psp, as DOS makes one: the parent's copied, the
// inherited handles counted once more, then the child's own fields.
void BuildChildPrefix(uint16_t psp, uint16_t blockEnd, FarPtr parameterBlock) {
  const uint16_t parent = CurrentPsp();
  if (parent != 0) std::memmove(Host({psp, 0}), Host({parent, 0}), 256);
  WriteWord({psp, psp::kBlockTop}, blockEnd);
  WriteWord({psp, psp::kParent}, parent);
  for (uint16_t h = 0; h < kHandleCount; ++h) {
    const uint8_t index = ReadByte(HandleSlot(psp, h));
    if (index == psp::kFreeHandle) continue;
    SystemFile* file = index < kSystemFiles ? &M().dos.files[index] : nullptr;
    if (file == nullptr || file->references == 0) {
      WriteByte(HandleSlot(psp, h), psp::kFreeHandle);
    } else {
      ++file->references;
    }
  }
  uint16_t environment = ReadWord(Advance(parameterBlock, dos::kExecEnvironment));
  if (environment == 0 && parent != 0) environment = ReadWord({parent, psp::kEnvironment});
  WriteWord({psp, psp::kEnvironment}, environment);
  WriteWord({psp, psp::kHandleTableSize}, kHandleCount);
  WriteWord({psp, psp::kHandleTable}, psp::kHandles);
  WriteWord({psp, static_cast<uint16_t>(psp::kHandleTable + 2)}, psp);
  const FarPtr fcb1 = ReadFarPtr(Advance(parameterBlock, dos::kExecFcb1));
  const FarPtr fcb2 = ReadFarPtr(Advance(parameterBlock, dos::kExecFcb2));
  for (uint16_t i = 0; i < kFcbCopyBytes; ++i) {
    WriteByte({psp, static_cast<uint16_t>(psp::kFcb1 + i)}, ReadByte(Advance(fcb1, i)));
    WriteByte({psp, static_cast<uint16_t>(psp::kFcb2 + i)}, ReadByte(Advance(fcb2, i)));
  }
  // The tail: its count (at most 126), the characters, a CR.
  const FarPtr tail = ReadFarPtr(Advance(parameterBlock, dos::kExecTail));
  uint8_t count = ReadByte(tail);
  if (count > psp::kTailLimit) count = psp::kTailLimit;
  WriteByte({psp, psp::kTail}, count);
  for (uint16_t i = 1; i <= count; ++i)
    WriteByte({psp, static_cast<uint16_t>(psp::kTail + i)}, ReadByte(Advance(tail, i)));
  WriteByte({psp, static_cast<uint16_t>(psp::kTail + 1 + count)}, psp::kTailEnd);
}

// A host start error as DOS EXEC reports it.
uint16_t StartError(int error) {
  if (host::IsMissing(error)) return dos::kFileNotFound;
  if (host::IsNotDirectory(error)) return dos::kPathNotFound;
  if (host::IsAccessError(error)) return dos::kAccessDenied;
  if (host::IsNotRunnable(error)) return dos::kBadFormat;
  if (host::IsNoMemory(error)) return dos::kNotEnoughMemory;
  return dos::kGeneralFailure;
}

// The child's end: the handles it holds closed, its memory given back.
void EndChild(uint16_t psp, uint16_t mcb) {
  for (uint16_t h = 0; h < kHandleCount; ++h) {
    if (ReadByte(HandleSlot(psp, h)) != psp::kFreeHandle) dos::Close(h);
  }
  Mcb block = ReadMcb(mcb);
  block.owner = 0;
  WriteMcb(mcb, block, "");
  MergeFreeBehind(mcb);
}

}  // namespace

bool InstallProgram(const InProcessProgram& program) {
  ExecState& exec = M().exec;
  if (exec.programCount >= kInProcessPrograms) return false;
  exec.programs[exec.programCount++] = program;
  return true;
}

uint16_t CurrentPsp() {
  if (M().exec.childPsp != 0) return M().exec.childPsp;
  return M().process.loaded ? M().process.layout.pspSegment : 0;
}

namespace dos {

uint16_t GetPsp() {
  return CurrentPsp();
}

uint16_t Exec(std::string_view path, FarPtr parameterBlock) {
  ResolvedName resolved;
  const uint16_t error = ResolveDosName(path, &resolved);
  if (error != 0) return error == kInvalidDrive ? kPathNotFound : error;
  if (resolved.device != DeviceKind::kNone) return kAccessDenied;
  const host::PathInfo info = host::StatPath(resolved.hostPath);
  if (info.kind == host::PathKind::kMissing) return kFileNotFound;
  if (info.kind != host::PathKind::kFile) return kAccessDenied;

  const std::string fileName = LastPartOf(resolved.hostPath, '/');
  const InProcessProgram* program = InstalledProgram(fileName);
  if (program != nullptr && program->startError != 0) return program->startError;
  if (program == nullptr && !host::IsRunnableFile(resolved.hostPath)) return kAccessDenied;
  const uint32_t needed = uint32_t{psp::kParagraphs} +
                          (program != nullptr ? program->paragraphs : kHostProgramParagraphs);

  uint16_t mcb = 0, paragraphs = 0;
  if (!LargestFreeBlock(&mcb, &paragraphs)) return kArenaTrashed;
  if (mcb == 0 || paragraphs < needed) return kNotEnoughMemory;

  // The child takes the whole block; its memory shows the pattern until it writes.
  const uint16_t psp = static_cast<uint16_t>(mcb + 1);
  const uint16_t blockEnd = static_cast<uint16_t>(psp + paragraphs);
  std::memset(Host({psp, 0}), kChildMemoryFill, uint32_t{paragraphs} * 16);
  Mcb block = ReadMcb(mcb);
  block.owner = psp;
  WriteMcb(mcb, block, BlockName(fileName).c_str());
  BuildChildPrefix(psp, blockEnd, parameterBlock);

  ExecState& exec = M().exec;
  const uint16_t parentChild = exec.childPsp;
  const FarPtr parentDta = M().dos.dta;
  const ExitHandler parentExit = M().process.exitHandler;
  exec.childPsp = psp;
  M().dos.dta = {psp, psp::kTail};
  M().process.exitHandler = nullptr;
  ++exec.childrenRun;
  auto back = [&] {
    EndChild(psp, mcb);
    exec.childPsp = parentChild;
    M().dos.dta = parentDta;
    M().process.exitHandler = parentExit;
  };

  uint16_t answer = 0;
  if (program != nullptr) {
    try {
      if (program->body) program->body();
    } catch (const ProcessEnded&) {
      // the child's own end: its terminate comes back here
    } catch (...) {
      back();
      throw;
    }
  } else {
    HostChild child;
    child.path = resolved.hostPath;
    child.arguments = CommandTailWords(psp);
    child.workingDirectory = CurrentHostDirectory(M().dos.currentDrive);
    const HostChildEnd end = RunHostChild(child);
    if (end.startError != 0) answer = StartError(end.startError);
  }
  back();
  return answer;
}

}  // namespace dos
}  // namespace pc
