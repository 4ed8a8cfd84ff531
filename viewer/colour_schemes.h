// The nineteen colour schemes of the page and the bars: each a set of the
// five attributes for plain, bold, italic and underlined text and for the
// two bars, plus the attribute of the prompts that goes with the book's
// scheme, and the console attribute of plain text.
#pragma once

#include <cstdint>

#include "base/book_blocks.h"

namespace viewer {

struct ColourScheme {
  uint8_t normalAttr;
  uint8_t boldAttr;
  uint8_t italicAttr;
  uint8_t underlineAttr;
  uint8_t barAttr;
};

extern const ColourScheme kColourSchemes[kLastColourScheme + 1];

// The row of the table for scheme number scheme: a number above 18 gives
// scheme 18; scheme 0 on a display without colour shows italic and underline
// in the bold attribute, since the monochrome screen has no colours to tell
// them apart.
ColourScheme ColourSchemeRow(uint8_t scheme, bool colourDisplay);

// Sets the five scheme attributes of the viewer from the row for scheme on
// this display, and nothing else; the caller redraws.
void SetColourScheme(uint8_t scheme);
// promptAttr from the book's own scheme number: white on black for the
// schemes 4 and 7 (whose bars are blue already), white on blue for every other.
void SetPromptAttr();
// The console's current text attribute := normalAttr.
void UseNormalAttr();

}  // namespace viewer
