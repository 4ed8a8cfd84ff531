// The place of the swap core's record in the resident part: a fixed offset
// in the program prefix's segment, reached in the PC's memory.

#include "launcher/resident_block.h"

namespace launcher {

pc::FarPtr ResidentBlockAddress() {
  return {pc::Layout().pspSegment, kResidentBlockOffset};
}

ResidentBlock& Resident() {
  return *reinterpret_cast<ResidentBlock*>(pc::Host(ResidentBlockAddress()));
}

pc::FarPtr ResidentAddress(const void* field) {
  const auto* base = reinterpret_cast<const uint8_t*>(&Resident());
  const auto offset = static_cast<uint16_t>(static_cast<const uint8_t*>(field) - base);
  return {ResidentBlockAddress().segment, static_cast<uint16_t>(kResidentBlockOffset + offset)};
}

pc::FarPtr ResidentStackTop() {
  const ResidentBlock& rb = Resident();
  return ResidentAddress(rb.residentStack + kResidentStackBytes);
}

}  // namespace launcher
