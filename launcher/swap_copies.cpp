// The swapped image's journeys: out to EMS through physical page 0 in 16 KiB
// pages with the page map saved around them, or out to the swap file in
// 32 KiB chunks from its start; and back the same way. They work from the
// resident record alone, as the image may be away while they run. Every
// copy moves words and then the odd last byte.

#include <algorithm>
#include <cstring>

#include "launcher/resident_block.h"
#include "launcher/swap_core.h"
#include "pc/dos/dos.h"
#include "pc/ems/ems.h"

namespace launcher {
namespace {

constexpr uint32_t kFileChunkBytes = 32768;

// Image offset as a far address whose offset stays below 16.
pc::FarPtr ImageAt(uint32_t offset) {
  const pc::FarPtr start = ImageStart();
  const uint32_t linear = pc::Linear(start) + offset;
  return {static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 15)};
}

// Both ranges lie inside the 1 MiB and their offsets stay below 64 KiB:
// the words move in the PC's memory as they are.
void MoveWords(pc::FarPtr from, pc::FarPtr to, uint32_t bytes) {
  const uint8_t* source = pc::Host(from);
  uint8_t* target = pc::Host(to);
  uint32_t i = 0;
  for (; i + 2 <= bytes; i += 2) std::memcpy(target + i, source + i, 2);
  if (i < bytes) target[i] = source[i];
}

uint8_t EmsCall(uint8_t function, const ResidentBlock& rb, uint16_t logicalPage = 0) {
  pc::Registers r;
  r.SetAH(function);
  r.SetAL(0);  // physical page 0
  r.bx = logicalPage;
  r.dx = rb.emsHandle.Get();
  pc::Interrupt(kEmsInterrupt, r);
  return r.AH();
}
uint8_t SavePageMap(const ResidentBlock& rb) {
  return EmsCall(0x47, rb);
}
uint8_t RestorePageMap(const ResidentBlock& rb) {
  return EmsCall(0x48, rb);
}
bool MapPage(const ResidentBlock& rb, uint16_t logicalPage) {
  return EmsCall(0x44, rb, logicalPage) == 0;
}

pc::FarPtr Frame(const ResidentBlock& rb) {
  return {rb.emsFrameSegment.Get(), 0};
}

bool RewindSwapFile(const ResidentBlock& rb) {
  uint32_t position = 0;
  return pc::dos::Seek(rb.swapFileHandle.Get(), pc::dos::kSeekStart, 0, &position) == 0;
}

// The image to or from the swap file from its start, in chunks: false at
// an error or a chunk that moved short.
using FileTransfer = uint16_t (*)(uint16_t handle, pc::FarPtr bytes, uint16_t count,
                                  uint16_t* done);
bool ImageThroughFile(ResidentBlock& rb, FileTransfer transfer) {
  if (!RewindSwapFile(rb)) return false;
  for (uint32_t k = 0; rb.bytesLeft.Get() != 0; ++k) {
    const auto n = static_cast<uint16_t>(std::min(rb.bytesLeft.Get(), kFileChunkBytes));
    uint16_t done = 0;
    if (transfer(rb.swapFileHandle.Get(), ImageAt(kFileChunkBytes * k), n, &done) != 0 ||
        done != n) {
      return false;
    }
    rb.bytesLeft.Set(rb.bytesLeft.Get() - n);
  }
  return true;
}

}  // namespace

bool SwapOutToEms(ResidentBlock& rb) {
  SavePageMap(rb);
  for (uint16_t k = 0; rb.bytesLeft.Get() != 0; ++k) {
    if (!MapPage(rb, k)) {
      RestorePageMap(rb);
      return false;
    }
    const uint32_t n = std::min(rb.bytesLeft.Get(), pc::kEmsPageBytes);
    MoveWords(ImageAt(pc::kEmsPageBytes * k), Frame(rb), n);
    rb.bytesLeft.Set(rb.bytesLeft.Get() - n);
  }
  RestorePageMap(rb);
  rb.imageInEms = 1;
  return true;
}

// The file's buffers and directory entry reach the disk when a duplicate
// of its handle is closed.
bool SwapOutToFile(ResidentBlock& rb) {
  if (!ImageThroughFile(rb, pc::dos::Write)) return false;
  rb.imageInEms = 0;
  uint16_t copy = 0;
  if (pc::dos::Duplicate(rb.swapFileHandle.Get(), &copy) == 0) pc::dos::Close(copy);
  return true;
}

bool SwapInFromEms(ResidentBlock& rb) {
  SavePageMap(rb);
  for (uint16_t k = 0; rb.bytesLeft.Get() != 0; ++k) {
    if (!MapPage(rb, k)) return false;
    const uint32_t n = std::min(rb.bytesLeft.Get(), pc::kEmsPageBytes);
    MoveWords(Frame(rb), ImageAt(pc::kEmsPageBytes * k), n);
    rb.bytesLeft.Set(rb.bytesLeft.Get() - n);
  }
  RestorePageMap(rb);
  return true;
}

bool SwapInFromFile(ResidentBlock& rb) {
  return ImageThroughFile(rb, pc::dos::Read);
}

}  // namespace launcher
