// The search's test of its lines: where a line's text form without colour
// codes, upper-cased, first holds the search text. Lines are decoded into a
// reused buffer and compared without copies; a stretch of plain lines whose
// stored bytes cannot give every character of the search text is passed over
// without decoding. Either way the decoder's state ends as decoding the same
// lines one by one leaves it.
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace viewer {

// What one search prepares from its upper-cased text.
struct SearchMatcher {
  LenString needle;       // the upper-cased search text
  uint64_t needed;        // a bit for each distinct character of the needle (the first 64)
  bool packed;            // the book's bytes 127..254 are fragment codes
  uint64_t literal[256];  // the needle's bits that a byte gives as itself (a tab as blanks)
  uint64_t coded[256];    // the same in a packed book's plain line: fragments expanded
  uint64_t either[256];   // literal or coded: for lines of either kind
  // The needle's characters that only a few stored bytes can give (up to
  // eight of them), with those bytes: a stretch that holds none of one
  // character's bytes cannot hold the needle.
  uint8_t rareCount;
  uint8_t rareSize[8];
  uint8_t rareBytes[8][4];
  LenString line;  // the text form of the line being tested
};

void PrepareMatcher(const LenString& needleUpper, SearchMatcher& m);

// The 1-based position of the needle's first occurrence in the upper-cased
// GetLineText(n, false), 0 when there is none (an empty needle never matches).
int MatchLine(SearchMatcher& m, uint16_t n);

// The first of the lines first..last that holds the needle, with the
// position in it; line 0 and position 0 when none does.
struct LineMatch {
  uint16_t line;
  int pos;
};
LineMatch MatchLines(SearchMatcher& m, uint16_t first, uint16_t last);

}  // namespace viewer
