// Whole numbers in text that the reader typed: the colour number on the
// command line and the page length asked before printing. Both take an
// optional sign and decimal digits by one rule; each adds its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/len_string.h"

namespace viewer {

// Reads the first six characters of text as a whole number: an optional "+"
// or "-" and decimal digits, or "$" and hexadecimal digits. False when they
// are anything else.
bool ReadWholeNumber(std::string_view text, int32_t& number);

// Reads a page-length answer: its first 8 characters, leading blanks
// skipped, an optional sign and decimal digits to the end; false when they
// are anything else or lie outside the range of a page length.
bool ReadPageLength(const LenString& answer, int16_t& number);

}  // namespace viewer
