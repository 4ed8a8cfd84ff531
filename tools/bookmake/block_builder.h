// The two book blocks from a book: the descriptor (settings, names, line
// table, section table) and the text block, with every byte that no count
// covers filled with 49h and the text block's tail with blanks; and the
// limits a book's lines are held to while its source is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/book_sizes.h"
#include "tools/bookmake/book_model.h"

namespace bookmake {

// The descriptor block followed by the text block (101,472 bytes), packed
// against table (128 slots of 7 bytes) when the book is packed. False with a
// problem naming the source line and what is over when the book exceeds a
// limit of the layout or when the blocks would hold a carrier tag; blocks is
// then left empty.
bool BuildBlocks(const Book& book, const uint8_t* table, std::vector<uint8_t>& blocks,
                 Problem& problem);

// bookmake's rule beside the layout's limits: every line that is not a run
// line fits in 255 columns with the left margin before it (the screen,
// printing and sending to a file show no more of a line; the layout could
// hold a wider one, which the viewer cuts). False with the problem at the
// first line that does not.
bool CheckLineWidths(const Book& book, Problem& problem);

// How far the lines of a book still being read have come against the limits
// that do not wait for the end of the source.
struct LimitWatch {
  std::size_t linesChecked = 0;
  std::size_t packedBytes = 0;    // the text block's bytes so far, packed
  std::size_t unpackedBytes = 0;  // and unpacked
  int packedOverLine = 0;         // source line of the first byte past the block, or 0
  int unpackedOverLine = 0;
};

// Holds the lines added to book since the last call to the limits that
// cannot wait for the rest of the source: the 16,801st line, a line that
// cannot be stored, and the first byte past the text block however the
// book ends up packed; and the settings read so far to theirs (a title too
// long, a fourth banner line). False with the problem at the first line past one,
// so that a source is never held beyond the book it could make.
bool CheckNewLines(LimitWatch& watch, const Book& book, const uint8_t* table, Problem& problem);

}  // namespace bookmake
