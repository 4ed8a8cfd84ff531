// The sizes of what carries a book in every copy of the program: the
// descriptor block, the text block and the fragment table. The loader that
// places them in memory, the viewer that reads them, the carrier that holds
// them in the executable and the book maker all take them from here.
#pragma once

#include <cstdint>

namespace book_sizes {

constexpr uint32_t kDescriptorBytes = 36960;
constexpr uint32_t kTextBytes = 64512;
// The two blocks as they follow each other: descriptor, then text.
constexpr uint32_t kBlockBytes = kDescriptorBytes + kTextBytes;
static_assert(kBlockBytes == 101472);

// The fragment table: 128 slots, each a length byte and 6 characters.
constexpr int kFragmentCount = 128;
constexpr int kFragmentChars = 6;
constexpr uint32_t kFragmentTableBytes = kFragmentCount * (1 + kFragmentChars);

}  // namespace book_sizes
