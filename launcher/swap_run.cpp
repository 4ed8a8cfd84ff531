// A swapped run: the swap state copied into the resident record, the image
// out to the medium held, the memory block shrunk to the resident part, the
// program run by DOS EXEC on the private stack, the block grown back and
// the image brought in; the ends of the process when it cannot come back.

#include "launcher/resident_block.h"
#include "launcher/swap_core.h"

namespace launcher {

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

}  // namespace launcher
