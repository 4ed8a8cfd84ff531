// A swapped run: the swap state copied into the resident record, the image
// out to the medium held, the memory block shrunk to the resident part, the
// program run by DOS EXEC on the private stack, the block grown back and
// the image brought in; the ends of the process when it cannot come back.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "launcher/resident_block.h"
#include "launcher/swap_core.h"
#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/dos/memory_arena.h"
#include "pc/dos/psp.h"

namespace launcher {
namespace {

constexpr int kTailChars = kTailBufferBytes - 2;
constexpr uint8_t kBlockCannotGrow = 255;
constexpr uint8_t kFileNotReadBack = 254;
constexpr uint8_t kPageNotMapped = 253;

// The stack segment and pointer change with interrupts off, so that no
// interrupt finds half of the new stack.
void SwitchStack(pc::FarPtr top) {
  pc::DisableInterrupts();
  pc::SetStackPointer(top);
  pc::EnableInterrupts();
}

uint16_t BackToCaller(const ResidentBlock& rb) {
  SwitchStack(rb.callerStack.Get());
  return rb.status.Get();
}

// The arguments lie in memory that the shrink gives away: the path (63
// characters) and the tail (126, as DOS counts it) go into the record.
void CopyArguments(ResidentBlock& rb, const LenString& path, const LenString& commandTail) {
  const int pathChars = std::min<int>(path.length, kResidentPathChars);
  std::memcpy(rb.pathBuffer, path.text, pathChars);
  rb.pathBuffer[pathChars] = 0;
  const int tailChars = std::min<int>(commandTail.length, kTailChars);
  rb.tailBuffer[0] = static_cast<uint8_t>(tailChars);
  std::memcpy(rb.tailBuffer + 1, commandTail.text, tailChars);
  rb.tailBuffer[1 + tailChars] = pc::psp::kTailEnd;
}

// The EXEC parameter block: the viewer's own environment, the tail and the
// two FCBs that DOS parses from it, the second from where the first stopped.
void CompleteExecBlock(ResidentBlock& rb) {
  ExecBlock& exec = rb.execBlock;
  exec.environmentSegment.Set(pc::ReadWord({rb.pspSegment.Get(), pc::psp::kEnvironment}));
  exec.commandTail.Set(ResidentAddress(rb.tailBuffer));
  exec.fcb1.Set(ResidentAddress(rb.fcb1));
  exec.fcb2.Set(ResidentAddress(rb.fcb2));
  pc::FarPtr text = ResidentAddress(rb.tailBuffer + 1);
  uint16_t consumed = 0;
  pc::dos::ParseFileName(text, pc::dos::kParseSkipSeparators, exec.fcb1.Get(), &consumed);
  text.offset = static_cast<uint16_t>(text.offset + consumed);
  pc::dos::ParseFileName(text, pc::dos::kParseSkipSeparators, exec.fcb2.Get(), &consumed);
}

// From the shrink on, only the resident part is there: the record, the
// private stack and this code.
void RunFromResidentPart(ResidentBlock& rb) {
  CompleteExecBlock(rb);
  const auto* path = reinterpret_cast<const char*>(rb.pathBuffer);
  rb.status.Set(pc::dos::Exec(std::string_view(path), ResidentAddress(&rb.execBlock)));
  SwitchStack(ResidentStackTop());
  if (pc::dos::ResizeBlock(rb.pspSegment.Get(), rb.blockParagraphs.Get()) != 0) {
    pc::dos::Terminate(kBlockCannotGrow);
  }
  rb.bytesLeft.Set(rb.imageBytes.Get());
  if (rb.imageInEms == 1) {
    if (!SwapInFromEms(rb)) pc::dos::Terminate(kPageNotMapped);
  } else if (!SwapInFromFile(rb)) {
    pc::dos::Terminate(kFileNotReadBack);
  }
}

}  // namespace

void CopyStateToResident(ResidentBlock& rb) {
  rb.status.Set(1);
  rb.callerStack.Set(pc::StackPointer());
  rb.imageBytes.Set(static_cast<uint32_t>(swapCore.imageBytes));
  rb.emsHandle.Set(swapCore.emsHandle);
  rb.emsFrameSegment.Set(swapCore.emsFrameSegment);
  rb.swapFileHandle.Set(swapCore.swapFileHandle);
  rb.pspSegment.Set(pc::Layout().pspSegment);
  rb.bytesLeft.Set(rb.imageBytes.Get());
}

uint16_t RunSwapped(const LenString& path, const LenString& commandTail) {
  ResidentBlock& rb = Resident();
  CopyStateToResident(rb);
  const bool saved = swapCore.emsHeld    ? SwapOutToEms(rb)
                     : swapCore.fileHeld ? SwapOutToFile(rb)
                                         : false;
  if (!saved) return rb.status.Get();
  CopyArguments(rb, path, commandTail);
  const uint16_t psp = rb.pspSegment.Get();
  rb.blockParagraphs.Set(pc::ReadMcb(static_cast<uint16_t>(psp - 1)).paragraphs);
  SwitchStack(ResidentStackTop());
  // Refused, the shrink leaves the image where it was.
  if (pc::dos::ResizeBlock(psp, pc::kResidentParagraphs) != 0) return BackToCaller(rb);
  RunFromResidentPart(rb);
  return BackToCaller(rb);
}

}  // namespace launcher
