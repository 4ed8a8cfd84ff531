// Search: a text in the whole book or in the section of the current line,
// compared with each line's text form without colour codes, ignoring the case
// of a to z; the window moves to the first matching line, the found cells are
// recoloured, and a repeat goes on from the line after the last match.
#include "viewer/search.h"

#include "base/upper_case.h"
#include "pc/bios/key_codes.h"
#include "pc/console/console.h"
#include "screen/cursor_control.h"
#include "screen/key_input.h"
#include "screen/screen_writer.h"
#include "screen/window_stack.h"
#include "viewer/bars.h"
#include "viewer/colour_schemes.h"
#include "viewer/line_decoder.h"
#include "viewer/output_range.h"
#include "viewer/page_painter.h"
#include "viewer/search_match.h"
#include "viewer/status_prompts.h"
#include "viewer/text_columns.h"
#include "viewer/viewer_state.h"

namespace viewer {

SearchState search;

namespace {

using pc::key::kEnter, pc::key::kEsc;
constexpr uint8_t kPollEvery = 80;
constexpr uint8_t kProgressColumn = 13;
constexpr unsigned kFailedDelayMs = 1500;

// The global/local question; false when it was left with Esc.
bool AskGlobalOrLocal() {
  pc::console::SetAttribute(view.promptAttr);
  screen::MoveCursor(1, view.screenRows);
  WriteAtCursor(MakeLen(" <G>lobal or <L>ocal search? "));
  WriteAtCursor(MakeLen(search.searchGlobal ? "G " : "L "));
  const uint8_t key = AwaitAnswerKey("\r\x1bGL");
  const bool answered = key != kEsc;
  if (!answered) {
    prompts.promptCancelled = kEsc;
  } else if (key != kEnter) {
    search.searchGlobal = key == 'G';
  }
  UseNormalAttr();
  DrawBars();
  return answered;
}

// The progress of line L through the range, in whole percent, halves up. A
// repeat may test lines before the range's first line (printing or sending
// to a file set a later range): those show 0.
uint16_t Progress(uint32_t line) {
  const int32_t first = outputRange.outputRangeFirst;
  const int32_t span = int32_t{outputRange.outputRangeLast} - first + 1;
  const int32_t done = static_cast<int32_t>(line) - first;
  if (span <= 0 || done <= 0) return 0;
  return static_cast<uint16_t>((uint32_t(done) * 200 + uint32_t(span)) / (2 * uint32_t(span)));
}

// Recolours the cells of the match row that show the found characters.
void MarkMatch(uint16_t line, uint8_t row, int pos) {
  TextColumns columns;
  MapTextColumns(line, columns);
  for (int i = 0; i < search.searchText.length; ++i) {
    const int q = pos + i;
    if (q > columns.length) break;
    const uint8_t column = columns.column[q];
    if (column == 0) continue;
    LenString cell;
    cell.length = 1;
    cell.text[0] = screen::GetCharAt(column, row);
    screen::WriteStrAttr(column, row, view.matchAttr, cell);
  }
}

}  // namespace

void SearchInit() {
  search.searchText = LenString{};
  search.searchTextUpper = LenString{};
  search.searchGlobal = true;
  search.repeatSearch = false;
  search.enterRepeats = false;
  search.nextSearchLine = 0;
  search.searchLine = 0;
}

void SearchBook() {
  prompts.promptCancelled = 0;
  if (!search.repeatSearch) {
    search.searchText = Left(InputLine(MakeLen("Text to find: "), search.searchText), 80);
    search.enterRepeats = prompts.promptCancelled != kEsc;
    if (prompts.promptCancelled == kEsc) {
      DrawBars();
      return;
    }
    search.searchTextUpper = UpperStr(search.searchText);
    const bool answered = AskGlobalOrLocal();
    // The range is set after Esc as well, so that a repeat covers it.
    if (search.searchGlobal) {
      outputRange.outputRangeFirst = 1;
      outputRange.outputRangeLast = view.totalLines;
    } else {
      outputRange.outputRangeFirst = CurrentSectionFirstLine();
      outputRange.outputRangeLast = CurrentSectionLastLine();
    }
    if (!answered) {
      ClearRunLineFlags();
      DrawBars();
      return;
    }
  }

  screen::WriteStrAttr(1, view.screenRows, view.promptAttr, MakeLen(" Searching (    ) "));

  uint32_t line;
  if (search.repeatSearch) {
    line = search.nextSearchLine;
  } else {
    line = search.searchGlobal ? 1 : outputRange.outputRangeFirst;
  }
  const uint32_t firstLine = line;
  const uint32_t lastLine = outputRange.outputRangeLast;
  SearchMatcher matcher;
  PrepareMatcher(search.searchTextUpper, matcher);
  int pos = 0;
  while (line <= lastLine) {
    search.searchLine = static_cast<uint16_t>(line);
    const bool firstOfRepeat = search.repeatSearch && line == firstLine;
    if (!firstOfRepeat && line % kPollEvery == 0) {
      if (screen::PlainEscWaiting()) {
        DrawBars();
        DrawPage();
        return;
      }
      LenString field = NumberToText(Progress(line), 3);
      Append(field, '%');
      screen::WriteStrAttr(kProgressColumn, view.screenRows, view.promptAttr, field);
    }
    // The lines up to the next poll, tested in order.
    const uint32_t beforePoll = (line / kPollEvery + 1) * kPollEvery - 1;
    const uint32_t upTo = beforePoll < lastLine ? beforePoll : lastLine;
    const LineMatch found =
        MatchLines(matcher, static_cast<uint16_t>(line), static_cast<uint16_t>(upTo));
    if (found.pos > 0) {
      line = found.line;
      pos = found.pos;
      break;
    }
    search.searchLine = static_cast<uint16_t>(upTo);
    line = upTo + 1;
  }

  if (pos == 0) {
    ClearBottomRow();
    ShowSearchFailed();
    pc::console::Delay(kFailedDelayMs);
    ClearRunLineFlags();
    DrawBars();
    return;
  }

  const uint16_t match = static_cast<uint16_t>(line);
  search.nextSearchLine = static_cast<uint16_t>(match + 1);
  SetTopLine(match >= 11 ? static_cast<uint16_t>(match - 11) : 0);
  search.searchLine = static_cast<uint16_t>(match - view.topLine + 1);
  DrawPage();
  MarkMatch(match, static_cast<uint8_t>(search.searchLine), pos);
  ClearRunLineFlags();
  DrawBars();
}

void ShowSearchFailed() {
  const char* text;
  if (search.repeatSearch) {
    text = search.searchGlobal ? "- Repeat (global) search unsuccessful -"
                               : "- Repeat (local) search unsuccessful -";
  } else {
    text = search.searchGlobal ? "- Global search unsuccessful -" : "- Local search unsuccessful -";
  }
  screen::WriteCentredColours(1, 80, view.screenRows, 14, 0, MakeLen(text));
}

}  // namespace viewer
