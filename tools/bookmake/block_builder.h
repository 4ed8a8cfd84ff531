// The two book blocks from a book: the descriptor (settings, names, line
// table, section table) and the text block, with every byte that no count
// covers filled with 49h and the text block's tail with blanks.
#pragma once

#include <cstdint>
#include <vector>

#include "base/book_sizes.h"
#include "tools/bookmake/book_model.h"

namespace bookmake {

// The descriptor block followed by the text block (101,472 bytes), packed
// against table (128 slots of 7 bytes) when the book is packed. False with a
// problem naming the source line and what is over when the book exceeds a
// limit of the layout; blocks is then left empty.
bool BuildBlocks(const Book& book, const uint8_t* table, std::vector<uint8_t>& blocks,
                 Problem& problem);

}  // namespace bookmake
