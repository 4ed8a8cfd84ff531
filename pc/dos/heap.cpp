// The program's heap: a first-fit allocator over the 4,000 bytes at the end
// of the program's block, which holds the window stack's records and saved
// cells. The blocks in use are kept in order of their place in the heap.

#include "pc/dos/process.h"
#include "pc/machine/machine_state.h"

namespace pc {
namespace {

constexpr uint16_t kGranule = 8;  // every block is a multiple of 8 bytes

uint16_t Rounded(uint16_t bytes) {
  return static_cast<uint16_t>((bytes + kGranule - 1) / kGranule * kGranule);
}

}  // namespace

FarPtr HeapAlloc(uint16_t bytes) {
  ProcessState& p = M().process;
  if (!p.loaded || bytes == 0 || bytes > kHeapBytes || p.heapBlockCount == kHeapBlocks) return {};
  const uint16_t size = Rounded(bytes);
  uint16_t start = 0;
  int at = 0;
  for (; at < p.heapBlockCount; ++at) {
    if (p.heapBlocks[at].offset - start >= size) break;
    start = static_cast<uint16_t>(p.heapBlocks[at].offset + p.heapBlocks[at].bytes);
  }
  if (start + size > kHeapBytes) return {};
  for (int i = p.heapBlockCount; i > at; --i) p.heapBlocks[i] = p.heapBlocks[i - 1];
  p.heapBlocks[at] = HeapBlock{start, size};
  ++p.heapBlockCount;
  return {p.layout.heapStart.segment, start};
}

// A pointer that is not a block of the heap is left alone.
void HeapFree(FarPtr block, uint16_t /*bytes*/) {
  ProcessState& p = M().process;
  if (!p.loaded) return;
  const uint32_t base = Linear(p.layout.heapStart);
  const uint32_t at = Linear(block);
  if (at < base || at >= base + kHeapBytes) return;
  const uint16_t offset = static_cast<uint16_t>(at - base);
  for (int i = 0; i < p.heapBlockCount; ++i) {
    if (p.heapBlocks[i].offset != offset) continue;
    for (int k = i; k + 1 < p.heapBlockCount; ++k) p.heapBlocks[k] = p.heapBlocks[k + 1];
    --p.heapBlockCount;
    return;
  }
}

FarPtr HeapTop() {
  const ProcessState& p = M().process;
  if (p.heapBlockCount == 0) return p.layout.heapStart;
  const HeapBlock& last = p.heapBlocks[p.heapBlockCount - 1];
  return {p.layout.heapStart.segment, static_cast<uint16_t>(last.offset + last.bytes)};
}

}  // namespace pc
