// Page painting: draws book lines on the rows of the text window, straight
// into screen memory, exactly 80 columns a row: the left margin, characters,
// fragments, tabs and runs in their attributes, the sideways offset, and the
// marks at column 80 (text goes on) and column 1 (scrolled sideways).
#include "viewer/page_painter.h"

#include "screen/screen_writer.h"
#include "viewer/line_decoder.h"
#include "viewer/viewer_state.h"

namespace viewer {

namespace {

constexpr uint8_t kBlank = 32;
constexpr uint8_t kRightMark = 0xAF;
constexpr uint8_t kLeftMark = 0xAE;
constexpr uint32_t kColumns = 80;

// The state of one walk of a line. The column is kept wider than 16 bits, so
// that a long damaged line of tabs cannot wrap it back into the row. The
// walk also counts the characters of the line's text form (GetLineText with
// the codes dropped) that lie behind the position; textShown is false where
// the page's pieces do not stand for that text form (a run line behind a
// verbatim marker, which the text form reads as characters). With cells
// null the pieces go to the screen; otherwise only the text form's place in
// each cell is recorded there. The piece is the text of the one write being
// made, reused from write to write.
struct LineWalk {
  TextPos position;
  uint32_t column;
  uint32_t width;
  uint32_t textPos;
  bool textShown;
  uint8_t attr;
  uint8_t row;
  RowCells* cells;
  LenString piece;
};

// Records in the walk's cells which place of the text form each of count
// cells from the column shows: firstText, then the places after it one by
// one; none when firstText is 0 or the pieces do not show the text form.
void RecordCells(LineWalk& walk, uint32_t column, uint32_t count, uint32_t firstText) {
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t q = firstText == 0 || !walk.textShown ? 0 : firstText + i;
    walk.cells->textPos[column + i] = static_cast<uint8_t>(q <= LenString::kMax ? q : 0);
  }
}

// Writes count characters at the column in attr, cut where they would pass
// column 80; chars null: count copies of ch. firstText is the text form's
// place of the first character written (0 when the cells show none of the
// text form: margin, blanks, marks); a walk that traces cells records it
// there instead of writing.
inline void WritePiece(LineWalk& walk, uint32_t column, uint8_t attr, const uint8_t* chars,
                       uint8_t ch, uint32_t count, uint32_t firstText) {
  if (column < 1 || column > kColumns || count == 0) return;
  if (count > kColumns + 1 - column) count = kColumns + 1 - column;
  if (walk.cells != nullptr) {
    RecordCells(walk, column, count, firstText);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) walk.piece.text[i] = chars ? chars[i] : ch;
  walk.piece.length = static_cast<uint8_t>(count);
  screen::WriteStrAttr(static_cast<uint8_t>(column), walk.row, attr, walk.piece);
}

void WriteRepeated(LineWalk& walk, uint32_t column, uint8_t attr, uint8_t ch, uint32_t count,
                   uint32_t firstText = 0) {
  WritePiece(walk, column, attr, nullptr, ch, count, firstText);
}

uint8_t FragmentLength(uint8_t b) {
  uint8_t length = 0;
  FragmentChars(b, length);
  return length;
}

// The characters that one byte of a plain line gives the text form.
uint32_t TextChars(uint8_t b, bool fragments) {
  if (b == kTab) return 8;
  if (fragments && IsFragmentCode(b)) return FragmentLength(b);
  if (IsColourCode(b)) return 0;
  return 1;
}

uint8_t CodeAttr(uint8_t b) {
  switch (b) {
    case kBoldOn:
      return view.boldAttr;
    case kItalicOn:
      return view.italicAttr;
    case kUnderlineOn:
      return view.underlineAttr;
    default:
      return view.normalAttr;
  }
}

// Walks the line's pieces until more than hOffset columns lie behind (or the
// line ends). Colour codes passed over leave the attribute as it is.
void SkipToHorizontalOffset(LineWalk& walk, bool fragments) {
  for (uint8_t b = TextByteAt(walk.position); b != kCR && walk.width <= view.hOffset;
       b = TextByteAt(walk.position)) {
    if (decoder.isRunLine) {
      ReadRunTriplet(walk.position);
      walk.width += decoder.runCount;
      walk.textPos += decoder.runCount;
    } else {
      // Display width and text form differ only at "~", which takes no column.
      const uint32_t chars = TextChars(b, fragments);
      if (b != kSectionMark) walk.width += chars;
      walk.textPos += chars;
      ++walk.position;
    }
  }
}

// Moves past the hidden prefix of a screen-only line or a program entry,
// whose characters the text form keeps.
void SkipHiddenPrefix(LineWalk& walk, bool fragments) {
  TextPos p = walk.position;
  if (TextByteAt(p) == '-' && TextByteAt(p + 1) == 'C' && TextByteAt(p + 2) == '-') {
    walk.position = p + 3;
    walk.textPos += 3;
  } else if (TextByteAt(p) == '[' && TextByteAt(p + 1) == 'X') {
    p += 2;
    walk.textPos += 2;
    for (uint8_t b = TextByteAt(p); b != kCR; b = TextByteAt(p)) {
      walk.textPos += TextChars(b, fragments);
      ++p;
      if (b == ']') break;
    }
    walk.position = p;
  }
}

// Paints the pieces of the line from the walk's position on, up to the line's
// CR or just past the first character that no longer fits. Answers true when
// that stop left out more than the one character it stopped at.
bool PaintPieces(LineWalk& walk, bool fragments) {
  for (;;) {
    uint8_t b = TextByteAt(walk.position);
    if (b == kCR) return false;
    if (decoder.isRunLine) {
      ReadRunTriplet(walk.position);
      if (walk.column <= kColumns) {
        uint32_t k = decoder.runCount;
        if (walk.column + k > kColumns + 1) k = kColumns + 1 - walk.column;
        WriteRepeated(walk, walk.column, decoder.runAttr, decoder.runChar, k, walk.textPos + 1);
        walk.column += k;
      }
      walk.textPos += decoder.runCount;
      continue;
    }
    if (IsColourCode(b)) {
      walk.attr = CodeAttr(b);
    } else if (b == kTab) {
      if (walk.column <= kColumns) {
        uint32_t blanks = walk.column <= kColumns - 7 ? 8 : kColumns + 1 - walk.column;
        WriteRepeated(walk, walk.column, walk.attr, kBlank, blanks, walk.textPos + 1);
      }
      walk.column += 8;
      walk.textPos += 8;
    } else if (fragments && IsFragmentCode(b)) {
      uint8_t length = 0;
      const uint8_t* chars = FragmentChars(b, length);
      if (length > 0 && walk.column + length > kColumns + 1) {
        // A fragment that does not end by column 80 acts as its characters
        // would one by one: the part up to column 80 shows, and the first
        // character past it stops the line.
        uint32_t leftOut = walk.column > kColumns ? length : walk.column + length - (kColumns + 1);
        WritePiece(walk, walk.column, walk.attr, chars, 0, length, walk.textPos + 1);
        walk.column += length;
        walk.textPos += length;
        ++walk.position;
        return leftOut > 1;
      }
      WritePiece(walk, walk.column, walk.attr, chars, 0, length, walk.textPos + 1);
      walk.column += length;
      walk.textPos += length;
    } else if (walk.column > kColumns) {
      ++walk.position;
      return false;
    } else if (b != kSectionMark) {
      WriteRepeated(walk, walk.column, walk.attr, b == kFormFeed ? kBlank : b, 1, walk.textPos + 1);
      walk.column += 1;
      walk.textPos += 1;
    } else {
      walk.textPos += 1;
    }
    ++walk.position;
  }
}

// Walks line n as the page shows it: the pieces go to the walk's row, or
// only their places in the text form to its cells.
void WalkLine(LineWalk& walk, uint16_t n) {
  decoder.runAttr = view.normalAttr;
  decoder.runChar = kBlank;
  decoder.runCount = 0;  // so that a raw CR count takes nothing from the previous line

  if (n == 0 || n > view.totalLines) {
    WriteRepeated(walk, 1, view.normalAttr, kBlank, kColumns);
    return;
  }

  walk.position = LineStart(SelectTextBlock(n));
  bool packed = view.bookInfo != nullptr && view.bookInfo->packed != 0;
  decoder.isVerbatimLine = packed && TextByteAt(walk.position) == kVerbatimLine;
  if (decoder.isVerbatimLine) ++walk.position;
  ClassifyLine(walk.position);
  bool fragments = packed && !decoder.isVerbatimLine;
  // The text form classifies the line before a verbatim marker and so reads
  // a run line behind one as characters.
  walk.textShown = !(decoder.isVerbatimLine && decoder.isRunLine);
  uint8_t leftMargin = view.bookInfo != nullptr ? view.bookInfo->leftMargin : 0;

  if (decoder.isRunLine) {
    ++walk.position;
    walk.width = 0;
  } else {
    SkipHiddenPrefix(walk, fragments);
    walk.width = leftMargin;
  }

  bool wholeLineLeft = false;
  if (view.hOffset == 0) {
    walk.column = decoder.isRunLine ? 1 : leftMargin + 1u;
  } else {
    SkipToHorizontalOffset(walk, fragments);
    if (TextByteAt(walk.position) == kCR && walk.width <= view.hOffset) {
      walk.column = 1;
      wholeLineLeft = true;
    } else {
      // The piece that straddles the window's left edge shows as blanks,
      // except a run, whose visible part is drawn: the last column - 1
      // characters of the run.
      walk.column = walk.width - view.hOffset + 1;
      const uint32_t firstText = decoder.isRunLine ? walk.textPos - (walk.column - 1) + 1 : 0;
      WriteRepeated(walk, 1, decoder.runAttr, decoder.runChar, walk.column - 1, firstText);
    }
  }

  if (!wholeLineLeft) {
    if (!decoder.isRunLine) {
      WritePiece(walk, 1, view.normalAttr, view.marginString.text, 0, view.marginString.length, 0);
    }
    bool moreLeftOut = PaintPieces(walk, fragments);
    if (walk.column > kColumns && (moreLeftOut || TextByteAt(walk.position) != kCR)) {
      WriteRepeated(walk, kColumns, walk.attr, kRightMark, 1);
    }
  }

  if (walk.column > kColumns + 1) walk.column = kColumns + 1;
  WriteRepeated(walk, walk.column, walk.attr, kBlank, kColumns + 1 - walk.column);
  if (view.hOffset > 0) WriteRepeated(walk, 1, walk.attr, kLeftMark, 1);
}

}  // namespace

void DrawLine(uint16_t n, uint8_t row) {
  LineWalk walk{0, 1, 0, 0, true, view.normalAttr, row, nullptr, LenString{}};
  WalkLine(walk, n);
}

void TraceLine(uint16_t n, RowCells& cells) {
  for (auto& q : cells.textPos) q = 0;
  LineWalk walk{0, 1, 0, 0, true, view.normalAttr, 0, &cells, LenString{}};
  WalkLine(walk, n);
  const uint32_t chars = walk.textShown ? walk.textPos : 0;
  cells.textChars = static_cast<uint16_t>(chars < LenString::kMax ? chars : LenString::kMax);
}

void DrawPage() {
  if (view.screenRows < 3) return;
  for (uint32_t i = view.topLine + 1u; i <= view.topLine + view.screenRows - 2u; ++i) {
    // Lines beyond the highest line number lie past any book: blank rows.
    uint16_t n = i > 0xFFFF ? 0 : static_cast<uint16_t>(i);
    DrawLine(n, static_cast<uint8_t>(i - view.topLine + 1));
  }
}

}  // namespace viewer
