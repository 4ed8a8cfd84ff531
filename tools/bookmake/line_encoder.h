// The stored bytes of one book line: plain lines packed against the fragment
// table (greedy longest match), verbatim lines behind their 1, run lines with
// the escapes their values need. The CR that ends a line is not included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/bookmake/book_model.h"

namespace bookmake {

// The fragment table as the packer uses it: 128 slots of a length byte and 6
// characters, entry i standing for code byte 127 + i. False (with a problem)
// when a slot does not hold 2 to 6 characters.
bool CheckFragmentTable(const uint8_t* table, Problem& problem);

// The length of the line's text form with its colour codes kept: a tab is 8
// characters, every other byte 1; a run line gives its counts.
int TextFormLength(const BookLine& line);

// Packs text against the table: at each position the longest fragment that
// matches (the first in the table among equals) becomes its code byte, any
// other byte stays. Text must hold no byte 127..254.
std::string PackText(std::string_view text, const uint8_t* table);

// The stored bytes of the line; false with a problem when it cannot be
// stored (a CR in its text, a text form over 255, a text line that begins
// with byte 0 or 27 and so would read as a run line).
bool EncodeLine(const BookLine& line, bool packed, const uint8_t* table, std::string& bytes,
                Problem& problem);

}  // namespace bookmake
