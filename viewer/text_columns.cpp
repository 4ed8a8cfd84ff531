// Where the page shows each character of a line's text form. The walk follows
// the stored line byte by byte with the painter's rules for widths, prefixes,
// the sideways offset and the edge marks, and counts the text form's
// characters beside it, so that a match found in the text form can be marked
// on exactly the cells that show it.
#include "viewer/text_columns.h"

#include "viewer/book_blocks.h"
#include "viewer/line_decoder.h"
#include "viewer/viewer_state.h"

namespace viewer {

namespace {

constexpr uint8_t kLastColumn = 80;
constexpr uint16_t kMaxTextChars = 255;

// Records the column of the text form's next character (0: not shown).
void Emit(TextColumns& out, uint32_t column) {
  if (out.length >= kMaxTextChars) return;
  out.length++;
  out.column[out.length] = static_cast<uint8_t>(column <= kLastColumn ? column : 0);
}

void EmitHidden(TextColumns& out, int count) {
  for (int i = 0; i < count; ++i) Emit(out, 0);
}

bool IsFragmentCode(uint8_t b, bool verbatim) {
  return view.bookInfo->packed != 0 && !verbatim && b >= kFirstFragmentCode &&
         b <= kLastFragmentCode;
}

// Characters of the text form that one byte of a plain line gives.
int TextChars(uint8_t b, bool verbatim) {
  if (b == kTab) return 8;
  if (IsFragmentCode(b, verbatim)) return FragmentText(b).length;
  if (IsColourCode(b)) return 0;
  return 1;
}

// Columns that one byte of a plain line takes on the page.
int DisplayWidth(uint8_t b, bool verbatim) {
  if (b == kSectionMark) return 0;
  return TextChars(b, verbatim);
}

// A run line: the run characters at display index w show at column
// w - hOffset + 1, the straddling run included; column 1 holds the mark
// while the page is scrolled.
void MapRunLine(TextPos p, TextColumns& out) {
  ClassifyLine(p);
  ++p;
  uint32_t w = 0;
  while (TextByteAt(p) != kCR && out.length < kMaxTextChars) {
    ReadRunTriplet(p);
    for (int k = 0; k < decoder.runCount; ++k, ++w) {
      const int64_t column = int64_t{w} - view.hOffset + 1;
      const bool shown = column >= 1 && column <= kLastColumn && !(view.hOffset > 0 && column == 1);
      Emit(out, shown ? static_cast<uint32_t>(column) : 0);
    }
  }
}

}  // namespace

void MapTextColumns(uint16_t n, TextColumns& out) {
  for (auto& c : out.column) c = 0;
  out.length = 0;
  if (n == 0 || n > view.totalLines) return;

  TextPos p = LineStart(SelectTextBlock(n));
  const uint8_t first = TextByteAt(p);
  if (first == kAttrRunLine || first == kCharRunLine) {
    MapRunLine(p, out);
    return;
  }
  const bool verbatim = view.bookInfo->packed != 0 && first == kVerbatimLine;
  if (verbatim) {
    ++p;
    // After the marker the painter tests for a run line again and paints the
    // bytes as runs, while the text form reads them as characters: the page
    // shows none of the text form's characters.
    const uint8_t next = TextByteAt(p);
    if (next == kAttrRunLine || next == kCharRunLine) return;
  }

  // The prefixes that the page hides.
  if (TextByteAt(p) == '-' && TextByteAt(p + 1) == 'C' && TextByteAt(p + 2) == '-') {
    EmitHidden(out, 3);
    p += 3;
  } else if (TextByteAt(p) == '[' && TextByteAt(p + 1) == 'X') {
    EmitHidden(out, 2);
    p += 2;
    while (TextByteAt(p) != kCR) {
      const uint8_t b = TextByteAt(p++);
      EmitHidden(out, TextChars(b, verbatim));
      if (b == ']') break;
    }
  }

  uint32_t width = view.bookInfo->leftMargin;
  uint32_t column = width + 1;
  if (view.hOffset > 0) {
    // Pieces left of the window's edge, and the one that straddles it, show
    // as blanks.
    while (TextByteAt(p) != kCR && width <= view.hOffset) {
      const uint8_t b = TextByteAt(p++);
      EmitHidden(out, TextChars(b, verbatim));
      width += DisplayWidth(b, verbatim);
    }
    if (width <= view.hOffset) return;
    column = width - view.hOffset + 1;
  }

  bool stopped = false;
  bool moreLeftOut = false;  // a stop inside a fragment left out more than one character
  // The walk goes on past the text form's 255 characters: the mark at
  // column 80 depends on where the painting stops.
  while (TextByteAt(p) != kCR) {
    const uint8_t b = TextByteAt(p++);
    if (IsColourCode(b)) continue;
    if (b == kTab) {
      for (int j = 0; j < 8; ++j) Emit(out, column + j);
      column += 8;
    } else if (IsFragmentCode(b, verbatim)) {
      const int length = FragmentText(b).length;
      for (int j = 0; j < length; ++j) Emit(out, column + j);
      if (column + length > kLastColumn + 1u) {
        // A fragment that does not end by column 80 shows up to column 80,
        // as its characters would one by one, and stops the line there.
        const uint32_t leftOut =
            column > kLastColumn ? length : column + length - (kLastColumn + 1u);
        column += length;
        stopped = true;
        moreLeftOut = leftOut > 1;
        break;
      }
      column += length;
    } else if (column <= kLastColumn) {
      if (b == kSectionMark) {
        Emit(out, 0);
      } else {
        Emit(out, column);
        ++column;
      }
    } else {
      stopped = true;
      break;
    }
  }
  // The mark at column 80 when text goes on past it covers whatever character
  // stood there. (The mark at column 1 of a scrolled page covers no text of a
  // plain line: after the skip its text starts at column 2 or later.)
  if (stopped && (moreLeftOut || TextByteAt(p) != kCR)) {
    for (int i = 1; i <= out.length; ++i)
      if (out.column[i] == kLastColumn) out.column[i] = 0;
  }
}

}  // namespace viewer
