// Line decoding: the kind of a stored line, its text form (fragments
// expanded, tabs as eight blanks, colour codes kept or dropped) and the
// reading of run-line triplets. No read ever leaves the text block.
#pragma once

#include <cstdint>

#include "base/book_blocks.h"
#include "base/len_string.h"
#include "viewer/viewer_state.h"

namespace viewer {

struct LineDecoderState {
  bool isAttrRunLine;
  bool isCharRunLine;
  bool isRunLine;
  bool isVerbatimLine;
  uint8_t runAttr;
  uint8_t runChar;
  uint8_t runCount;
  uint8_t runBytes;
};
extern LineDecoderState decoder;

void LineDecoderInit();

// Positions are offsets in the text block, counted from 0. A position at or
// past the block's end reads as a CR, so every walk ends at the block's end.
using TextPos = uint32_t;
inline uint8_t TextByteAt(TextPos p) {
  if (view.bookText == nullptr || p >= kTextBytes) return kCR;
  return view.bookText->bytes[p];
}
// The lineOffset entry of line n (1..lineCount). Lines outside the line
// table (0, or above its 16,800 entries in a damaged book) start at the
// block's end, so they read as empty lines.
inline TextPos LineStart(uint16_t n) {
  if (view.bookInfo == nullptr || n == 0 || n > kMaxLines) return kTextBytes;
  return view.bookInfo->lineOffset[n - 1].Get();
}

uint16_t SelectTextBlock(uint16_t n);
void ClassifyLine(TextPos p);
void ClearRunLineFlags();
bool EscapeAt(TextPos p);
uint8_t ReadEscapedByte(TextPos& p);
void ReadRunTriplet(TextPos& p);
uint8_t PrintableChar(uint8_t c);
LenString GetLineText(uint16_t n, bool keepCodes);
// The same into text, which is overwritten: no copy of the result.
void LineTextInto(uint16_t n, bool keepCodes, LenString& text);
uint16_t ProgramMarkerLength(const LenString& s);
// The characters of fragment code b (127..254); empty for any other byte. A
// damaged slot length is read as at most 6.
LenString FragmentText(uint8_t b);
// The same without a copy: the fragment's characters and their count.
const uint8_t* FragmentChars(uint8_t b, uint8_t& length);

}  // namespace viewer
