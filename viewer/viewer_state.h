// The viewer's state: the window's place in the book, the screen's rows,
// the attributes of the colour scheme and of prompts, and the references to
// the embedded book. Every part of the viewer reads and changes these fields.
#pragma once

#include <cstdint>

#include "base/book_blocks.h"
#include "base/len_string.h"
#include "screen/screen_writer.h"

namespace viewer {

struct ViewerState {
  uint16_t topLine;     // book lines above the text window
  uint16_t curLine;     // the window's first line; always topLine + 1
  uint8_t hOffset;      // columns the page is scrolled right, 0..193
  uint8_t screenRows;   // rows on the screen
  uint16_t totalLines;  // lines in the book
  uint8_t normalAttr;
  uint8_t boldAttr;
  uint8_t italicAttr;
  uint8_t underlineAttr;
  uint8_t barAttr;
  uint8_t promptAttr;
  uint8_t matchAttr;
  uint8_t savedAttr;                   // the console attribute given back at the end
  BookDescriptor* bookInfo;            // the descriptor block in the program image
  BookText* bookText;                  // the text block in the program image
  const FragmentTable* fragmentTable;  // the fragment table in the program image
  LenString marginString;              // leftMargin blanks, at most 80
  screen::DisplayKind DisplayKind;     // 1 no colour display, 2 colour without EGA/VGA, 3 EGA/VGA
  uint8_t selectedSection;             // the section-menu entry selected last
};
extern ViewerState view;

// Start values of the state (the program's image as loaded).
void ViewerStateInit();
// Moves the window: topLine becomes top and curLine top + 1, always together.
void SetTopLine(uint16_t top);

}  // namespace viewer
