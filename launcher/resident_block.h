// The swap core's record in the resident part of the program's memory:
// what a swapped run needs while the image is away (copies of the swap
// state, the DOS command tail and program path, the two file control blocks,
// the EXEC parameter block and a private stack). It lies in the PC's memory,
// byte for byte as DOS reads it, so it survives the child program.
#pragma once

#include <cstdint>

#include "pc/dos/process.h"
#include "pc/machine/machine.h"

namespace launcher {

// Numbers stored low byte first, as the PC keeps them.
struct Stored16 {
  uint8_t bytes[2];
  uint16_t Get() const { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }
  void Set(uint16_t v) {
    bytes[0] = static_cast<uint8_t>(v);
    bytes[1] = static_cast<uint8_t>(v >> 8);
  }
};
struct Stored32 {
  Stored16 low, high;
  uint32_t Get() const { return low.Get() | (uint32_t{high.Get()} << 16); }
  void Set(uint32_t v) {
    low.Set(static_cast<uint16_t>(v));
    high.Set(static_cast<uint16_t>(v >> 16));
  }
};
// A far address: offset, then segment.
struct StoredFar {
  Stored16 offset, segment;
  pc::FarPtr Get() const { return {segment.Get(), offset.Get()}; }
  void Set(pc::FarPtr p) {
    offset.Set(p.offset);
    segment.Set(p.segment);
  }
};

// The DOS EXEC parameter block of a load and run.
struct ExecBlock {
  Stored16 environmentSegment;
  StoredFar commandTail;
  StoredFar fcb1;
  StoredFar fcb2;
};

constexpr int kTailBufferBytes = 128;  // count, up to 126 characters, CR
constexpr int kPathBufferBytes = 64;   // up to 63 characters, NUL
// The longest program path a swapped run takes whole.
constexpr int kResidentPathChars = kPathBufferBytes - 1;
constexpr int kFcbBytes = 16;
constexpr int kResidentStackBytes = 128;

struct ResidentBlock {
  uint8_t emsDeviceName[9];  // "EMMXXXX0" and a NUL
  uint8_t imageInEms;        // 1: the last swap-out went to EMS, 0: to the file
  Stored32 imageBytes;
  Stored16 emsHandle;
  Stored16 emsFrameSegment;
  Stored16 swapFileHandle;
  Stored16 pspSegment;
  Stored16 status;
  Stored32 bytesLeft;
  StoredFar callerStack;  // the caller's SP, then SS
  Stored16 blockParagraphs;
  uint8_t tailBuffer[kTailBufferBytes];
  uint8_t pathBuffer[kPathBufferBytes];
  uint8_t fcb1[kFcbBytes];
  uint8_t fcb2[kFcbBytes];
  ExecBlock execBlock;
  uint8_t residentStack[kResidentStackBytes];
};
static_assert(alignof(ResidentBlock) == 1, "the record is bytes, as DOS reads it");

// Where the record lies: behind the entry routine and the swap core's
// resident code, in front of RunSwapped's, inside the 88h paragraphs
// counted from the program prefix.
constexpr uint16_t kResidentBlockOffset = 0x0600;
static_assert(kResidentBlockOffset + sizeof(ResidentBlock) <= pc::kResidentParagraphs * 16u,
              "the record lies in the resident part");

pc::FarPtr ResidentBlockAddress();  // in the running program's prefix segment
ResidentBlock& Resident();          // the record itself, in the PC's memory
// The far address of a field of the record.
pc::FarPtr ResidentAddress(const void* field);
// The top of the private stack, where it starts.
pc::FarPtr ResidentStackTop();

// The first step of a swapped run: the swap state into the record, the
// caller's stack remembered, the whole image still to copy (swap_run.cpp).
void CopyStateToResident(ResidentBlock& rb);

// The swap-out and swap-in copies between the image and the medium held,
// working only from the record (swap_copies.cpp). Each answers false when
// the medium fails; the caller decides what that means.
bool SwapOutToEms(ResidentBlock& rb);
bool SwapOutToFile(ResidentBlock& rb);
bool SwapInFromEms(ResidentBlock& rb);
bool SwapInFromFile(ResidentBlock& rb);

}  // namespace launcher
