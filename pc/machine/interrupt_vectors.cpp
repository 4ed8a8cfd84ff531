// The interrupt vector table: 256 far addresses at 0000:0000, set at power
// on to the BIOS's and DOS's handlers; the runtime's table of the vectors it
// took over, kept in the program's data so that it moves with the image.

#include "pc/machine/interrupt_vectors.h"

#include "pc/machine/machine_state.h"

namespace pc {
namespace {

constexpr uint16_t kBiosSegment = 0xF000;
constexpr uint16_t kDosSegment = 0x0116;  // the kernel's code, below the arena
constexpr uint16_t kBiosIret = 0xFF53;    // the BIOS's lone IRET for unused vectors

FarPtr VectorSlot(uint8_t vector) {
  return {0, static_cast<uint16_t>(vector * 4)};
}

// Where the runtime keeps the value of taken vector i.
FarPtr SavedSlot(int i) {
  return Advance(M().process.layout.data, static_cast<uint16_t>(i * 4));
}

}  // namespace

void VectorTableInit() {
  for (int v = 0; v < 256; ++v) {
    FarPtr handler{kBiosSegment, kBiosIret};
    if (v < 0x20 || (v >= 0x70 && v <= 0x77)) {
      handler = {kBiosSegment, static_cast<uint16_t>(0xE000 + v * 8)};
    } else if (v < 0x40) {
      handler = {kDosSegment, static_cast<uint16_t>(0x0400 + v * 8)};
    }
    dos::SetVector(static_cast<uint8_t>(v), handler);
  }
}

FarPtr ProgramHandler(int i) {
  return {M().process.layout.imageStart.segment, static_cast<uint16_t>(0x0010 * (i + 1))};
}

void TakeOverVectors() {
  for (int i = 0; i < kTakenVectorCount; ++i) {
    WriteFarPtr(SavedSlot(i), dos::GetVector(kTakenVectors[i]));
    dos::SetVector(kTakenVectors[i], ProgramHandler(i));
  }
}

void SwapVectors() {
  for (int i = 0; i < kTakenVectorCount; ++i) {
    const FarPtr current = dos::GetVector(kTakenVectors[i]);
    dos::SetVector(kTakenVectors[i], ReadFarPtr(SavedSlot(i)));
    WriteFarPtr(SavedSlot(i), current);
  }
}

namespace dos {

void SetVector(uint8_t vector, FarPtr handler) {
  WriteFarPtr(VectorSlot(vector), handler);
}

FarPtr GetVector(uint8_t vector) {
  return ReadFarPtr(VectorSlot(vector));
}

}  // namespace dos
}  // namespace pc
