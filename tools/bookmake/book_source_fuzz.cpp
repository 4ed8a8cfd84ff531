// Fuzz target for what bookmake reads from outside: any book source is either
// refused with a message or becomes two blocks of the exact size whose line
// table stays inside the text block and ends every line with a CR, and whose
// text lines never begin the way a run line does, and which hold neither
// carrier tag.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/book_blocks.h"
#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/source_parser.h"
#include "viewer/book_carrier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  bookmake::Book book;
  bookmake::Problem problem;
  std::string_view source(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> blocks;
  if (!bookmake::ParseSource(source, book, problem) ||
      !bookmake::BuildBlocks(book, viewer::CarrierFragmentTable(), blocks, problem)) {
    if (problem.message.empty()) std::abort();
    return 0;
  }
  if (blocks.size() != book_sizes::kBlockBytes) std::abort();
  for (const char* tag : {viewer::kBookBlocksTag, viewer::kFragmentsTag})
    if (std::search(blocks.begin(), blocks.end(), tag, tag + viewer::kTagBytes) != blocks.end())
      std::abort();
  unsigned lineCount = blocks[0x09A6] | (blocks[0x09A7] << 8);
  if (lineCount != book.lines.size()) std::abort();
  for (unsigned n = 1; n <= lineCount; ++n) {
    unsigned offset = blocks[0x09A6 + 2 * n] | (blocks[0x09A7 + 2 * n] << 8);
    unsigned next = n < lineCount ? (blocks[0x09A8 + 2 * n] | (blocks[0x09A9 + 2 * n] << 8)) : 0;
    if (offset >= book_sizes::kTextBytes) std::abort();
    if (n < lineCount && (next <= offset || blocks[book_sizes::kDescriptorBytes + next - 1] != 13))
      std::abort();
    // A text line reads as one on the screen too: no run-line byte first,
    // nor, in a packed book, right behind the verbatim marker.
    const bookmake::BookLine& line = book.lines[n - 1];
    bool text =
        line.kind == bookmake::LineKind::kPlain || line.kind == bookmake::LineKind::kVerbatim;
    std::size_t first = book_sizes::kDescriptorBytes + offset;
    if (book.packed && blocks[first] == 1 && first + 1 < blocks.size()) ++first;
    if (text && (blocks[first] == 0 || blocks[first] == 27)) std::abort();
  }
  return 0;
}
