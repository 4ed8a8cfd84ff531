// A probe that carries the book blocks: prints the FNV-1a hash of the blocks
// and of the fragment table as it reads them at run time, and the title, so
// that a test sees which book a copy really carries.
#include <cstdint>
#include <cstdio>

#include "viewer/book_carrier.h"

namespace {

uint32_t Fnv1a(const uint8_t* bytes, uint32_t count) {
  uint32_t h = 2166136261u;
  for (uint32_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

}  // namespace

int main() {
  pc::ProgramImage image = viewer::CarrierImage();
  std::printf("%08x %08x ",
              Fnv1a(image.bookBlocks, book_sizes::kDescriptorBytes + book_sizes::kTextBytes),
              Fnv1a(image.fragmentTable, book_sizes::kFragmentTableBytes));
  std::fwrite(image.bookBlocks + 4, 1, image.bookBlocks[3], stdout);
  std::printf("\n");
  return 0;
}
