// The output range: the whole book, the section that holds the current line
// or the lines on the screen, asked on the last row and kept in two shared
// line numbers that printing, sending to a file and search all use.
#include "viewer/output_range.h"

#include "base/book_blocks.h"
#include "pc/bios/key_codes.h"
#include "pc/console/console.h"
#include "screen/cursor_control.h"
#include "screen/screen_writer.h"
#include "viewer/bars.h"
#include "viewer/colour_schemes.h"
#include "viewer/line_decoder.h"
#include "viewer/status_prompts.h"
#include "viewer/viewer_state.h"

namespace viewer {

OutputRangeState outputRange;

namespace {
using pc::key::kEnter, pc::key::kEsc;

uint16_t SectionStart(int k) {
  return view.bookInfo->sectionStart[k - 1].Get();
}

// The sections the book has, taken as at most the slots of the table, so that
// a damaged count never reads past it.
int SectionCount() {
  const int c = view.bookInfo->sectionCount;
  return c > kMaxSections ? kMaxSections : c;
}
}  // namespace

void OutputRangeInit() {
  outputRange.outputRangeFirst = 0;
  outputRange.outputRangeLast = 0;
}

uint16_t CurrentSectionFirstLine() {
  const int c = SectionCount();
  const uint16_t cur = view.curLine;
  if (c == 0) return 1;
  // A line before the first section counts as part of section 1.
  if (cur < SectionStart(1)) return SectionStart(1);
  for (int k = 1; k <= c - 1; ++k) {
    if (SectionStart(k) <= cur && cur < SectionStart(k + 1)) return SectionStart(k);
  }
  return SectionStart(c);
}

uint16_t CurrentSectionLastLine() {
  const int c = SectionCount();
  const uint16_t cur = view.curLine;
  if (c == 0) return view.totalLines;
  if (cur < SectionStart(1)) {
    return c >= 2 ? static_cast<uint16_t>(SectionStart(2) - 1) : view.totalLines;
  }
  for (int k = 1; k <= c - 1; ++k) {
    if (SectionStart(k + 1) > cur) return static_cast<uint16_t>(SectionStart(k + 1) - 1);
  }
  return view.totalLines;
}

void AskOutputRange() {
  pc::console::SetAttribute(view.promptAttr);
  screen::MoveCursor(1, view.screenRows);
  screen::WriteStrAttr(1, view.screenRows, view.promptAttr, screen::FillString(' ', 80));
  WriteAtCursor(MakeLen(" <W>hole manuscript, <S>ection only, or s<C>reen only ? (or Esc) S "));
  uint8_t answer = AwaitAnswerKey(
      "\r\x1b"
      "CSW");
  if (answer == kEsc) {
    prompts.promptCancelled = kEsc;
  } else {
    prompts.promptCancelled = 0;
    if (answer == kEnter) answer = 'S';
  }
  if (answer == 'S' && view.bookInfo->sectionCount == 0) answer = 'W';

  switch (answer) {
    case 'S':
      outputRange.outputRangeFirst = CurrentSectionFirstLine();
      outputRange.outputRangeLast = CurrentSectionLastLine();
      break;
    case 'W':
      outputRange.outputRangeFirst = 1;
      outputRange.outputRangeLast = view.totalLines;
      break;
    case 'C': {
      // The lines shown on text rows 2 to screenRows - 1.
      const uint32_t last = uint32_t{view.topLine} + view.screenRows - 2;
      outputRange.outputRangeFirst = static_cast<uint16_t>(view.topLine + 1);
      outputRange.outputRangeLast =
          static_cast<uint16_t>(last > view.totalLines ? view.totalLines : last);
      break;
    }
    default:  // Esc: both words keep their values
      break;
  }
  UseNormalAttr();
  DrawBars();
}

bool OutputLineText(uint16_t n, LenString& line) {
  const LenString text = GetLineText(n, true);
  if (!decoder.isRunLine && StartsWith(text, "-C-")) return false;
  line = Concat(view.marginString, text);
  return true;
}

}  // namespace viewer
