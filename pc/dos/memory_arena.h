// The DOS memory arena: the chain of memory control blocks (MCBs) from the
// first one to the top of conventional memory, one paragraph before each
// block: type 'M' (more follow) or 'Z' (the last), owner, size, name.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint16_t kFirstMcbSegment = 0x0700;   // below: the DOS kernel, its buffers and COMMAND
constexpr uint16_t kMemoryTopSegment = 0xA000;  // the end of conventional memory
constexpr uint16_t kDosOwner = 0x0008;          // the owner word of the kernel's own blocks

struct Mcb {
  uint8_t type = 'Z';
  uint16_t owner = 0;       // PSP segment; 0: free
  uint16_t paragraphs = 0;  // the size of the block behind the MCB
};

Mcb ReadMcb(uint16_t segment);
void WriteMcb(uint16_t segment, const Mcb& mcb, const char* name = nullptr);

// A free block at mcbSegment takes in the free blocks right behind it; a
// block in use is left as it is.
void MergeFreeBehind(uint16_t mcbSegment);

}  // namespace pc
