// Reading a book source from its file as a stream: line by line, each line
// held to the book's limits as it comes, so that a source of any size takes
// no more memory than the largest book it could make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/bookmake/book_model.h"

namespace bookmake {

// The longest source line taken (its LF not counted). No line of a book
// comes near it; a longer one is refused rather than held.
constexpr std::size_t kMaxSourceLineBytes = 65536;

// Reads the source file at path into book (which starts afresh), holding
// its lines to the layout's limits against the fragment table as they come.
// False with the problem (in the file at path) at the first line that cannot
// be taken or passes a limit, or when the file cannot be read.
bool ReadSource(const std::string& path, const uint8_t* table, Book& book, Problem& problem);

}  // namespace bookmake
