// The carrier of the book inside the executable: the two book blocks behind
// their tag and the fragment table behind its own, kept as data that the
// program reads at run time, so that a book maker can replace them in a copy.
#pragma once

#include <cstdint>

#include "pc/dos/process.h"

namespace viewer {

// What the loader copies into the program image: both blocks and the table.
pc::ProgramImage CarrierImage();

// The descriptor block followed by the text block (101,472 bytes).
const uint8_t* CarrierBookBlocks();
// The built-in fragment table: 128 slots of a length byte and 6 characters.
const uint8_t* CarrierFragmentTable();

}  // namespace viewer
