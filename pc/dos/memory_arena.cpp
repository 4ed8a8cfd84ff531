// The DOS memory arena and DOS function 4Ah, resize memory block: the chain
// of memory control blocks is walked from the first, a block shrinks by
// splitting off a free block and grows into the free block behind it.

#include "pc/dos/memory_arena.h"

#include <cstring>

#include "pc/dos/dos.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

bool ValidType(uint8_t type) {
  return type == 'M' || type == 'Z';
}

// Finds the MCB of the block at segment into found. Answers the DOS error:
// 0, kInvalidBlock when the chain has no such block, kArenaTrashed when the
// chain is broken.
uint16_t FindMcb(uint16_t segment, uint16_t& found) {
  uint16_t mcb = M().process.firstMcb;
  if (mcb == 0) return dos::kInvalidBlock;
  for (int guard = 0; guard < 4096; ++guard) {
    const Mcb m = ReadMcb(mcb);
    if (!ValidType(m.type)) return dos::kArenaTrashed;
    if (mcb + 1 == segment) {
      found = mcb;
      return 0;
    }
    if (m.type == 'Z') return dos::kInvalidBlock;
    const uint32_t next = uint32_t{mcb} + m.paragraphs + 1;
    if (next >= kMemoryTopSegment) return dos::kArenaTrashed;
    mcb = static_cast<uint16_t>(next);
  }
  return dos::kArenaTrashed;
}

}  // namespace

Mcb ReadMcb(uint16_t segment) {
  Mcb m;
  m.type = ReadByte({segment, 0});
  m.owner = ReadWord({segment, 1});
  m.paragraphs = ReadWord({segment, 3});
  return m;
}

void WriteMcb(uint16_t segment, const Mcb& mcb, const char* name) {
  WriteByte({segment, 0}, mcb.type);
  WriteWord({segment, 1}, mcb.owner);
  WriteWord({segment, 3}, mcb.paragraphs);
  if (name != nullptr) {
    for (uint16_t i = 0; i < 8; ++i) {
      const size_t length = std::strlen(name);
      WriteByte({segment, static_cast<uint16_t>(8 + i)},
                i < length ? static_cast<uint8_t>(name[i]) : 0);
    }
  }
}

void MergeFreeBehind(uint16_t mcbSegment) {
  Mcb m = ReadMcb(mcbSegment);
  if (m.owner != 0) return;
  while (m.type == 'M') {
    // A size that reaches past conventional memory is a broken chain: stop there.
    if (uint32_t{mcbSegment} + m.paragraphs + 1 >= kMemoryTopSegment) break;
    const uint16_t next = static_cast<uint16_t>(mcbSegment + m.paragraphs + 1);
    const Mcb n = ReadMcb(next);
    if (!ValidType(n.type) || n.owner != 0) break;
    m.type = n.type;
    m.paragraphs = static_cast<uint16_t>(m.paragraphs + n.paragraphs + 1);
    WriteMcb(mcbSegment, m);
  }
}

namespace dos {

// As DOS does: a block that cannot grow as far as asked grows as far as it
// can, and the answer is error 8 with the largest size possible.
uint16_t ResizeBlock(uint16_t segment, uint16_t paragraphs, uint16_t* largestAvailable) {
  uint16_t mcb = 0;
  if (const uint16_t error = FindMcb(segment, mcb); error != 0) return error;
  Mcb m = ReadMcb(mcb);
  // Free blocks behind this one join the space it may use.
  const uint16_t ownSize = m.paragraphs;
  const uint8_t ownType = m.type;
  uint16_t available = ownSize;
  uint8_t endType = ownType;
  if (ownType == 'M') {
    const uint16_t next = static_cast<uint16_t>(mcb + ownSize + 1);
    MergeFreeBehind(next);
    const Mcb n = ReadMcb(next);
    if (n.owner == 0 && ValidType(n.type)) {
      const uint32_t span = uint32_t{ownSize} + n.paragraphs + 1;
      if (mcb + 1 + span > kMemoryTopSegment) return kArenaTrashed;
      available = static_cast<uint16_t>(span);
      endType = n.type;
    }
  }
  uint16_t error = 0;
  uint16_t wanted = paragraphs;
  if (wanted > available) {
    if (largestAvailable != nullptr) *largestAvailable = available;
    error = kNotEnoughMemory;
    wanted = available;
  }
  if (wanted == ownSize && error == 0) return 0;
  // The block takes wanted paragraphs; what is left behind it becomes one free block.
  const uint16_t spanEnd = static_cast<uint16_t>(mcb + 1 + available);
  const uint16_t freeMcb = static_cast<uint16_t>(mcb + 1 + wanted);
  if (freeMcb < spanEnd) {
    m.type = 'M';
    m.paragraphs = wanted;
    WriteMcb(mcb, m);
    Mcb freeBlock;
    freeBlock.type = endType;
    freeBlock.owner = 0;
    freeBlock.paragraphs = static_cast<uint16_t>(spanEnd - freeMcb - 1);
    WriteMcb(freeMcb, freeBlock, "");
    MergeFreeBehind(freeMcb);
  } else {
    m.type = endType;
    m.paragraphs = wanted;
    WriteMcb(mcb, m);
  }
  return error;
}

}  // namespace dos
}  // namespace pc
