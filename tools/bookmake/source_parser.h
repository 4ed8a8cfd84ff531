// The book source format (see README.md): directive lines beginning with "."
// for the settings, sections, verbatim and run lines; every other line is a
// plain book line, with backslash escapes for tabs, form feeds, colour codes
// and any byte.
#pragma once

#include <string_view>

#include "tools/bookmake/book_model.h"

namespace bookmake {

// Reads a whole source into book (which starts afresh). False with the
// problem (source line and what is wrong) at the first line it cannot take.
bool ParseSource(std::string_view source, Book& book, Problem& problem);

// Reads source line number line (1-based; its text without the LF) into
// book: a setting, a section, a book line, or nothing for a comment. False
// with the problem when the line cannot be taken.
bool ParseSourceLine(std::string_view text, int line, Book& book, Problem& problem);

}  // namespace bookmake
