// The state of the program in memory: where the loader put it, the blocks
// of its heap in use and its exit handler. The loader and the heap are in
// pc/dos/, the exit-handler chain in pc/machine/process_end.h.
#pragma once

#include <cstdint>

#include "pc/machine/machine.h"

namespace pc {

// Where the loader put things.
struct ProgramLayout {
  uint16_t pspSegment = 0;
  uint16_t environmentSegment = 0;
  uint16_t blockParagraphs = 0;  // the program's memory block, sized once at load
  FarPtr imageStart;             // first byte behind the resident part
  FarPtr bookDescriptor;
  FarPtr bookText;
  FarPtr fragmentTable;
  FarPtr data;  // the program's data: the runtime's variables come first
  FarPtr stackBottom, stackTop;
  FarPtr heapStart, heapEnd;
};

constexpr int kHeapBlocks = 128;

// A block of the program's heap in use: offset from the heap start and size.
struct HeapBlock {
  uint16_t offset = 0;
  uint16_t bytes = 0;
};

// The program's exit handler: one installed handler; each reinstalls the one it replaced.
using ExitHandler = void (*)();

// The DOS memory arena, the program as loaded, its heap and its exit chain.
struct ProcessState {
  uint16_t firstMcb = 0;  // the segment of the first memory control block
  bool loaded = false;
  ProgramLayout layout;
  HeapBlock heapBlocks[kHeapBlocks] = {};  // in use, in order of offset
  int heapBlockCount = 0;
  ExitHandler exitHandler = nullptr;
};

}  // namespace pc
