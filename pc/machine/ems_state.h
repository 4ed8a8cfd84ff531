// The state of the EMS driver: the stored pages and who owns them, the
// handles with their saved page maps, what the page frame shows, and the
// faults a test can ask it to show. The driver itself is in pc/ems/.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

constexpr int kEmsPhysicalPages = 4;
constexpr int kEmsHandles = 64;  // handle 0 belongs to the driver itself

// Which logical page of which handle a physical page shows.
struct EmsMapping {
  bool mapped = false;
  uint16_t handle = 0;
  uint16_t logicalPage = 0;
};

struct EmsHandleState {
  bool used = false;
  std::vector<uint16_t> pages;  // the stored page behind each logical page
  bool mapSaved = false;
  EmsMapping savedMap[kEmsPhysicalPages];
};

// Faults a test can switch on.
struct EmsFaults {
  bool refuseAllocation = false;  // every allocation answers "not enough free pages"
  bool noPageFrame = false;       // the driver offers no page frame
  // Counting from 1, the map call of this number and every later one fails
  // as broken memory does; 0: off.
  uint32_t mapFailsAt = 0;
  uint32_t maps = 0;  // map calls so far
};

struct EmsState {
  bool present = false;
  uint16_t totalPages = 0;
  std::vector<bool> pageUsed;  // by stored page
  std::vector<uint8_t> store;  // the stored pages, grown as pages come into use
  EmsHandleState handles[kEmsHandles];
  EmsMapping frame[kEmsPhysicalPages];
  EmsFaults faults;
};

}  // namespace pc
