// One line of input edited in a field of fixed width on the console, from a
// default text, with insert and overwrite, the prompt-and-field row built on
// it, and the two console helpers they write and show the cursor with.
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace screen {

// What the line editor keeps from one edit to the next.
struct EditModeState {
  bool insertMode;  // typing inserts (true) or overwrites; Ins turns it over
};
extern EditModeState editMode;

// Insert mode on, as the program starts.
void EditModeInit();

// Moves the console cursor to (x, y) of its window and writes s at the
// cursor in the console's attribute; the cursor ends just behind the text.
void WriteAt(uint8_t x, uint8_t y, const LenString& s);
// The cursor in its visible shape: 12-13 on the monochrome screen, else 6-7.
void SetNormalCursor();

// The state of one LineEdit call, shared by its steps.
struct LineEditState {
  uint8_t x, y;           // the field's first cell, in the console's window
  int16_t maxLen;         // the field's width
  LenString editText;     // the text as edited so far
  LenString defaultText;  // the default, put back by Esc
  int16_t editPos;        // 1-based index of the character under the cursor
  bool firstKey;          // true until the first key has been handled
  uint8_t key;            // the key being handled
};

// Edits a line at (x, y) of the console's window; exitKey gets 13, 27, 48h or 50h.
LenString LineEdit(uint8_t x, uint8_t y, int16_t maxLen, const LenString& def, uint8_t& exitKey);
// Inserts the key before editPos when the field has room.
void EditInsertChar(LineEditState& edit);
// Removes the character at editPos and redraws the text.
void EditDeleteChar(LineEditState& edit);
// The prompt at (x, y) and a field of width cells behind it; answer is the
// default on entry and the edited text on return.
void PromptLine(uint8_t x, uint8_t y, uint8_t width, const LenString& prompt, LenString& answer,
                uint8_t& exitKey);

}  // namespace screen
