// The EMS driver: expanded memory in 16 KiB logical pages that handles own,
// seen through a page frame of four physical pages in the upper part of the
// 1 MiB. The program reaches it through INT 67h (and finds it by opening the
// device EMMXXXX0); the typed routines here answer the driver's status byte
// and serve the interrupt, the tests and the hosts.
#pragma once

#include <cstdint>

#include "pc/machine/ems_state.h"
#include "pc/machine/machine.h"

namespace pc {

constexpr uint16_t kEmsFrameSegment = 0xD000;  // physical page 0; pages 1-3 follow
constexpr uint32_t kEmsPageBytes = 16384;
constexpr uint16_t kEmsUnmap = 0xFFFF;  // the logical page that unmaps a physical one

// The status the driver answers in AH: 0 for success.
constexpr uint8_t kEmsOk = 0x00;
constexpr uint8_t kEmsSoftwareFault = 0x80;  // the driver cannot do it (no page frame...)
constexpr uint8_t kEmsHardwareFault = 0x81;  // the expanded memory failed
constexpr uint8_t kEmsInvalidHandle = 0x83;
constexpr uint8_t kEmsUnknownFunction = 0x84;
constexpr uint8_t kEmsNoFreeHandle = 0x85;
constexpr uint8_t kEmsMapContextHeld = 0x86;  // a saved page map still holds the handle
constexpr uint8_t kEmsMorePagesThanAll = 0x87;
constexpr uint8_t kEmsMorePagesThanFree = 0x88;
constexpr uint8_t kEmsZeroPages = 0x89;
constexpr uint8_t kEmsLogicalPageRange = 0x8A;
constexpr uint8_t kEmsPhysicalPageRange = 0x8B;
constexpr uint8_t kEmsMapAlreadySaved = 0x8D;
constexpr uint8_t kEmsNoMapSaved = 0x8E;

namespace ems {

uint8_t PageFrameSegment(uint16_t* segment);                                   // 41h
uint8_t AllocatePages(uint16_t pages, uint16_t* handle);                       // 43h
uint8_t MapPage(uint8_t physicalPage, uint16_t logicalPage, uint16_t handle);  // 44h
uint8_t FreePages(uint16_t handle);                                            // 45h
uint8_t SavePageMap(uint16_t handle);                                          // 47h
uint8_t RestorePageMap(uint16_t handle);                                       // 48h

// For hosts and tests: the pages allocated to handles now.
uint16_t PagesInUse();

}  // namespace ems
}  // namespace pc
