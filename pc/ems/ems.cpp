// The EMS driver: handles own logical pages of the expanded memory; a
// physical page of the frame shows one of them. The frame's bytes in the
// 1 MiB are the live copy of the page mapped there: a new mapping first puts
// them back into the stored page, then brings in the page now shown.

#include "pc/ems/ems.h"

#include <cstring>

#include "pc/machine/machine_state.h"

namespace pc {
namespace {

constexpr uint8_t kUnmappedFill = 0xFF;  // an empty window reads as no memory

uint8_t* FrameBytes(int physicalPage) {
  return Host({static_cast<uint16_t>(kEmsFrameSegment + physicalPage * (kEmsPageBytes / 16)), 0});
}

uint8_t* StoredPage(uint16_t stored) {
  return &M().ems.store[uint32_t{stored} * kEmsPageBytes];
}

bool ValidHandle(uint16_t handle) {
  return handle < kEmsHandles && M().ems.handles[handle].used;
}

// The window shows no page: it reads as no memory.
void Empty(int physicalPage) {
  M().ems.frame[physicalPage] = EmsMapping{};
  std::memset(FrameBytes(physicalPage), kUnmappedFill, kEmsPageBytes);
}

// The frame's bytes go back to the stored page they show; the window is then empty.
void PutBack(int physicalPage) {
  EmsState& ems = M().ems;
  const EmsMapping& m = ems.frame[physicalPage];
  if (m.mapped) {
    const uint16_t stored = ems.handles[m.handle].pages[m.logicalPage];
    std::memcpy(StoredPage(stored), FrameBytes(physicalPage), kEmsPageBytes);
  }
  Empty(physicalPage);
}

// A logical page lives in one window at a time: shown in a second one, it
// leaves the first, so that the stored page has one live copy.
void Show(int physicalPage, const EmsMapping& mapping) {
  PutBack(physicalPage);
  if (!mapping.mapped) return;
  EmsState& ems = M().ems;
  for (int p = 0; p < kEmsPhysicalPages; ++p) {
    const EmsMapping& other = ems.frame[p];
    if (other.mapped && other.handle == mapping.handle && other.logicalPage == mapping.logicalPage)
      PutBack(p);
  }
  const uint16_t stored = ems.handles[mapping.handle].pages[mapping.logicalPage];
  std::memcpy(FrameBytes(physicalPage), StoredPage(stored), kEmsPageBytes);
  ems.frame[physicalPage] = mapping;
}

// AH=41h: BX the segment of the page frame.
void PageFrameService(Registers& r) {
  uint16_t segment = 0;
  const uint8_t status = ems::PageFrameSegment(&segment);
  if (status == kEmsOk) r.bx = segment;
  r.SetAH(status);
}

// AH=43h: BX pages wanted; DX the new handle.
void AllocateService(Registers& r) {
  uint16_t handle = 0;
  const uint8_t status = ems::AllocatePages(r.bx, &handle);
  if (status == kEmsOk) r.dx = handle;
  r.SetAH(status);
}

}  // namespace

void EmsInit() {
  EmsState& ems = M().ems;
  ems = EmsState{};
  const unsigned pages = M().config.emsKilobytes / (kEmsPageBytes / 1024);
  ems.present = M().config.emsKilobytes > 0;
  ems.totalPages = static_cast<uint16_t>(pages > 0xFFFE ? 0xFFFE : pages);
  ems.pageUsed.assign(ems.totalPages, false);
  ems.handles[0].used = true;  // the driver's own handle, with no pages
  if (ems.present) {
    for (int p = 0; p < kEmsPhysicalPages; ++p) Empty(p);
  }
}

void EmsInterrupt(Registers& r) {
  if (!M().ems.present) return;  // no driver behind the vector
  switch (r.AH()) {
    case 0x41:  // the page frame's segment
      PageFrameService(r);
      break;
    case 0x43:  // allocate pages to a new handle
      AllocateService(r);
      break;
    case 0x44:  // map logical page BX of handle DX into physical page AL
      r.SetAH(ems::MapPage(r.AL(), r.bx, r.dx));
      break;
    case 0x45:  // free the pages of handle DX
      r.SetAH(ems::FreePages(r.dx));
      break;
    case 0x47:  // save the page map for handle DX
      r.SetAH(ems::SavePageMap(r.dx));
      break;
    case 0x48:  // restore the page map saved for handle DX
      r.SetAH(ems::RestorePageMap(r.dx));
      break;
    default:  // not offered
      r.SetAH(kEmsUnknownFunction);
      break;
  }
}

namespace ems {

uint8_t PageFrameSegment(uint16_t* segment) {
  *segment = 0;
  if (M().ems.faults.noPageFrame) return kEmsSoftwareFault;
  *segment = kEmsFrameSegment;
  return kEmsOk;
}

uint8_t AllocatePages(uint16_t pages, uint16_t* handle) {
  EmsState& ems = M().ems;
  *handle = 0;
  if (pages == 0) return kEmsZeroPages;
  if (pages > ems.totalPages) return kEmsMorePagesThanAll;
  if (ems.faults.refuseAllocation || pages > ems.totalPages - PagesInUse()) {
    return kEmsMorePagesThanFree;
  }
  uint16_t h = 1;
  while (h < kEmsHandles && ems.handles[h].used) ++h;
  if (h == kEmsHandles) return kEmsNoFreeHandle;
  EmsHandleState& owner = ems.handles[h];
  owner = EmsHandleState{};
  owner.used = true;
  for (uint16_t stored = 0; stored < ems.totalPages && owner.pages.size() < pages; ++stored) {
    if (ems.pageUsed[stored]) continue;
    ems.pageUsed[stored] = true;
    owner.pages.push_back(stored);
    const size_t end = (size_t{stored} + 1) * kEmsPageBytes;
    if (ems.store.size() < end) ems.store.resize(end, 0);
  }
  *handle = h;
  return kEmsOk;
}

uint8_t MapPage(uint8_t physicalPage, uint16_t logicalPage, uint16_t handle) {
  EmsState& ems = M().ems;
  if (!ValidHandle(handle)) return kEmsInvalidHandle;
  if (ems.faults.noPageFrame || physicalPage >= kEmsPhysicalPages) return kEmsPhysicalPageRange;
  if (logicalPage == kEmsUnmap) {
    PutBack(physicalPage);
    return kEmsOk;
  }
  if (logicalPage >= ems.handles[handle].pages.size()) return kEmsLogicalPageRange;
  if (FaultStrikes(ems.faults.mapFailsAt, &ems.faults.maps)) return kEmsHardwareFault;
  Show(physicalPage, EmsMapping{true, handle, logicalPage});
  return kEmsOk;
}

// A handle whose page map is still saved keeps its pages, as the driver
// would lose the saved context otherwise.
uint8_t FreePages(uint16_t handle) {
  EmsState& ems = M().ems;
  if (!ValidHandle(handle)) return kEmsInvalidHandle;
  EmsHandleState& owner = ems.handles[handle];
  if (owner.mapSaved) return kEmsMapContextHeld;
  for (int p = 0; p < kEmsPhysicalPages; ++p) {
    // The page goes away: nothing to put back.
    if (ems.frame[p].mapped && ems.frame[p].handle == handle) Empty(p);
  }
  for (uint16_t stored : owner.pages) ems.pageUsed[stored] = false;
  owner = EmsHandleState{};
  if (handle == 0) owner.used = true;  // the driver's own handle stays
  return kEmsOk;
}

uint8_t SavePageMap(uint16_t handle) {
  EmsState& ems = M().ems;
  if (!ValidHandle(handle)) return kEmsInvalidHandle;
  EmsHandleState& owner = ems.handles[handle];
  if (owner.mapSaved) return kEmsMapAlreadySaved;
  for (int p = 0; p < kEmsPhysicalPages; ++p) owner.savedMap[p] = ems.frame[p];
  owner.mapSaved = true;
  return kEmsOk;
}

uint8_t RestorePageMap(uint16_t handle) {
  EmsState& ems = M().ems;
  if (!ValidHandle(handle)) return kEmsInvalidHandle;
  EmsHandleState& owner = ems.handles[handle];
  if (!owner.mapSaved) return kEmsNoMapSaved;
  for (int p = 0; p < kEmsPhysicalPages; ++p) {
    const EmsMapping saved = owner.savedMap[p];
    // A page freed since the save is no longer there to show.
    const bool stillThere = saved.mapped && ValidHandle(saved.handle) &&
                            saved.logicalPage < ems.handles[saved.handle].pages.size();
    Show(p, stillThere ? saved : EmsMapping{});
  }
  owner.mapSaved = false;
  return kEmsOk;
}

uint16_t PagesInUse() {
  uint16_t used = 0;
  for (bool u : M().ems.pageUsed) used = static_cast<uint16_t>(used + (u ? 1 : 0));
  return used;
}

}  // namespace ems
}  // namespace pc
